// The application's profile over QSettings: where it lives, what reads as a
// number, and that a write that fails loses nothing.
#include "framework/CWinApp.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class Profile : public testing::Test {
protected:
    void SetUp() override {
        // The profile on disk outlives a test, so it is removed before the key is set and each
        // test starts with no stored values.
        fs::remove_all(ProfileDir());
        app.SetRegistryKey("Marlith products");
    }
    CWinApp app{"Qolt"};
};

// Without SetRegistryKey the profile has no place to live: writes return FALSE, reads give the
// caller's default, and not even the folder is made.
TEST(ProfileWithoutKey, ReadsDefaultsAndWritesNothing) {
    fs::remove_all(ProfileDir());
    CWinApp app("Qolt");
    EXPECT_FALSE(app.WriteProfileInt("Settings", "FontSize", 5));
    EXPECT_FALSE(app.WriteProfileString("Settings", "Text", "x"));
    EXPECT_EQ(app.GetProfileInt("Settings", "FontSize", 160), 160u);
    EXPECT_EQ(app.GetProfileString("Settings", "Text", "def"), "def");
    EXPECT_FALSE(fs::exists(ProfileDir()));
}

TEST_F(Profile, NameComesFromTheStringTable) {
    CWinApp unnamed;
    EXPECT_EQ(unnamed.m_strAppName, "Qolt");
}

TEST_F(Profile, WritesTheNativeFileInItsSections) {
    // The comma, semicolon, equals sign and brackets all have a meaning in an INI file, so this
    // text comes back unchanged only if it is escaped on the way out.
    EXPECT_TRUE(app.WriteProfileString("Settings", "Text", "Hello, world; = [x]"));
    EXPECT_TRUE(app.WriteProfileInt("Settings", "FontSize", -120));
    EXPECT_TRUE(app.WriteProfileInt("Window", "PosX", 7));

    const std::string text = ReadText(ProfileFile());
    EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
    EXPECT_NE(text.find("FontSize=-120"), std::string::npos) << text;
    EXPECT_NE(text.find("[Window]"), std::string::npos) << text;
    EXPECT_NE(text.find("PosX=7"), std::string::npos) << text;

    CWinApp again("Qolt");
    again.SetRegistryKey("Marlith products");
    EXPECT_EQ(again.GetProfileString("Settings", "Text", ""), "Hello, world; = [x]");
    // GetProfileInt returns a UINT, so -120 arrives as 4294967176 and the cast turns it back.
    EXPECT_EQ(static_cast<int>(again.GetProfileInt("Settings", "FontSize", 0)), -120);
    EXPECT_EQ(again.GetProfileInt("Window", "PosX", 0), 7u);
    // Value names are case-sensitive, as the program writes them.
    EXPECT_EQ(again.GetProfileInt("Window", "posx", 3), 3u);
}

// The accepted range runs from -2147483648 to 4294967295, signed and unsigned 32 bits together,
// and negatives wrap: -5 reads as 4294967291, and both 2147483648 and -2147483648 as 0x80000000.
// One step outside at either end gives the default 42, as does text that is not wholly a decimal
// number, such as "12abc".
TEST_F(Profile, OnlyThirtyTwoBitDecimalNumbersRead) {
    const struct {
        const char* stored;
        UINT expected;
    } cases[] = {
        {"160", 160u},
        {"-5", static_cast<UINT>(-5)},
        {"0", 0u},
        {"2147483647", 0x7FFFFFFFu},
        {"2147483648", 0x80000000u},
        {"4294967295", 0xFFFFFFFFu},
        {"-2147483648", 0x80000000u},
        {"abc", 42u},
        {"99999999999", 42u},
        {"4294967296", 42u},
        {"-2147483649", 42u},
        {"12abc", 42u},
        {"0x10", 42u},
        {"1.5", 42u},
        {"\"\"", 42u},
        {"1, 2", 42u},
    };
    // One file with a value per case: QSettings caches a file by its time stamp.
    std::string file = "[Settings]\n";
    // The index ties a line to its case: V0=160, V1=-5 and so on up to V15, which holds "1, 2".
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "V" + std::to_string(i) + "=" + cases[i].stored + "\n";
    // SetUp removed the folder and nothing has been written through app since, so it must be made
    // before the file can be.
    fs::create_directories(ProfileDir());
    WriteText(ProfileFile(), file);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        const std::string name = "V" + std::to_string(i);
        EXPECT_EQ(app.GetProfileInt("Settings", name.c_str(), 42), cases[i].expected);
    }
    EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 42), 42u);
    EXPECT_EQ(app.GetProfileInt("Nowhere", "FontSize", 42), 42u);
}

