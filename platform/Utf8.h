// Decoding of UTF-8 text for drawing: bad bytes become U+FFFD and nothing is
// read past the end.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at `pos`; `pos` moves past it. An invalid
// sequence gives U+FFFD and moves past its longest valid beginning (at least
// one byte). `pos` must be less than `text.size()`.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

} // namespace platform
