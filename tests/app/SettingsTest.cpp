// The settings record: first start, stored values used as they are read, and
// the write-back at exit.
#include "app/CQoltApp.h"
#include "framework/CWinApp.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Replaces the whole profile with these bytes. The directory is made first because SetUp removes
// it and an ofstream creates none. The temporary stream closes at the end of its statement, so the
// file is complete before LoadSettings reads it.
void WriteProfile(const std::string& text) {
    fs::create_directories(ProfileDir());
    std::ofstream(ProfileFile(), std::ios::binary) << text;
}

class Settings : public testing::Test {
protected:
    // Clears what an earlier test left behind, so a test that writes no profile sees a first
    // start. A directory that does not exist is no error for remove_all.
    void SetUp() override { fs::remove_all(ProfileDir()); }
};

TEST_F(Settings, FirstStartGivesTheDefaults) {
    CQoltApp app;
    // Still empty after construction: the default text checked below comes from LoadSettings, not
    // from the constructor.
    EXPECT_EQ(app.m_strText, "");
    app.LoadSettings();
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.m_strAppName, "Qolt");
    EXPECT_EQ(app.m_strText, "Copyright (C) 1998 Marlith products");
    EXPECT_EQ(app.m_nFontSize, 160);
    EXPECT_EQ(app.m_nPreferences, PREF_FAMILY_NAME | PREF_COPYRIGHT | PREF_EXAMPLE);
    // The profile holds the plain number, so the sum of the flags is pinned too: 19 is 16 + 2 + 1.
    EXPECT_EQ(app.m_nPreferences, 19u);
    EXPECT_EQ(app.m_nDecoration, 0u);
    EXPECT_EQ(app.m_nMiscellaneous, MISC_COPY_TO_FONT_FOLDER);
    EXPECT_EQ(app.m_nMiscellaneous & MISC_LEFT_BUTTON, 0u);
    EXPECT_EQ(app.m_nPosX, 100);
    EXPECT_EQ(app.m_nPosY, 100);
    EXPECT_EQ(app.m_nSizeX, 480);
    EXPECT_EQ(app.m_nSizeY, 360);
    // Reading wrote nothing.
    EXPECT_FALSE(fs::exists(ProfileFile()));
}

TEST_F(Settings, StoredValuesAreUsedAsRead) {
    // Numbers that parse come through unclamped, negative and zero ones included. 4294967295 does
    // not fit a signed int, so Preferences has to be read as unsigned.
    WriteProfile("[Settings]\n"
                 "Text=Sample\n"
                 "FontSize=-30\n"
                 "Preferences=4294967295\n"
                 "Decoration=9\n"
                 "Miscellaneous=6\n"
                 "[Window]\n"
                 "PosX=-2000\n"
                 "PosY=abc\n"
                 "SizeX=99999999999\n"
                 "SizeY=0\n");
    CQoltApp app;
    app.LoadSettings();
    EXPECT_EQ(app.m_strText, "Sample");
    EXPECT_EQ(app.m_nFontSize, -30);
    EXPECT_EQ(app.m_nPreferences, 0xFFFFFFFFu);
    // 9 is 8 (strike-out) + 1 (bold).
    EXPECT_EQ(app.m_nDecoration, DECO_STRIKEOUT | DECO_BOLD);
    EXPECT_EQ(app.m_nMiscellaneous, MISC_V010_COMPATIBLE | MISC_LEFT_BUTTON);
    EXPECT_EQ(app.m_nPosX, -2000);
    // The fallback works value by value: PosY takes its default 100 while PosX beside it keeps
    // -2000.
    EXPECT_EQ(app.m_nPosY, 100);  // not a number
    EXPECT_EQ(app.m_nSizeX, 480); // not 32 bits
    EXPECT_EQ(app.m_nSizeY, 0);
}

TEST_F(Settings, EmptyStoredTextStaysEmpty) {
    WriteProfile("[Settings]\nText=\n");
    CQoltApp app;
    app.LoadSettings();
    EXPECT_EQ(app.m_strText, "");
}

