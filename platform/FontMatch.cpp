#include "FontMatch.h"

#include "BudgetCache.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace platform {
namespace {

// The proportional gothic that stands in for the program's Japanese
// interface face when installed.
constexpr const char* kInterfaceFaceStandIn = "IPAPGothic";

// The answers of fontconfig each match function keeps.
constexpr std::size_t kMatchesKept = 4096;

// The interface face's name, as the program names it (SetInterfaceFace).
std::mutex g_interfaceFaceMutex;
std::string g_interfaceFace;

bool IsInterfaceFace(const std::string& faceName) {
    const std::lock_guard<std::mutex> lock(g_interfaceFaceMutex);
    return !g_interfaceFace.empty() && faceName == g_interfaceFace;
}

bool InitFontconfig() {
    static const bool ok = FcInit() == FcTrue;
    return ok;
}

bool HasFamily(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    bool found = false;
    if (pattern != nullptr && objects != nullptr &&
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family))) {
        if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
            found = set->nfont > 0;
            FcFontSetDestroy(set);
        }
    }
    if (objects != nullptr)
        FcObjectSetDestroy(objects);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    return found;
}

// fontconfig's best font for `pattern`, after its configured and default
// substitutions; the caller destroys it.
FcPattern* BestMatch(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return FcFontMatch(nullptr, pattern, &result);
}

// The file and face index a matched font names.
std::optional<FontLocation> LocationOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return std::nullopt;
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    return FontLocation{reinterpret_cast<const char*>(file), index};
}

std::optional<FontLocation> Match(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return std::nullopt;
    // Built field by field: a family name may hold the ':' and '-' that
    // fontconfig's name syntax would read as separators.
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPattern* match = BestMatch(pattern);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return std::nullopt;
    std::optional<FontLocation> location = LocationOf(match);
    FcPatternDestroy(match);
    return location;
}

std::size_t g_characterMatches = 0;

std::optional<FontLocation> MatchCharacters(std::u32string_view chars, bool colour) {
    ++g_characterMatches;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    std::optional<FontLocation> location;
    bool added = pattern != nullptr && wanted != nullptr;
    for (const char32_t cp : chars)
        added = added && FcCharSetAddChar(wanted, cp);
    if (added && FcPatternAddCharSet(pattern, FC_CHARSET, wanted)) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (colour)
            FcPatternAddBool(pattern, FC_COLOR, FcTrue);
        if (FcPattern* match = BestMatch(pattern)) {
            // The best match need not have the characters: then none has.
            FcCharSet* has = nullptr;
            FcBool isColour = FcFalse;
            FcPatternGetBool(match, FC_COLOR, 0, &isColour);
            bool hasAll = FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch;
            for (const char32_t cp : chars)
                hasAll = hasAll && FcCharSetHasChar(has, cp);
            if (hasAll && (!colour || isColour == FcTrue))
                location = LocationOf(match);
            FcPatternDestroy(match);
        }
    }
    if (wanted != nullptr)
        FcCharSetDestroy(wanted);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    return location;
}

} // namespace

std::optional<FontLocation> MatchFontForCharacter(char32_t cp) {
    return MatchFontForCharacters(std::u32string_view(&cp, 1), false);
}

std::optional<FontLocation> MatchFontForCharacters(std::u32string_view chars, bool colour) {
    struct Key {
        std::u32string chars;
        bool colour = false;
        auto Fields() const { return std::tie(chars, colour); }
    };
    struct KeyView {
        std::u32string_view chars;
        bool colour = false;
        auto Fields() const { return std::tie(chars, colour); }
    };
    // Each line asks a few times at most, but lines of many scripts add up.
    // The user-interface thread's alone.
    static auto* cache = new BudgetCache<Key, std::optional<FontLocation>>(kMatchesKept);
    if (const auto* held = cache->Find(KeyView{chars, colour}))
        return *held;
    std::optional<FontLocation> location;
    if (InitFontconfig())
        location = MatchCharacters(chars, colour);
    cache->Put(Key{std::u32string(chars), colour}, location);
    return location;
}

std::size_t CharacterMatchCount() {
    return g_characterMatches;
}

std::optional<FontLocation> MatchInstalledFont(const std::string& family, bool bold, bool italic) {
    struct Key {
        std::string family;
        bool bold = false;
        bool italic = false;
        auto Fields() const { return std::tie(family, bold, italic); }
    };
    // Face names come from the files of a set; kept bounded. The
    // user-interface thread's alone.
    static auto* cache = new BudgetCache<Key, std::optional<FontLocation>>(kMatchesKept);
    const Key key{family, bold, italic};
    if (const auto* held = cache->Find(key))
        return *held;
    std::optional<FontLocation> location;
    if (InitFontconfig()) {
        location = Match(StandInFamily(family), bold, italic);
    }
    cache->Put(key, location);
    return location;
}

void SetInterfaceFace(const std::string& faceName) {
    const std::lock_guard<std::mutex> lock(g_interfaceFaceMutex);
    g_interfaceFace = faceName;
}

std::string StandInFamily(const std::string& faceName) {
    if (!IsInterfaceFace(faceName))
        return faceName;
    static const bool bStandIn = InitFontconfig() && HasFamily(kInterfaceFaceStandIn);
    return bStandIn ? kInterfaceFaceStandIn : std::string();
}

} // namespace platform
