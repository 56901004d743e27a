// The face name of a font description: copied whole when it fits, cut at a
// character boundary when it does not, never past the 32-byte field.
#include "framework/LOGFONT.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct FaceCase {
    const char* label;
    std::string name;
    std::string expected;
};

TEST(FaceNameTest, CopiesOrCutsAtCharacterBoundary) {
    const std::string a31(31, 'a');
    const std::string a30(30, 'a');
    const std::string a29(29, 'a');
    const FaceCase cases[] = {
        {"empty", "", ""},
        {"short", "Glyph Sans", "Glyph Sans"},
        {"exactly 31 bytes", a31, a31},
        {"32 bytes cut to 31", a31 + "b", a31},
        // "é" is two bytes: at bytes 30-31 it would be split, so it goes whole.
        {"two-byte char across the cut", a30 + "\xC3\xA9" + "x", a30},
        // "あ" is three bytes: at 29-31 it ends exactly at 32, so it is split at 31.
        {"three-byte char across the cut", a29 + "\xE3\x81\x82", a29},
        {"three-byte char ending at 31", std::string(28, 'a') + "\xE3\x81\x82" + "zz",
         std::string(28, 'a') + "\xE3\x81\x82"},
        {"four-byte char across the cut", std::string(28, 'a') + "\xF0\x9F\x98\x80",
         std::string(28, 'a')},
        // Bytes that are no UTF-8 at all are cut at 31 as they stand.
        {"stray continuation after a whole char", a29 + "\xC3\xA9\x80\x80", a29 + "\xC3\xA9"},
        {"continuation bytes only", std::string(40, '\x80'), std::string(31, '\x80')},
    };
    for (const FaceCase& c : cases) {
        char field[LF_FACESIZE + 4];
        std::memset(field, 'Z', sizeof field);
        CopyFaceName(*reinterpret_cast<char(*)[LF_FACESIZE]>(field), c.name);
        EXPECT_EQ(std::string(field), c.expected) << c.label;
        EXPECT_EQ(std::string(field + LF_FACESIZE, 4), "ZZZZ")
            << c.label << ": wrote past the field";
    }
}

} // namespace