TEST_F(Settings, ExitWritesTheRecordBackAndItRoundTrips) {
    {
        // The inner scope destroys this application before the next one is made, so the values
        // checked at the end can come only from the profile.
        CQoltApp app;
        app.LoadSettings();
        // Quotes, comma, equals sign and backslash have a meaning of their own in an INI file, and
        // the umlauts are not ASCII; the text survives only if writing and reading escape alike.
        app.m_strText = "Grüße, \"quoted\" = [x] \\ end";
        app.m_nFontSize = 240;
        app.m_nPreferences = 0x80000013u; // a high bit survives
        app.m_nDecoration = DECO_STRIKEOUT;
        app.m_nMiscellaneous = 0;
        app.m_nPosX = -5;
        app.m_nPosY = 7;
        app.m_nSizeX = 800;
        app.m_nSizeY = 600;
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // Read through QSettings directly, so an error that LoadSettings and ExitInstance share cannot
    // cancel itself out.
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "Marlith products", "Qolt");
    EXPECT_EQ(stored.value("Settings/FontSize").toString(), "240");
    EXPECT_EQ(stored.value("Window/SizeY").toString(), "600");
    EXPECT_EQ(stored.fileName().toStdString(), ProfileFile().string());

    CQoltApp app;
    app.LoadSettings();
    EXPECT_EQ(app.m_strText, "Grüße, \"quoted\" = [x] \\ end");
    EXPECT_EQ(app.m_nFontSize, 240);
    EXPECT_EQ(app.m_nPreferences, 0x80000013u);
    EXPECT_EQ(app.m_nDecoration, DECO_STRIKEOUT);
    EXPECT_EQ(app.m_nMiscellaneous, 0u);
    EXPECT_EQ(app.m_nPosX, -5);
    EXPECT_EQ(app.m_nPosY, 7);
    EXPECT_EQ(app.m_nSizeX, 800);
    EXPECT_EQ(app.m_nSizeY, 600);
}

TEST_F(Settings, ValuesThatReadAsDefaultsAreWrittenBackAsDefaults) {
    WriteProfile("[Settings]\nFontSize=abc\nOther=kept\n");
    {
        CQoltApp app;
        app.LoadSettings();
        app.ExitInstance();
    }
    // The raw file shows what was written; loading it again would give 160 even if "abc" were
    // still there.
    const std::string text = ReadText(ProfileFile());
    EXPECT_NE(text.find("FontSize=160"), std::string::npos) << text;
    // A value the program does not know is left where it was.
    EXPECT_NE(text.find("Other=kept"), std::string::npos) << text;
}

// Sizes beyond what the font table draws included: the bound is where the
// font is made, not where the value is read.
TEST_F(Settings, UnchangedRecordIsWrittenBackUnchanged) {
    // INT_MIN is the edge case: its digits without the sign, 2147483648, do not fit an int.
    for (const int nFontSize : {90, 99999, -99999, INT_MIN}) {
        SCOPED_TRACE(nFontSize);
        WriteProfile("[Settings]\nText=Sample\nFontSize=" + std::to_string(nFontSize) +
                     "\nDecoration=8\n");
        CQoltApp first;
        first.LoadSettings();
        EXPECT_EQ(first.m_nFontSize, nFontSize);
        first.ExitInstance();
        EXPECT_NE(ReadText(ProfileFile()).find("FontSize=" + std::to_string(nFontSize)),
                  std::string::npos);
        CQoltApp second;
        second.LoadSettings();
        EXPECT_EQ(second.m_strText, "Sample");
        EXPECT_EQ(second.m_nFontSize, nFontSize);
        EXPECT_EQ(second.m_nDecoration, DECO_STRIKEOUT);
    }
}

TEST_F(Settings, TextHoldingANulIsWrittenBackWhole) {
    // The file gets a backslash and a zero here, the INI escape that is read as one NUL character.
    WriteProfile("[Settings]\nText=before\\0after\n");
    // The length is given because a plain literal would end at the NUL: 6 + 1 + 5 = 12 characters.
    const std::string text("before\0after", 12);
    CQoltApp first;
    first.LoadSettings();
    EXPECT_EQ(first.m_strText, text);
    first.ExitInstance();
    CQoltApp second;
    second.LoadSettings();
    EXPECT_EQ(second.m_strText, text);
}

TEST_F(Settings, TheAboutCommandReachesTheApplication) {
    CQoltApp app;
    EXPECT_TRUE(app.OnCmdMsg(ID_APP_ABOUT));
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_NEW));
    // An ID that the application does not handle gives FALSE, which shows that the results above
    // are not a blanket yes.
    EXPECT_FALSE(app.OnCmdMsg(32780));
}

} // namespace
