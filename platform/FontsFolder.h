// The per-user fonts folder, the one fontconfig scans: $XDG_DATA_HOME/fonts
// (by default ~/.local/share/fonts). Installed fonts are copied here.
#pragma once

#include <string>

// The fonts folder's path, ending with '/'; the folder is created when missing.
// If it cannot be created the path is still given, and writing into it fails.
std::string SHGetFontsFolderPath();

// The same path as a person writes it, the home folder as "~"
// ("~/.local/share/fonts/"); a folder outside the home folder stands as it is.
// Nothing is created.
std::string FontsFolderDisplayPath();