// QSettings takes an unquoted comma in an INI value for a list separator, so the parts have to be
// joined again to give "Hello, world" and not a piece of it or the default.
TEST_F(Profile, HandEditedTextWithACommaStaysOneText) {
    fs::create_directories(ProfileDir());
    WriteText(ProfileFile(), "[Settings]\nText=Hello, world\n");
    EXPECT_EQ(app.GetProfileString("Settings", "Text", "def"), "Hello, world");
}

TEST_F(Profile, AWriteThatFailsLosesNothing) {
    // Root writes anywhere, so the write is made to fail with a file-size limit.
    ASSERT_TRUE(app.WriteProfileString("Settings", "Text", "kept"));
    ASSERT_TRUE(app.WriteProfileInt("Window", "PosX", 11));
    const std::string before = ReadText(ProfileFile());

    BOOL bWritten = FALSE;
    {
        // The limit holds for this block alone. The 200 characters cannot fit in it, and the write
        // further down needs it gone.
        const FileSizeLimit limit(8);
        bWritten = app.WriteProfileString("Settings", "Text", std::string(200, 'x').c_str());
    }

    EXPECT_FALSE(bWritten);
    EXPECT_EQ(ReadText(ProfileFile()), before);
    std::vector<std::string> names;
    // The listing shows that the failed write left no temporary or lock file beside the profile.
    for (const auto& entry : fs::directory_iterator(ProfileDir()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Qolt.conf"});

    // The failure is not kept: the next write goes through.
    EXPECT_TRUE(app.WriteProfileInt("Window", "PosX", 12));
    EXPECT_NE(ReadText(ProfileFile()).find("PosX=12"), std::string::npos);
}

TEST_F(Profile, HeldWritesReachTheFileTogetherAtTheEnd) {
    ASSERT_TRUE(app.WriteProfileInt("Window", "PosX", 1));
    app.BeginProfileWrites();
    // A held write reports TRUE although the file still has PosX=1; whether the values reached the
    // file is told by EndProfileWrites.
    EXPECT_TRUE(app.WriteProfileInt("Window", "PosX", 2));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Text", "held"));
    const std::string during = ReadText(ProfileFile());
    EXPECT_NE(during.find("PosX=1"), std::string::npos) << during;
    EXPECT_EQ(during.find("held"), std::string::npos) << during;
    // Held values read back before they are written.
    EXPECT_EQ(app.GetProfileInt("Window", "PosX", 0), 2u);
    EXPECT_TRUE(app.EndProfileWrites());
    const std::string after = ReadText(ProfileFile());
    EXPECT_NE(after.find("PosX=2"), std::string::npos) << after;
    EXPECT_NE(after.find("Text=held"), std::string::npos) << after;
}

// Holding writes does not get round the missing key: the write is refused at once, and the end
// returns FALSE and makes no folder.
TEST(ProfileWithoutKey, EndingHeldWritesWritesNothing) {
    fs::remove_all(ProfileDir());
    CWinApp app("Qolt");
    app.BeginProfileWrites();
    EXPECT_FALSE(app.WriteProfileInt("Window", "PosX", 2));
    EXPECT_FALSE(app.EndProfileWrites());
    EXPECT_FALSE(fs::exists(ProfileDir()));
}

TEST_F(Profile, AProfileFolderThatIsAFileIsNotReplaced) {
    // Only the parent is made, so that a plain file can take the very path where the profile
    // folder belongs.
    fs::create_directories(ProfileDir().parent_path());
    WriteText(ProfileDir(), "someone else's file");
    EXPECT_FALSE(app.WriteProfileInt("Window", "PosX", 1));
    EXPECT_EQ(ReadText(ProfileDir()), "someone else's file");
    fs::remove(ProfileDir());
}

} // namespace
