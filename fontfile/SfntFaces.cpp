#include "fontfile/SfntFaces.h"

#include "fontfile/SfntNames.h"
#include "platform/ByteOrder.h"
#include "platform/ReadOnlyFile.h"

#include <algorithm>

namespace fontfile {

namespace {

constexpr std::uint32_t kVersionTrueType = 0x00010000;
constexpr std::uint32_t kVersionCff = 0x4F54544F;        // 'OTTO'
constexpr std::uint32_t kVersionApple = 0x74727565;      // 'true'
constexpr std::uint32_t kVersionCollection = 0x74746366; // 'ttcf'

// The start of a collection's header: its tag and version, then the count of
// faces, whose offsets from the start of the file follow as 32-bit numbers.
struct CollectionHeader {
    char tag[4];
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
    std::uint32_t numFonts;
};
static_assert(sizeof(CollectionHeader) == 12);

SfntFlavour FlavourOf(std::uint32_t version) {
    switch (version) {
    case kVersionTrueType:
        return SfntFlavour::kTrueType;
    case kVersionCff:
        return SfntFlavour::kCff;
    case kVersionApple:
        return SfntFlavour::kApple;
    case kVersionCollection:
        return SfntFlavour::kCollection;
    default:
        return SfntFlavour::kNone;
    }
}

// Reads the face whose offset table lies at `pos`. A collection's face is one
// of the single-face flavours; anything else there (another collection
// header, or the collection's own when an offset points back at it) is
// listed with no names.
SfntFace ReadFace(FileBytes& bytes, std::uint64_t pos, std::size_t index, NameBudget& budget) {
    SfntFace face;
    face.index = index;
    OffsetTable offsetTable;
    if (!ReadOffsetTable(bytes, pos, &offsetTable))
        return face;
    const SfntFlavour flavour = FlavourOf(offsetTable.sfntVersion);
    if (flavour == SfntFlavour::kNone || flavour == SfntFlavour::kCollection)
        return face;
    face.namesRead = ReadFaceNames(bytes, pos, offsetTable, budget, &face.names);
    return face;
}

void ReadCollection(FileBytes& bytes, SfntFaces* out) {
    CollectionHeader header;
    if (!bytes.Get(0, sizeof header, FileBytes::kHead).ReadStruct(0, &header))
        return;
    // Only the offsets that lie in the file are listed; the list is copied,
    // since reading the faces refills the window that holds it.
    const std::size_t listed = std::min<std::size_t>(ntohl(header.numFonts), kMaxCollectionFaces);
    const ByteSpan list =
        bytes.Get(sizeof header, listed * sizeof(std::uint32_t), FileBytes::kHead);
    std::vector<std::uint32_t> offsets(list.size() / sizeof(std::uint32_t));
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        list.ReadStruct(k * sizeof(std::uint32_t), &offsets[k]);
        offsets[k] = ntohl(offsets[k]);
    }
    NameBudget budget;
    out->faces.reserve(offsets.size());
    for (std::size_t k = 0; k < offsets.size(); ++k)
        out->faces.push_back(ReadFace(bytes, offsets[k], k, budget));
}

} // namespace

SfntFaces ReadSfntFaces(const char* pszPath) {
    SfntFaces out;
    out.path = pszPath != nullptr ? pszPath : "";
    out.title = FileTitle(out.path);

    const ReadOnlyFile file(out.path.c_str());
    if (!file.IsOpen())
        return out;
    FileBytes bytes(file);
    OffsetTable offsetTable;
    if (!ReadOffsetTable(bytes, 0, &offsetTable))
        return out;
    out.flavour = FlavourOf(offsetTable.sfntVersion);
    if (out.flavour == SfntFlavour::kCollection) {
        ReadCollection(bytes, &out);
    } else if (out.flavour != SfntFlavour::kNone) {
        NameBudget budget;
        SfntFace& face = out.faces.emplace_back();
        face.namesRead = ReadFaceNames(bytes, 0, offsetTable, budget, &face.names);
    }
    return out;
}

} // namespace fontfile
