// A fresh temporary folder that stands for the user's home: HOME and the XDG
// folders point into it, so nothing run afterwards reaches the real profile
// or fonts folder. Qt runs offscreen unless told otherwise.
#pragma once

#include <filesystem>

// Made under $TMPDIR (else /tmp) with `prefix`; empty when it cannot be made.
std::filesystem::path MakePrivateHome(const char* prefix);
