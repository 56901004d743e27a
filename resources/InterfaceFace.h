// The face of the program's own text: every dialog, and the view's
// information lines and hint. Fonts of the machine stand in for it.
#pragma once

// "ＭＳ Ｐゴシック" in UTF-8.
inline constexpr char kInterfaceFace[] = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4"
                                         "\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
