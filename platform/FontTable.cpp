#include "FontTable.h"

#include "OpenFace.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// One file of the table. Adds are counted: a path added twice leaves the
// table with its second remove.
struct Entry {
    std::string family;
    int count = 0;
    std::uint64_t order = 0;
    std::optional<LineCell> cell;
};

// Lets the table be searched with a string_view, without a copy of the path.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::unordered_map<std::string, Entry, PathHash, std::equal_to<>> byPath;
    // FamilyKey -> the files of those families in the order they came.
    std::unordered_map<std::string, std::map<std::uint64_t, std::string>> byFamily;
    std::uint64_t nextOrder = 0;
    std::vector<TableFileRemoved> removedListeners;
};

Table& TheTable() {
    static auto* table = new Table;
    return *table;
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = FoldAscii(c);
    return out;
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

// A face-name field holds 31 bytes and its terminator; a longer family cut
// to fit it (perhaps a little shorter, at a character boundary) still names it.
constexpr std::size_t kFaceNameBytes = 31;
constexpr std::size_t kLongestCharacter = 4;

// The folded first bytes that every face name of a family shares, including
// one cut to its field: names that may match a family share its key.
std::string FamilyKey(std::string_view name) {
    return Fold(name.substr(0, kFaceNameBytes + 1 - kLongestCharacter));
}

} // namespace

bool FaceNameMatchesFamily(std::string_view faceName, std::string_view family) {
    if (EqualFolded(faceName, family))
        return true;
    return family.size() > kFaceNameBytes && faceName.size() <= kFaceNameBytes &&
           faceName.size() + kLongestCharacter > kFaceNameBytes &&
           EqualFolded(faceName, family.substr(0, faceName.size()));
}

std::string FindTableFont(std::string_view faceName, std::string_view fileHint) {
    if (faceName.empty())
        return {};
    const Table& table = TheTable();
    if (!fileHint.empty()) {
        auto it = table.byPath.find(fileHint);
        if (it != table.byPath.end() && FaceNameMatchesFamily(faceName, it->second.family))
            return it->first;
    }
    // The earliest file whose family the face name asks for; files whose
    // families only share the key's first bytes are passed over.
    auto family = table.byFamily.find(FamilyKey(faceName));
    if (family == table.byFamily.end())
        return {};
    for (const auto& [order, path] : family->second) {
        auto it = table.byPath.find(path);
        if (it != table.byPath.end() && FaceNameMatchesFamily(faceName, it->second.family))
            return path;
    }
    return {};
}

void OnTableFileRemoved(TableFileRemoved listener) {
    auto& listeners = TheTable().removedListeners;
    if (listener != nullptr &&
        std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void KeepTableLineCell(std::string_view path, const LineCell& cell) {
    auto& table = TheTable();
    auto it = table.byPath.find(path);
    if (it != table.byPath.end())
        it->second.cell = cell;
}

std::optional<LineCell> OwnFileLineCell(std::string_view faceName, std::string_view file) {
    if (faceName.empty() || file.empty())
        return std::nullopt;
    const Table& table = TheTable();
    auto it = table.byPath.find(file);
    if (it == table.byPath.end() || !FaceNameMatchesFamily(faceName, it->second.family))
        return std::nullopt;
    return it->second.cell;
}

} // namespace platform

int AddFontResourceA(const char* path, const char* familyName) {
    if (path == nullptr || *path == '\0')
        return 0;
    auto& table = platform::TheTable();
    auto [it, added] = table.byPath.try_emplace(path);
    platform::Entry& entry = it->second;
    ++entry.count;
    if (added) {
        entry.family = familyName != nullptr ? familyName : "";
        entry.order = table.nextOrder++;
        if (!entry.family.empty())
            table.byFamily[platform::FamilyKey(entry.family)].emplace(entry.order, it->first);
    }
    return 1;
}

int RemoveFontResourceA(const char* path) {
    if (path == nullptr)
        return 0;
    auto& table = platform::TheTable();
    auto it = table.byPath.find(path);
    if (it == table.byPath.end())
        return 0;
    if (--it->second.count > 0)
        return 1;
    if (!it->second.family.empty()) {
        auto family = table.byFamily.find(platform::FamilyKey(it->second.family));
        if (family != table.byFamily.end()) {
            family->second.erase(it->second.order);
            if (family->second.empty())
                table.byFamily.erase(family);
        }
    }
    platform::OpenFace::Forget(it->first);
    for (const platform::TableFileRemoved listener : table.removedListeners)
        listener(it->first);
    table.byPath.erase(it);
    return 1;
}
