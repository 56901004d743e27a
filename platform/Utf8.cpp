/*
 * Decodes one code point per call: the lead byte sets how many bytes must follow and what range
 * the first of them may have, then the loop folds in six bits from each.
 */
#include "platform/Utf8.h"

namespace platform {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t cp = 0;
    // The allowed range of the second byte excludes overlong forms, surrogates
    // and code points beyond U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return kReplacementCharacter;
    }
    for (int i = 0; i < more; ++i) {
        if (pos >= text.size())
            return kReplacementCharacter;
        const auto c = static_cast<unsigned char>(text[pos]);
        // The bad byte is not consumed, so the next call starts on it: E3 41 gives U+FFFD, then
        // 'A'.
        if (c < lo || c > hi)
            return kReplacementCharacter;
        lo = 0x80;
        hi = 0xBF;
        // E3 82 B4: 3, then 0xC2, then U+30B4.
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    return cp;
}

} // namespace platform
