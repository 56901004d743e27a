#include "CompositeGuard.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>

namespace platform {
namespace {

constexpr int kDeepestNesting = 8;           // levels of components below a glyph
constexpr int kComponentBudget = 256;        // component references in a glyph's whole tree
constexpr FT_ULong kLongestComposite = 2048; // bytes of component records read

// Composite flags.
constexpr unsigned ARG_1_AND_2_ARE_WORDS = 0x0001;
constexpr unsigned WE_HAVE_A_SCALE = 0x0008;
constexpr unsigned MORE_COMPONENTS = 0x0020;
constexpr unsigned WE_HAVE_AN_X_AND_Y_SCALE = 0x0040;
constexpr unsigned WE_HAVE_A_TWO_BY_TWO = 0x0080;

unsigned Get16(const unsigned char* p) {
    return (unsigned{p[0]} << 8) | p[1];
}

} // namespace

void CompositeGuard::Attach(FT_Face face) {
    m_face = face;
    m_locations.clear();
    m_verdict.clear();
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    FT_ULong size = 0;
    if (head == nullptr || FT_Load_Sfnt_Table(face, TTAG_loca, 0, nullptr, &size) != 0)
        return;
    const FT_ULong glyphs = static_cast<FT_ULong>(face->num_glyphs);
    const FT_ULong entry = head->Index_To_Loc_Format != 0 ? 4 : 2;
    size = std::min(size, (glyphs + 1) * entry);
    std::vector<unsigned char> loca(size);
    if (size == 0 || FT_Load_Sfnt_Table(face, TTAG_loca, 0, loca.data(), &size) != 0)
        return;
    for (FT_ULong at = 0; at + entry <= size; at += entry) {
        const unsigned char* p = loca.data() + at;
        m_locations.push_back(entry == 4 ? (std::uint32_t{Get16(p)} << 16) | Get16(p + 2)
                                         : 2 * std::uint32_t{Get16(p)});
    }
    m_verdict.assign(m_locations.size(), 0);
}

bool CompositeGuard::Allows(unsigned glyph) {
    if (glyph + 1 >= m_locations.size())
        return true; // FreeType refuses what 'loca' does not cover on its own
    if (m_verdict[glyph] == 0) {
        int budget = kComponentBudget;
        m_verdict[glyph] = Walk(glyph, 0, budget) ? 1 : -1;
    }
    return m_verdict[glyph] > 0;
}

// Every component is walked afresh (no verdict of a part is reused), so the
// budget counts the references FreeType would follow.
bool CompositeGuard::Walk(unsigned glyph, int depth, int& budget) {
    if (glyph + 1 >= m_locations.size())
        return true;
    const std::uint32_t start = m_locations[glyph];
    const std::uint32_t end = m_locations[glyph + 1];
    if (end <= start + 10)
        return true; // empty or no more than a header: nothing to nest
    unsigned char header[2];
    FT_ULong length = 2;
    if (FT_Load_Sfnt_Table(m_face, TTAG_glyf, start, header, &length) != 0)
        return true;
    if ((header[0] & 0x80) == 0)
        return true; // a simple glyph
    if (depth >= kDeepestNesting)
        return false;
    std::vector<unsigned char> records(std::min<FT_ULong>(end - start - 10, kLongestComposite));
    length = records.size();
    if (FT_Load_Sfnt_Table(m_face, TTAG_glyf, start + 10, records.data(), &length) != 0)
        return true;
    std::size_t at = 0;
    unsigned flags = MORE_COMPONENTS;
    while ((flags & MORE_COMPONENTS) != 0) {
        if (at + 4 > records.size() || --budget < 0)
            return false;
        flags = Get16(records.data() + at);
        const unsigned component = Get16(records.data() + at + 2);
        at += 4 + ((flags & ARG_1_AND_2_ARE_WORDS) != 0 ? 4 : 2);
        if ((flags & WE_HAVE_A_SCALE) != 0)
            at += 2;
        else if ((flags & WE_HAVE_AN_X_AND_Y_SCALE) != 0)
            at += 4;
        else if ((flags & WE_HAVE_A_TWO_BY_TWO) != 0)
            at += 8;
        if (!Walk(component, depth + 1, budget))
            return false;
    }
    return true;
}

} // namespace platform
