// The About, Preference and Property dialogs as their commands run them,
// driven through the dialog seam.
#include "DialogFixture.h"

#include "dialogs/CAboutDlg.h"
#include "document/CQoltDoc.h"
#include "framework/CView.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/SfntWriter.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A view that draws nothing and counts its updates, so a test can tell whether a command refreshed
// the document's views.
class UpdateCounter : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

// The boxes of the Preference dialog in template order.
constexpr std::array<int, 8> kBoxes = {1006, 1010, 1003, 1004, 1005, 1016, 1013, 1017};

// The result follows the order of kBoxes and not of the numbers: a ticked 1013 comes after 1016.
std::vector<int> TickedBoxes(CDialog& dlg) {
    std::vector<int> ticked;
    for (const int nID : kBoxes) {
        if (dlg.IsDlgButtonChecked(nID) == BST_CHECKED)
            ticked.push_back(nID);
    }
    return ticked;
}

class DocumentDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The application object is shared by the whole test program, so both words are set afresh
        // and no test depends on the one before.
        App().m_nPreferences = PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_EXAMPLE;
        App().m_nMiscellaneous = MISC_COPY_TO_FONT_FOLDER;
        m_doc.AddView(&m_view);
    }
    void TearDown() override {
        m_doc.ResetFonts(0);
        // m_view is declared after m_doc and is destroyed first; the document must have let go of
        // it by then.
        m_doc.RemoveView(&m_view);
        ProcessEvents();
    }

    // The preference words after OnPreference with a driver acting on the dialog.
    void RunPreference(const std::function<void(CDialog&)>& act) {
        // The driver has to be in place before the command, which returns only after the dialog
        // has ended.
        DialogDriver driver(act);
        m_doc.OnPreference();
        EXPECT_EQ(driver.m_nRuns, 1);
    }

    CQoltDoc m_doc;
    UpdateCounter m_view;
};

