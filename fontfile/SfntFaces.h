// The naming tables of every face an sfnt file holds: plain TrueType,
// OpenType with CFF outlines ('OTTO'), Apple's 'true' flavour, and each face
// of a collection ('ttcf'). For a plain TrueType file it reads exactly what
// CTTFInfo reads; unlike CTTFInfo it refuses no flavour. For scripts, not for
// the viewer, which reads plain TrueType only.
#pragma once

#include "framework/CString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fontfile {

enum class SfntFlavour {
    kNone,     // no sfnt: the file cannot be read, or it is shorter than its header
    kTrueType, // 0x00010000
    kCff,      // 'OTTO'
    kApple,    // 'true'
    kCollection,
};

struct SfntFace {
    // The face's place in a collection's list; 0 for a single face.
    std::size_t index = 0;
    // TRUE when the face's naming table was read: `names` then holds, as
    // CTTFInfo's m_aNames does, the strings by name ID with at least the
    // slots 0 to 7. Empty otherwise.
    bool namesRead = false;
    CStringArray names;
};

struct SfntFaces {
    CString path;
    CString title; // the text after the last '/' of the path
    SfntFlavour flavour = SfntFlavour::kNone;
    // One face for a single-face file; every listed face of a collection,
    // in the collection's order (none for kNone, or for a collection whose
    // header lists none).
    std::vector<SfntFace> faces;
    // TRUE when the viewer reads this file: plain TrueType whose naming table
    // was read, as CTTFInfo's m_bValid.
    bool ValidForViewer() const {
        return flavour == SfntFlavour::kTrueType && !faces.empty() && faces.front().namesRead;
    }
};

// A collection lists its faces with a 32-bit count; those beyond this many are
// not read (real collections hold a few hundred at most).
inline constexpr std::size_t kMaxCollectionFaces = 65535;

SfntFaces ReadSfntFaces(const char* pszPath);

} // namespace fontfile
