// The dialogs and the style bar with this machine's own dialog font, at the
// scale ctest runs them with (1, and 2 as scale2.*): every text fits the
// control that shows it, every control lies inside its window, and the
// window is drawn at the screen's own resolution.
#include "app/CMainFrame.h"
#include "app/CQoltApp.h"
#include "framework/AfxWinMain.h"
#include "framework/CDialog.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdlib>
#include <string>

namespace {

qreal AskedScale() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor != nullptr ? std::atof(factor) : 1.0;
}

// The width a control's text needs, with what its kind draws beside it.
int NeededWidth(const QWidget* pControl, const QString& text) {
    const QFontMetrics metrics(pControl->font());
    int nWidth = metrics.horizontalAdvance(QString(text).remove('&'));
    if (const auto* pBox = qobject_cast<const QCheckBox*>(pControl)) {
        QStyleOptionButton option;
        option.initFrom(pBox);
        nWidth += pBox->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, pBox) +
                  pBox->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, pBox);
    }
    return nWidth;
}

// Checks every control of pWindow, which all lie inside window; the label of
// a failure names the text.
void ExpectEverythingFits(QWidget* pWindow, const QRect& window) {
    for (const QWidget* pControl : pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!pControl->isVisibleTo(pWindow))
            continue;
        QString text;
        if (const auto* pLabel = qobject_cast<const QLabel*>(pControl))
            text = pLabel->text();
        else if (const auto* pButton = qobject_cast<const QAbstractButton*>(pControl))
            text = pButton->text();
        else if (const auto* pGroup = qobject_cast<const QGroupBox*>(pControl))
            text = pGroup->title();
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(window.contains(pControl->geometry())) << pControl->metaObject()->className();
        if (text.isEmpty())
            continue;
        EXPECT_LE(NeededWidth(pControl, text), pControl->width());
        EXPECT_LE(QFontMetrics(pControl->font()).height(), pControl->height());
    }
    const QImage image = pWindow->grab().toImage();
    EXPECT_EQ(image.devicePixelRatio(), AskedScale());
    EXPECT_EQ(image.size(), pWindow->size() * AskedScale());
}

class FitTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void TearDown() override { ProcessEvents(); }
};

TEST_F(FitTest, EveryDialogShowsAllOfItsText) {
    for (const UINT nTemplate : {100u, 104u, 133u, 148u}) {
        SCOPED_TRACE(nTemplate);
        DialogDriver driver([](CDialog& dlg) {
            ExpectEverythingFits(dlg.m_pWidget, dlg.m_pWidget->rect());
            dlg.EndDialog(IDCANCEL);
        });
        CDialog dlg(nTemplate);
        dlg.DoModal();
        EXPECT_EQ(driver.m_nRuns, 1);
    }
}

TEST_F(FitTest, TheStyleBarShowsAllOfItsControls) {
    CQoltApp app;
    static char szName[] = "qolt";
    static char* argv[] = {szName, nullptr};
    AfxSetCommandLine(1, argv);
    ASSERT_TRUE(app.InitInstance());
    auto* pFrame = static_cast<CMainFrame*>(app.m_pMainWnd);
    ProcessEvents();
    QWidget* pBar = pFrame->m_wndStyleBar.m_pWidget;
    ASSERT_TRUE(pBar->isVisible());
    // The template's own rectangle: the window may be narrower than the bar.
    const CSize size = pFrame->m_wndStyleBar.m_sizeDefault;
    EXPECT_EQ(pBar->height(), size.cy + 2); // and its border
    ExpectEverythingFits(pBar, QRect(0, 0, size.cx, size.cy));
    // All three buttons in view in the first-start frame, 480 px wide outside.
    QWidget* pWindow = pFrame->m_pWidget;
    EXPECT_EQ(pWindow->frameGeometry().width(), 480);
    for (const int nID : {IDC_BOLD, IDC_ITALIC, IDC_UNDERLINE}) {
        SCOPED_TRACE(nID);
        const QWidget* pBox = pFrame->m_wndStyleBar.GetDlgItem(nID)->m_pWidget;
        const QRect box(pBox->mapTo(pWindow, QPoint(0, 0)), pBox->size());
        EXPECT_TRUE(pWindow->rect().contains(box)) << box.right();
        EXPECT_TRUE(pBox->visibleRegion().boundingRect() == pBox->rect());
    }
    app.CloseAllDocuments(TRUE);
    ProcessEvents();
    AfxSetCommandLine(0, nullptr);
}

} // namespace
