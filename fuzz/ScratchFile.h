// The one scratch file a fuzz target writes each input to (the code under
// test takes paths), in a private folder made on first use and removed at
// exit with everything the target put beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

struct ScratchFile {
    std::string dir;
    std::string path;
    int fd = -1;
};

// The scratch file of this process, `name` inside a new folder under $TMPDIR;
// the name given at the first call holds.
const ScratchFile& Scratch(const char* name);

// Gives the scratch file exactly these bytes.
void WriteInput(const ScratchFile& s, const std::uint8_t* data, std::size_t size);

// A file beside the scratch file, removed with it; returns its path.
std::string WriteBeside(const char* name, const std::string& text);

// A broken promise is a finding like a crash.
void Require(bool ok, const char* what);

} // namespace fuzz
