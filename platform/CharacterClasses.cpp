/*
 * Sorts code points by binary search in sorted range tables, by HarfBuzz's Unicode data and by
 * FriBidi's direction types. The predicates build on one another: IsDirectCharacter combines the
 * ignorable, sequence and script tests, while ClusterEnd uses the ignorable and mark tests to find
 * how far a cluster runs. IsEmojiCluster then judges a cluster's characters as a whole. Nothing is
 * cached or changed between calls, so they may come in any order.
 */
#include "CharacterClasses.h"

#include <fribidi.h>

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

// Both ends belong to the range, so a single character has the same value twice.
struct Range {
    char32_t first;
    char32_t last;
};

// Needs the ranges ascending and disjoint, since only the last one starting at or before `cp` is
// tested. In kDefaultIgnorable, U+200D stops the search at 0x202A; the range before, 0x200B to
// 0x200F, holds it. U+2010 lands on the same range and fails its upper end.
template <std::size_t N> bool InRanges(const Range (&ranges)[N], char32_t cp) {
    const auto* it = std::upper_bound(std::begin(ranges), std::end(ranges), cp,
                                      [](char32_t c, const Range& r) { return c < r.first; });
    return it != std::begin(ranges) && cp <= std::prev(it)->last;
}

constexpr Range kDefaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// Sequence parts that are not combining marks.
constexpr Range kSequenceParts[] = {
    {0x1100, 0x11FF},   // conjoining jamo
    {0x180B, 0x180F},   // Mongolian variation selectors
    {0x200C, 0x200D},   // joiners
    {0xA960, 0xA97F},   // jamo extended A
    {0xD7B0, 0xD7FF},   // jamo extended B
    {0xFE00, 0xFE0F},   // variation selectors
    {0x1F1E6, 0x1F1FF}, // regional indicators
    {0x1F3FB, 0x1F3FF}, // emoji modifiers
    {0xE0020, 0xE007F}, // tags
    {0xE0100, 0xE01EF}, // variation selectors supplement
};

// Regional indicators are listed too, so a flag's pair counts as emoji without a test of its own.
constexpr Range kEmojiPresentation[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4},
    {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D},
    {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC},
    {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C}, {0x1FA80, 0x1FA88},
    {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8},
    {0x1FAF0, 0x1FAF8},
};

bool IsMark(char32_t cp) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

bool IsRegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

// The jamo that continue a syllable; leading consonants (U+1100 to U+115F) are left out because
// they start one.
bool IsJamoVowelOrFinal(char32_t cp) {
    return (cp >= 0x1160 && cp <= 0x11FF) || (cp >= 0xD7B0 && cp <= 0xD7FF);
}

bool IsHangul(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0xA960 && cp <= 0xA97F) ||
           (cp >= 0xAC00 && cp <= 0xD7FF);
}

} // namespace

// Unknown counts as direct, so a character HarfBuzz has no script for does not force shaping.
bool IsDirectScript(hb_script_t script) {
    switch (script) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_YI:
        return true;
    default:
        return false;
    }
}

bool IsDefaultIgnorable(char32_t cp) {
    // The lower bound is the first range's start and spares common text the search; an earlier
    // range added to the table would need it lowered.
    return cp >= 0x00AD && InRanges(kDefaultIgnorable, cp);
}

bool IsSequencePart(char32_t cp) {
    // No combining mark lies below U+0300, so plain Latin text never reaches the HarfBuzz lookup.
    return cp >= 0x0300 && (InRanges(kSequenceParts, cp) || IsMark(cp));
}

bool IsEmojiPresentation(char32_t cp) {
    return cp >= 0x231A && InRanges(kEmojiPresentation, cp);
}

// `start` must be less than `text.size()`, as text[start] is read unchecked. The result is at
// least start + 1, so a caller stepping from cluster to cluster always advances. Of four regional
// indicators the first call takes two, leaving the second flag for the next.
std::size_t ClusterEnd(std::u32string_view text, std::size_t start) {
    std::size_t end = start + 1;
    // A flag is a pair of regional indicators.
    if (IsRegionalIndicator(text[start]) && end < text.size() && IsRegionalIndicator(text[end]))
        ++end;
    while (end < text.size()) {
        const char32_t cp = text[end];
        // In U+1F468 U+200D U+1F469 the joiner is taken as ignorable, then the second person
        // because a joiner precedes it, giving one cluster of three.
        const bool joined = text[end - 1] == 0x200D; // the character after a zero width joiner
        if (!joined && !IsDefaultIgnorable(cp) && !IsMark(cp) &&
            !(cp >= 0x1F3FB && cp <= 0x1F3FF) &&
            !(IsJamoVowelOrFinal(cp) && IsHangul(text[end - 1])))
            break;
        ++end;
    }
    return end;
}

bool IsEmojiCluster(std::u32string_view cluster) {
    bool emoji = false;
    for (const char32_t cp : cluster) {
        // Returns at once, since this selector overrides an emoji found earlier: U+231A U+FE0E is
        // text.
        if (cp == 0xFE0E) // text presentation asked for
            return false;
        emoji = emoji || cp == 0xFE0F || cp == 0x20E3 || IsEmojiPresentation(cp) ||
                (cp >= 0x1F3FB && cp <= 0x1F3FF);
    }
    return emoji;
}

bool IsDirectCharacter(char32_t cp) {
    // The blocks most lines are made of, decided without a lookup.
    if (cp < 0x0300)
        return cp != 0x00AD;
    // The kana range leaves out U+3099 and U+309A, which are combining sound marks and must reach
    // the sequence test below.
    if ((cp >= 0x3040 && cp < 0x3099) || (cp > 0x309A && cp <= 0x30FF) ||
        (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3))
        return true;
    if (IsDefaultIgnorable(cp) || IsSequencePart(cp) ||
        !IsDirectScript(hb_unicode_script(hb_unicode_funcs_get_default(), cp)))
        return false;
    // The script alone does not settle direction: U+061F, the Arabic question mark, has the Common
    // script but runs right to left.
    const FriBidiCharType type = fribidi_get_bidi_type(cp);
    return !FRIBIDI_IS_RTL(type) && !FRIBIDI_IS_ARABIC(type) && !FRIBIDI_IS_EXPLICIT(type) &&
           !FRIBIDI_IS_ISOLATE(type);
}

} // namespace platform
