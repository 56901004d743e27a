// Font files installed on the machine, found by fontconfig's ordinary
// matching for a face name that the private font table does not have.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FontLocation {
    std::string path;
    int index = 0; // face index in the file, as fontconfig gives it
};

// The installed file fontconfig picks for a family (empty: its default face)
// and style; nullopt when it has none. Results are remembered.
std::optional<FontLocation> MatchInstalledFont(const std::string& family, bool bold, bool italic);

// The installed face fontconfig finds for a character, for text whose own
// face lacks it (as font linking completes interface text); nullopt when no
// face has it. Results are remembered, "none" too.
std::optional<FontLocation> MatchFontForCharacter(char32_t cp);
// The same for every character of a cluster (a base and its marks, an emoji
// sequence) at once; with `colour`, only a colour face answers.
std::optional<FontLocation> MatchFontForCharacters(std::u32string_view chars, bool colour);
// How many times fontconfig has been asked for a face by character (what the
// remembered answers do not serve).
std::size_t CharacterMatchCount();

// Names the program's Japanese interface face, which fontconfig knows no
// alias for; set before any font of it is matched.
void SetInterfaceFace(const std::string& faceName);

// The family that matching asks the toolkit's fonts for in place of a face
// name: the stand-in of the interface face (empty when that is missing too:
// the default face), else the face name itself.
std::string StandInFamily(const std::string& faceName);

} // namespace platform
