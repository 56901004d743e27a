// What must hold for the faces read from any file, whatever its bytes: shared
// by both fuzz targets, which run every input through the reader of all sfnt
// faces as well as through CTTFInfo.
#pragma once

#include "ScratchFile.h"

#include "fontfile/CTTFInfo.h"
#include "fontfile/SfntFaces.h"

#include <cstddef>

namespace fuzz {

inline void CheckSfntFaces(const char* path, const CTTFInfo& info) {
    const fontfile::SfntFaces file = fontfile::ReadSfntFaces(path);
    Require(file.path == info.m_strPath && file.title == info.m_strFileTitle,
            "path and title are CTTFInfo's");
    Require(file.ValidForViewer() == static_cast<bool>(info.m_bValid),
            "the viewer's verdict is CTTFInfo's");
    if (info.m_bValid)
        Require(file.faces.size() == 1 && file.faces[0].names == info.m_aNames,
                "a plain TrueType file has CTTFInfo's names");
    Require(file.faces.size() <= fontfile::kMaxCollectionFaces, "a collection's faces are bounded");
    Require(file.flavour == fontfile::SfntFlavour::kCollection || file.faces.size() <= 1,
            "only a collection has more than one face");
    std::size_t slots = 0;
    for (std::size_t k = 0; k < file.faces.size(); ++k) {
        const fontfile::SfntFace& face = file.faces[k];
        Require(face.index == k, "faces come in the collection's order");
        if (!face.namesRead) {
            Require(face.names.empty(), "a face not read holds no names");
            continue;
        }
        Require(face.names.size() >= 8 && face.names.size() <= 65536,
                "a face read has slots 0 to 7, and name IDs are 16-bit");
        slots += face.names.size();
        for (const CString& name : face.names)
            Require(name.find('\0') == CString::npos, "text ends at its first zero");
    }
    // One face may take 65,536 slots beyond the bound it found left.
    Require(slots <= (std::size_t{1} << 20) + 65536, "the name slots of a file are bounded");
}

} // namespace fuzz