TEST_F(DocumentDialogTest, PreferenceShowsBothWordsAndRebuildsThemOnOKOnly) {
    // The words before, the boxes they tick, what the user does, and the words and number of view
    // updates afterwards.
    struct Case {
        const char* name;
        UINT nPreferences;
        UINT nMiscellaneous;
        std::vector<int> ticked; // as the dialog opens
        std::function<void(CDialog&)> act;
        UINT nPreferencesAfter;
        UINT nMiscellaneousAfter;
        int nUpdates;
    };
    const auto ok = [](CDialog& d) { PressButton(d, IDOK); };
    // In the first word 0x13 ticks 1006, 1010 and 1003, and 0x1F adds 1004 and 1005. In the
    // second, 0x01 is box 1016, 0x02 is 1013 and 0x04 is 1017. No box stands for 0x20, so OK,
    // which rebuilds the word from the boxes, drops it: 0x33 becomes 0x13.
    const std::vector<Case> cases = {
        {"default words, OK without a change still refreshes",
         0x13,
         0x01,
         {1006, 1010, 1003, 1016},
         ok,
         0x13,
         0x01,
         1},
        {"a stray 0x20 is cleared by OK", 0x33, 0x01, {1006, 1010, 1003, 1016}, ok, 0x13, 0x01, 1},
        {"a stray 0x20 is kept by Cancel",
         0x33,
         0x01,
         {1006, 1010, 1003, 1016},
         [](CDialog& d) { PressButton(d, IDCANCEL); },
         0x33,
         0x01,
         0},
        {"the compatible bit shows and survives OK",
         0x13,
         0x03,
         {1006, 1010, 1003, 1016, 1013},
         ok,
         0x13,
         0x03,
         1},
        {"every box changed, then Cancel",
         0x13,
         0x01,
         {1006, 1010, 1003, 1016},
         [](CDialog& d) {
             for (const int nID : kBoxes)
                 PressButton(d, nID);
             PressButton(d, IDCANCEL);
         },
         0x13,
         0x01,
         0},
        {"Escape changes nothing",
         0x13,
         0x01,
         {1006, 1010, 1003, 1016},
         [](CDialog& d) {
             // Changes a box first, so that there is something for Escape to discard.
             PressButton(d, 1004);
             PressKey(d, Qt::Key_Escape);
         },
         0x13,
         0x01,
         0},
        {"the close box changes nothing",
         0x13,
         0x01,
         {1006, 1010, 1003, 1016},
         [](CDialog& d) {
             PressButton(d, 1004);
             d.m_pWidget->close();
         },
         0x13,
         0x01,
         0},
        {"every file-info box cleared, left button ticked, Enter",
         0x1F,
         0x01,
         {1006, 1010, 1003, 1004, 1005, 1016},
         [](CDialog& d) {
             // A press toggles: the five ticked file-info boxes go off, which leaves 0x00, and
             // 1017 goes on, which makes 0x01 into 0x05. Box 1016 is not touched.
             for (const int nID : {1006, 1010, 1003, 1004, 1005, 1017})
                 PressButton(d, nID);
             PressKey(d, Qt::Key_Return);
         },
         0x00,
         0x05,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App().m_nPreferences = c.nPreferences;
        App().m_nMiscellaneous = c.nMiscellaneous;
        // The view is shared by all cases, so its count starts again for each.
        m_view.m_nUpdates = 0;
        RunPreference([&](CDialog& d) {
            EXPECT_EQ(TickedBoxes(d), c.ticked);
            EXPECT_FALSE(d.GetDlgItem(1013)->IsWindowEnabled());
            // The disabled box takes no click.
            PressButton(d, 1013);
            // After the click the box must still mirror its bit, whether it was set or clear.
            EXPECT_EQ(d.IsDlgButtonChecked(1013) == BST_CHECKED,
                      (c.nMiscellaneous & MISC_V010_COMPATIBLE) != 0);
            // Runs last because it usually ends the dialog, and the checks above need it open.
            c.act(d);
        });
        EXPECT_EQ(App().m_nPreferences, c.nPreferencesAfter);
        EXPECT_EQ(App().m_nMiscellaneous, c.nMiscellaneousAfter);
        EXPECT_EQ(m_view.m_nUpdates, c.nUpdates);
    }
}

class PropertyTest : public DocumentDialogTest {
protected:
    // A set of one glyph font (names 0 to 6) and one text file.
    void LoadSet() {
        const fs::path dir = WorkDir() / "property";
        fs::create_directories(dir);
        glyphfont::GlyphFontDesc desc;
        desc.family = "Prop Glyphs";
        desc.advances = glyphfont::SameAdvance(U"ABC", 500);
        sfnt::WriteFile(dir / "prop.ttf", glyphfont::MakeGlyphFont(desc));
        WriteText(dir / "notes.ttf", "not a font");
        // Announces two files, then adds them in the order the tests rely on: item 0 is the font,
        // item 1 the text file.
        m_doc.ResetFonts(2);
        m_doc.AddFontFile((dir / "prop.ttf").c_str());
        m_doc.AddFontFile((dir / "notes.ttf").c_str());
    }

    // Makes an item current, runs the Property command and returns the texts shown. An empty
    // result means that no dialog opened.
    std::vector<std::string> ShownFields(int nCurrent, const std::function<void(CDialog&)>& close) {
        std::vector<std::string> shown;
        DialogDriver driver([&](CDialog& d) {
            // Read before closing, since the fields go away with the window.
            shown = PropertyFieldTexts(d);
            close(d);
        });
        m_doc.SetCurrent(nCurrent);
        m_doc.OnProperty();
        // Ties the two signs together: no texts must mean that the driver never ran, and any texts
        // that it ran exactly once.
        EXPECT_EQ(driver.m_nRuns, shown.empty() ? 0 : 1);
        return shown;
    }
};

TEST_F(PropertyTest, ShowsTheEightNamesAndEmptyFieldsForMissingOnes) {
    LoadSet();
    const std::vector<std::string> names = {"Copyright (c) Qolt tests",
                                            "Prop Glyphs",
                                            "Regular",
                                            "Prop Glyphs Regular test",
                                            "Prop Glyphs",
                                            "Version 1.000",
                                            "PropGlyphs-Regular",
                                            ""};
    const auto ok = [](CDialog& d) { PressButton(d, IDOK); };
    EXPECT_EQ(ShownFields(0, ok), names);
    // An invalid file: eight empty fields.
    EXPECT_EQ(ShownFields(1, ok), std::vector<std::string>(8));
    // A record holding fewer than eight strings.
    m_doc.m_aFonts[0]->m_aNames.resize(3);
    std::vector<std::string> three(names.begin(), names.begin() + 3);
    three.resize(8);
    EXPECT_EQ(ShownFields(0, ok), three);
}

TEST_F(PropertyTest, FieldsAreReadOnlyAndNoWayOfClosingChangesAnything) {
    LoadSet();
    // Escape must work although this dialog has no Cancel button.
    const std::vector<std::function<void(CDialog&)>> closes = {
        [](CDialog& d) { PressButton(d, IDOK); },
        [](CDialog& d) { PressKey(d, Qt::Key_Return); },
        [](CDialog& d) { PressKey(d, Qt::Key_Escape); },
        [](CDialog& d) { d.m_pWidget->close(); },
    };
    // A copy, so that later changes to the record would show up in the comparison.
    const CStringArray names = m_doc.m_aFonts[0]->m_aNames;
    // Holds the stray 0x20 that OK in the Preference dialog would clear, so a word rebuilt here by
    // mistake would be noticed.
    App().m_nPreferences = 0x33;
    for (const auto& close : closes) {
        const std::vector<std::string> shown = ShownFields(0, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(IDCANCEL), nullptr); // no Cancel button
            for (const int nID : kPropertyFields) {
                auto* pEdit = qobject_cast<QLineEdit*>(d.GetDlgItem(nID)->m_pWidget);
                ASSERT_NE(pEdit, nullptr);
                EXPECT_TRUE(pEdit->isReadOnly());
                pEdit->selectAll(); // selectable for copying
                // Selecting all of an empty field selects nothing, and the eighth name of this
                // font is empty.
                EXPECT_TRUE(pEdit->hasSelectedText() || pEdit->text().isEmpty());
            }
            close(d);
        });
        EXPECT_EQ(shown.size(), 8U);
    }
    EXPECT_EQ(m_doc.m_aFonts[0]->m_aNames, names);
    EXPECT_EQ(m_doc.m_nFonts, 2);
    EXPECT_EQ(App().m_nPreferences, 0x33U);
    // Counted from the start of the test, so loading the set must not update the view either.
    EXPECT_EQ(m_view.m_nUpdates, 0);
}

