// Font files installed on the machine, found by fontconfig's ordinary
// matching for a face name that the private font table does not have.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct FontLocation {
    std::string path;
    int index = 0; // face index in the file, as fontconfig gives it
};

// The installed file fontconfig picks for a family (empty: its default face)
// and style; nullopt when it has none. Results are remembered.
std::optional<FontLocation> MatchInstalledFont(const std::string& family, bool bold, bool italic);

} // namespace platform
