// libFuzzer entry for the naming-table readers: each input is written to the
// scratch file, and the record read from it, and the faces of every sfnt
// flavour, are checked for what must hold whatever the bytes.
#include "FaceChecks.h"
#include "ScratchFile.h"

#include "fontfile/CTTFInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ScratchFile& s = fuzz::Scratch("input.ttf");
    fuzz::WriteInput(s, data, size);

    const CTTFInfo info(s.path.c_str());
    fuzz::CheckSfntFaces(s.path.c_str(), info);
    Require(info.m_strPath == s.path, "the path is kept as given");
    Require(info.m_strFileTitle == "input.ttf", "the title is the text after the last slash");
    if (!info.m_bValid) {
        Require(info.m_aNames.empty(), "an invalid record holds no names");
        return 0;
    }
    Require(info.m_aNames.size() >= 8, "a valid record has slots 0 to 7");
    Require(info.m_aNames.size() <= 65536, "name IDs are 16-bit");

    // Every byte is looked at, so that the sanitizers see any string that is
    // not really ours; no stored text holds a zero byte.
    std::size_t held = 0;
    for (const CString& name : info.m_aNames) {
        Require(name.size() <= 3 * 65535 / 2, "a string grows at most 1.5x in UTF-8");
        Require(name.find('\0') == CString::npos, "text ends at its first zero");
        held += name.capacity() > 30 ? name.capacity() : 0;
    }
    // At most 4 MiB of string bytes are looked at, growing at most 1.5x.
    Require(held <= (std::size_t{6} << 20), "the strings keep no memory beyond their text");
    return 0;
}
