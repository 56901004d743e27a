// Interface text completes the characters its face lacks from a face that
// fontconfig finds, shaped as that face shapes them, in the line of its own
// face; a sample line keeps its own file's missing-glyph shapes. A mark goes
// to the face its base goes to, and an emoji to a colour face.
#include "framework/CDC.h"

#include "platform/FontFace.h"
#include "platform/FontMatch.h"
#include "platform/FontTable.h"
#include "platform/OpenFace.h"
#include "platform/TextShaper.h"

#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Measures and draws a Latin and Devanagari name twice from the same font file, once as interface
// text and once as a sample line. The interface width must equal the sum of two runs shaped
// separately, each in its own face. The sample font is then made by registering that file and
// naming its path, and it must give another width and another picture. The test skips itself if
// the interface face already has Devanagari.
const char* const kInfoFace = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
                              "\xE3\x83\x83\xE3\x82\xAF"; // ＭＳ Ｐゴシック
const char* const kLatin = "Gargi ";
const char* const kDevanagari = "\xE0\xA4\x97\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\x97"
                                "\xE0\xA5\x80"; // गार्गी

// Shapes the text in one given face without a CDC, so the expected width does not depend on the
// completion being tested.
long long Width(const std::string& path, int index, int ppem, const std::string& text) {
    platform::ShapeRequest request;
    request.face = platform::OpenFace::Get(path, index);
    request.ppem = ppem;
    return platform::LineAdvance(request, text);
}

TEST(LinkedFontTest, InformationLineCompletesADevanagariNameFromAnotherFace) {
    QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(&painter);
    CFont info;
    info.CreatePointFont(90, kInfoFace, &dc);
    const platform::FontFace& face = *info.GetFace();
    ASSERT_FALSE(face.IsNull());
    const auto own = platform::OpenFace::Get(face.FilePath(), 0);
    ASSERT_TRUE(own);
    // Glyph 0 is the missing glyph of a font. If the face has this letter, nothing needs
    // completing and the comparison would prove nothing.
    if (own->GlyphIndex(U'\u0917') != 0)
        GTEST_SKIP() << face.FilePath() << " has Devanagari itself";
    const auto linked = platform::MatchFontForCharacter(U'\u0917');
    ASSERT_TRUE(linked) << "no installed Devanagari face: run tools/setup.sh";

    const std::string name = std::string(kLatin) + kDevanagari;
    // Both runs are shaped at this one size, so the completing face follows the interface font's
    // pixel height.
    const int px = face.PixelHeight();
    CFont* old = dc.SelectObject(&info);
    const CSize extent = dc.GetTextExtent(name);
    EXPECT_EQ(extent.cx, Width(face.FilePath(), 0, px, kLatin) +
                             Width(linked->path, linked->index, px, kDevanagari))
        << "the Latin from the information face, the Devanagari shaped in " << linked->path;
    EXPECT_EQ(extent.cy, face.Height()) << "the line stays the information font's";
    dc.TextOut(2, 2, name);
    dc.SelectObject(old);

    // The same file as a sample line: its own missing-glyph boxes, another
    // width, other pixels.
    AddFontResourceA(face.FilePath().c_str(), "Linked Test Own Face");
    LOGFONT lf;
    // The same 90 tenths as the interface font, so a difference in width comes from the glyphs and
    // not from the size.
    lf.lfHeight = 90;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, "Linked Test Own Face", LF_FACESIZE - 1);
    CFont sample;
    // The path ties this font to its file, which makes it a sample font that is not completed from
    // elsewhere.
    sample.CreatePointFontIndirect(&lf, &dc, face.FilePath().c_str());
    QImage boxes(300, 40, QImage::Format_ARGB32_Premultiplied);
    boxes.fill(Qt::white);
    {
        QPainter boxPainter(&boxes);
        CDC boxDc(&boxPainter);
        old = boxDc.SelectObject(&sample);
        EXPECT_NE(boxDc.GetTextExtent(name).cx, extent.cx);
        boxDc.TextOut(2, 2, name);
        boxDc.SelectObject(old);
    }
    // Ends drawing on the first image before the two are compared.
    painter.end();
    EXPECT_NE(image, boxes);
    // Takes back the registration made for the sample font, so the extra name does not stay for
    // later tests.
    RemoveFontResourceA(face.FilePath().c_str());
}

class LinkedClusterTest : public testing::Test {
protected:
    void SetUp() override {
        m_image.fill(Qt::white);
        m_dc = std::make_unique<CDC>(&m_painter);
        m_info.CreatePointFont(90, kInfoFace, m_dc.get());
        m_old = m_dc->SelectObject(&m_info);
    }
    void TearDown() override {
        m_dc->SelectObject(m_old);
        m_painter.end();
    }
    const platform::FontFace& Face() { return *m_info.GetFace(); }

    QImage m_image{400, 40, QImage::Format_ARGB32_Premultiplied};
    QPainter m_painter{&m_image};
    std::unique_ptr<CDC> m_dc;
    CFont m_info;
    CFont* m_old = nullptr;
};

TEST_F(LinkedClusterTest, AMarkTheFaceLacksTakesTheFallbackWithItsBase) {
    const auto own = platform::OpenFace::Get(Face().FilePath(), 0);
    ASSERT_TRUE(own);
    if (own->GlyphIndex(U'\u0323') != 0)
        GTEST_SKIP() << Face().FilePath() << " has the combining dot below itself";
    const auto linked = platform::MatchFontForCharacters(U"e\u0323\u0302", false);
    ASSERT_TRUE(linked) << "no installed face with the marks: run tools/setup.sh";
    const int px = Face().PixelHeight();
    // "Việt" written decomposed: the e and its marks shaped in one face,
    // fontconfig's, or one an earlier line of this process found that has
    // them too (the Devanagari face of the test above).
    const std::string cluster = "e\xCC\xA3\xCC\x82";
    const long long around =
        Width(Face().FilePath(), 0, px, "Vi") + Width(Face().FilePath(), 0, px, "t");
    std::vector<long long> expected = {around + Width(linked->path, linked->index, px, cluster)};
    if (const auto held = platform::MatchFontForCharacter(U'\u0917'))
        expected.push_back(around + Width(held->path, held->index, px, cluster));
    EXPECT_THAT(expected, testing::Contains(m_dc->GetTextExtent("Vi" + cluster + "t").cx));
}

TEST_F(LinkedClusterTest, EmojiTakeAColourFace) {
    ASSERT_TRUE(platform::MatchFontForCharacters(U"\U0001F600", true))
        << "no colour emoji face: run tools/setup.sh";
    // A heart asked for as emoji, a face and a flag.
    m_dc->TextOut(2, 2,
                  "Love \xE2\x9D\xA4\xEF\xB8\x8F \xF0\x9F\x98\x80 "
                  "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
    int coloured = 0;
    for (int y = 0; y < m_image.height(); ++y) {
        for (int x = 0; x < m_image.width(); ++x) {
            const QColor c = m_image.pixelColor(x, y);
            coloured += c.hsvSaturation() > 100 && c.value() > 100;
        }
    }
    EXPECT_GT(coloured, 3 * 20) << "three emoji in colour";
}

} // namespace
