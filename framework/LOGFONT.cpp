#include "LOGFONT.h"

#include <cstring>

namespace {

// The bytes of the UTF-8 character a lead byte starts; 0 for a byte that
// starts none (a continuation byte, or one that is never UTF-8).
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void CopyFaceName(char (&field)[LF_FACESIZE], std::string_view name) {
    constexpr std::size_t kRoom = LF_FACESIZE - 1;
    std::size_t n = name.size();
    if (n > kRoom) {
        n = kRoom;
        // The character the cut falls in starts at most three bytes back; it
        // goes whole when it does not fit.
        std::size_t start = kRoom;
        while (kRoom - start < 3 && IsContinuation(name[start]))
            --start;
        const std::size_t length = SequenceLength(static_cast<unsigned char>(name[start]));
        if (start < kRoom && length > 0 && start + length > kRoom)
            n = start;
    }
    std::memcpy(field, name.data(), n);
    field[n] = '\0';
}
