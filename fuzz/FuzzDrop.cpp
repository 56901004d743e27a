// libFuzzer entry for what a drop does with one file (DropWork.h), and for the
// reader of every sfnt face on the same bytes. Fonts come only from the font
// table: fontconfig is given a configuration without fonts.
#include "DropWork.h"
#include "FaceChecks.h"
#include "ScratchFile.h"

#include "fontfile/CTTFInfo.h"
#include "framework/CSize.h"
#include "platform/FontTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Scratch("input.ttf");
    const std::string conf =
        fuzz::WriteBeside("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ScratchFile& s = fuzz::Scratch("input.ttf");
    fuzz::WriteInput(s, data, size);
    // At most 8 ems tall, 2^24 pixels wide.
    DropOneFile(s.path.c_str(), [](const CSize& extent, int em) {
        Require(extent.cx >= 0 && extent.cx <= (1 << 24), "a width stays within its bound");
        Require(extent.cy >= 0 && extent.cy <= 8 * em, "a line height stays within its bound");
    });
    const CTTFInfo info(s.path.c_str());
    fuzz::CheckSfntFaces(s.path.c_str(), info);
    Require(platform::FindTableFont(info.m_aNames.size() > 1 ? info.m_aNames[1] : CString(), s.path)
                .empty(),
            "a file given back is no longer in the table");
    return 0;
}
