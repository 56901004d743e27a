// The process's private font table: font files made available to this
// program's drawing, found again by the family name their naming table gives.
// Nothing outside the process sees them. Used from the user-interface thread.
#pragma once

#include "LineCell.h"

#include <optional>
#include <string>
#include <string_view>

// Adds one reference to `path` under `familyName` (name ID 1 as our own reader
// found it). No file is read here. Returns 1, or 0 for an empty path.
int AddFontResourceA(const char* path, const char* familyName);
// Drops one reference; the file leaves the table with its last one. Returns 0
// for a path that is not in the table, which is then left as it was.
int RemoveFontResourceA(const char* path);

namespace platform {

// The largest em, in pixels, that the table's fonts are drawn at; a larger
// size asked for draws at this one (single glyph images would otherwise be
// many megabytes).
inline constexpr int kLargestPixelHeight = 2048;

// The file of the table that draws `faceName`: `fileHint` itself when it is in
// the table under that family, else the earliest added file still present of
// that family; empty when the table has none.
std::string FindTableFont(std::string_view faceName, std::string_view fileHint);

// Called with the path of each file that leaves the table (its last
// reference dropped), so that what a layer above keeps about the file goes
// too: it may be changed before it comes back. A listener registered twice
// is called once.
using TableFileRemoved = void (*)(const std::string& path);
void OnTableFileRemoved(TableFileRemoved listener);

// Keeps the text cell our own reader found in a file of the table, so that
// the line height of its own fonts is known without opening it. Nothing is
// kept for a path that is not in the table.
void KeepTableLineCell(std::string_view path, const LineCell& cell);
// The kept cell of `file` when the face name draws that file itself (as
// FindTableFont(faceName, file) == file); nullopt otherwise.
std::optional<LineCell> OwnFileLineCell(std::string_view faceName, std::string_view file);

// Whether a face name asks for a family: ASCII letters compare without case,
// and a face name cut to fit a 32-byte face-name field still names the family.
bool FaceNameMatchesFamily(std::string_view faceName, std::string_view family);

} // namespace platform
