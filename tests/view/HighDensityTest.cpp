// On a high-density screen (ctest runs these tests at QT_SCALE_FACTOR 1 and
// 2): the layout numbers are logical pixels and stay the same, while the
// window's own paint draws text at the device's resolution.
#include "ViewFixture.h"

#include <QAbstractScrollArea>
#include <QPixmap>

#include <cstdlib>

namespace {

// The scale this run was started with.
qreal AskedScale() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor != nullptr ? std::atof(factor) : 1.0;
}

TEST_F(ViewTest, WindowRunsAtTheAskedScale) {
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    EXPECT_EQ(pArea->viewport()->devicePixelRatio(), AskedScale());
    // The information font is 9 points of a 96-dpi screen at every scale.
    App().m_nPreferences = PREF_FAMILY_NAME;
    ResizeClient(400, 300);
    Load({{"a.ttf", "A", "", "", "", true}});
    Paint();
    EXPECT_EQ(m_pDoc->m_pRects[0], CRect(0, 0, 9 * kInfoAdvance, kInfoHeight + 10));
}

// The sample "ABC" at x = 7 of a font whose boxes reach 14.3 px (715 of 1000
// units of a 20 px em) above the baseline at 16 px. Made for the screen, the
// box's top lands on the whole pixel nearest to it: 14 px up on a plain
// screen, 28.6 rounded to 29 device pixels on one of twice the density, so the
// first dark row there is row 32 − 29 = 3. An enlarged plain-screen image
// would begin at row 2 × 2 = 4: all its edges lie on even rows.
TEST_F(ViewTest, TextIsRasterisedAtDeviceResolution) {
    App().m_nPreferences = PREF_EXAMPLE;
    ResizeClient(400, 300);
    FontSpec font{"a.ttf", "A", "", "", "", true};
    font.glyphTop = 715;
    Load({font});
    auto* pArea = static_cast<QAbstractScrollArea*>(m_pView->m_pWidget);
    const QImage image = pArea->viewport()->grab().toImage();
    const qreal scale = AskedScale();
    ASSERT_EQ(image.devicePixelRatio(), scale);
    ASSERT_EQ(image.width(), qRound(400 * scale));
    EXPECT_EQ(m_pDoc->m_pRects[0], CRect(0, 0, 3 * kSampleAdvance, kSampleHeight + 10));

    // The middle of the first box, at logical x = 12.
    const int x = qRound(12 * scale);
    int top = -1;
    for (int y = 0; y < image.height() && top < 0; ++y) {
        if (IsDark(image.pixel(x, y)))
            top = y;
    }
    EXPECT_EQ(top, qRound(16 * scale) - qRound(14.3 * scale));

    // Nothing is cut short: a line of 30 boxes is drawn to its last one.
    App().m_strText = std::string(30, 'A');
    m_pDoc->UpdateAllViews(nullptr);
    const QImage wide = pArea->viewport()->grab().toImage();
    EXPECT_TRUE(
        IsDark(wide.pixel(qRound((7 + 29 * kSampleAdvance + 5) * scale), qRound(8 * scale))));
}

} // namespace