TEST_F(PropertyTest, ACurrentItemOutsideTheSetOpensNothing) {
    LoadSet();
    const auto ok = [](CDialog& d) { PressButton(d, IDOK); };
    // The set holds items 0 and 1: the values are one below it, the first past its end, and one
    // far beyond.
    for (const int nCurrent : {-1, 2, 1000})
        EXPECT_TRUE(ShownFields(nCurrent, ok).empty()) << nCurrent;
}

TEST(AboutDialog, ShowsTheIconAndFourLinesAndEndsWithEnter) {
    DialogDriver driver([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "About Qolt...");
        std::vector<std::string> lines;
        bool bIcon = false;
        // Labels with a picture count as the icon and the rest as text lines, collected in child
        // order, so the order of the lines is checked too.
        for (const QLabel* pLabel : d.m_pWidget->findChildren<QLabel*>()) {
            // A pixmap's size is in device pixels, so 32 by 32 is scaled by the label's ratio: at
            // a ratio of 2 it would be 64 by 64.
            if (!pLabel->pixmap().isNull())
                bIcon = pLabel->pixmap().size() == QSize(32, 32) * pLabel->devicePixelRatio();
            else
                lines.push_back(pLabel->text().toStdString());
        }
        EXPECT_TRUE(bIcon);
        const std::vector<std::string> expected = {
            "Qolt Version 1.0", "Copyright (C) 1998 Marlith products", "https://marlith.example",
            "qolt@marlith.example"};
        EXPECT_EQ(lines, expected);
        PressKey(d, Qt::Key_Return);
    });
    // Goes through the application's command routing, so the test also covers the link from the
    // command to the dialog.
    App().OnCmdMsg(ID_APP_ABOUT);
    EXPECT_EQ(driver.m_nRuns, 1);
}

} // namespace
