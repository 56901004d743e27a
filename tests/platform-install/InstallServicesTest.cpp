// The services that install a font: where the fonts folder is, the copy that
// never replaces, truncates or half-writes, and the fonts key of symlinks.
#include "platform/FileCopy.h"
#include "platform/FontsFolder.h"
#include "platform/FontsKey.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test starts with an empty data home and an empty work folder, which is why whole listings
// can be compared. HOME is not set here, so a test that changes it must put it back itself.
class InstallServices : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(DataHome());
        fs::create_directories(DataHome());
        fs::remove_all(WorkDir());
        fs::create_directories(WorkDir());
        setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    }
};

TEST_F(InstallServices, FontsFolderIsCreatedAndEndsWithSlash) {
    // SetUp makes only the data home, so the fonts folder can exist afterwards only because this
    // call made it. The slash matters because callers append the bare file name to the returned
    // string.
    EXPECT_EQ(SHGetFontsFolderPath(), FontsDir().string() + "/");
    EXPECT_TRUE(fs::is_directory(FontsDir()));
}

TEST_F(InstallServices, FontsFolderFallsBackToHomeWithoutXdgDataHome) {
    unsetenv("XDG_DATA_HOME");
    const std::string path = SHGetFontsFolderPath();
    // Put back before the check, since the environment belongs to the whole process and not to
    // this test.
    setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    EXPECT_EQ(path, (TestRoot() / "home/.local/share/fonts/").string());
}

// The hint names the folder as a person writes it: the home folder as "~",
// anything outside it as it stands.
TEST_F(InstallServices, FontsFolderDisplayPathWritesTheHomeFolderAsTilde) {
    const std::string home = (TestRoot() / "home").string();
    const std::string inside = DataHome().string();
    const std::string outside = (TestRoot() / "data").string();
    // The prefix case needs a match on whole path components: with HOME ending in "hom", comparing
    // characters alone would turn ".../home/.local/share" into "~e/.local/share". With HOME at the
    // root folder every absolute path lies inside it, yet the path is expected unshortened.
    struct Case {
        const char* label;
        std::string home;
        std::optional<std::string> dataHome; // nullopt: unset
        std::string expected;
    } cases[] = {
        {"default data home", home, std::nullopt, "~/.local/share/fonts/"},
        {"data home inside home", home, inside, "~/.local/share/fonts/"},
        {"home with a trailing slash", home + "/", inside, "~/.local/share/fonts/"},
        {"relative data home is ignored", home, "rel/data", "~/.local/share/fonts/"},
        {"data home outside home", home, outside, outside + "/fonts/"},
        {"home that is only a name prefix", TestRoot().string() + "/hom", inside,
         inside + "/fonts/"},
        {"home is the root folder", "/", outside, outside + "/fonts/"},
    };
    for (const Case& c : cases) {
        setenv("HOME", c.home.c_str(), 1);
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // EXPECT lets the loop run on after a mismatch, so the lines that restore the environment
        // are still reached.
        EXPECT_EQ(FontsFolderDisplayPath(), c.expected) << c.label;
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", inside.c_str(), 1);
    // Only named: the folder outside home was not made.
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(InstallServices, CopyWritesTheWholeFileAndLeavesNoTemporary) {
    const fs::path src = WorkDir() / "a.ttf";
    // Multiplying by 7 runs through all 256 byte values before it repeats, zero included, so a
    // copy that treats the data as text or stops at a zero byte would differ. The size makes a
    // copy that ends after one small buffer show up too.
    std::string contents(300000, '\0');
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i * 7);
    WriteText(src, contents);
    const std::string folder = SHGetFontsFolderPath();

    // The last argument has the meaning it has in the Win32 call: true makes the copy fail if the
    // target name exists.
    EXPECT_TRUE(CopyFileA(src.c_str(), (folder + "a.ttf").c_str(), true));
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), contents);
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"a.ttf"});
}

TEST_F(InstallServices, CopyNeverReplacesAnExistingFile) {
    const fs::path src = WorkDir() / "a.ttf";
    // The two texts differ in length and content, so a truncated or partly overwritten target
    // could not pass for the old one.
    WriteText(src, "new contents, longer than the old");
    const std::string folder = SHGetFontsFolderPath();
    WriteText(FontsDir() / "a.ttf", "old");

    EXPECT_FALSE(CopyFileA(src.c_str(), (folder + "a.ttf").c_str(), true));
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), "old");
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"a.ttf"});

    // A dangling symlink of that name is an existing name too.
    fs::create_symlink(WorkDir() / "nowhere", FontsDir() / "b.ttf");
    EXPECT_FALSE(CopyFileA(src.c_str(), (folder + "b.ttf").c_str(), true));
    EXPECT_TRUE(fs::is_symlink(FontsDir() / "b.ttf"));
    // Opening the link for writing would create the file it points to, so the absent target shows
    // that the copy did not go through the link.
    EXPECT_FALSE(fs::exists(WorkDir() / "nowhere"));
}

TEST_F(InstallServices, CopyWithoutFailIfExistsReplacesAtOnce) {
    const fs::path src = WorkDir() / "a.ttf";
    WriteText(src, "new");
    const std::string folder = SHGetFontsFolderPath();
    WriteText(FontsDir() / "a.ttf", "old");
    // The same call with false replaces the target; the listing below would also show a temporary
    // file left beside it.
    EXPECT_TRUE(CopyFileA(src.c_str(), (folder + "a.ttf").c_str(), false));
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), "new");
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"a.ttf"});
}

TEST_F(InstallServices, SourcesThatAreNoReadableRegularFileCopyNothing) {
    const std::string folder = SHGetFontsFolderPath();
    const fs::path fifo = WorkDir() / "fifo.ttf";
    // Opening a FIFO for reading normally blocks until a writer appears, so a copy that opened it
    // like a plain file would hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(WorkDir() / "dir.ttf");
    for (const fs::path& src : {WorkDir() / "missing.ttf", WorkDir() / "dir.ttf", fifo}) {
        SCOPED_TRACE(src.string());
        EXPECT_FALSE(CopyFileA(src.c_str(), (folder + src.filename().string()).c_str(), true));
    }
    EXPECT_TRUE(Listing(FontsDir()).empty());
}

TEST_F(InstallServices, CopyThatFailsWhileWritingLeavesNothing) {
    const fs::path src = WorkDir() / "a.ttf";
    WriteText(src, std::string(300000, 'x'));
    const std::string folder = SHGetFontsFolderPath();

    // Root writes anywhere, so the write is made to fail with a file-size limit.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // Only the soft limit is lowered, so it can be raised again without privileges. With SIGXFSZ
    // ignored, a write past 1000 bytes returns an error instead of ending the process. The source
    // had to be written before this point.
    tiny.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &tiny);
    // The result is kept and checked later because the limit covers every file the process writes,
    // a test report included.
    const bool bCopied = CopyFileA(src.c_str(), (folder + "a.ttf").c_str(), true);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(bCopied);
    EXPECT_TRUE(Listing(FontsDir()).empty()) << "no half-written file, no temporary";
}

TEST_F(InstallServices, CopyIntoAFolderThatIsAFileFailsQuietly) {
    const fs::path src = WorkDir() / "a.ttf";
    WriteText(src, "font");
    // Works because no call has made the fonts folder in this test yet; its path is free for a
    // regular file.
    WriteText(FontsDir(), "not a folder");
    EXPECT_FALSE(CopyFileA(src.c_str(), (FontsDir() / "a.ttf").c_str(), true));
    EXPECT_EQ(ReadText(FontsDir()), "not a folder");
}

TEST_F(InstallServices, KeyValueIsALinkToTheAbsolutePath) {
    const fs::path font = WorkDir() / "a.ttf";
    WriteText(font, "font");
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue("Family A", font.c_str()));
    // The value name becomes the link's name inside the "registered" folder and the font's path
    // becomes its target.
    const fs::path link = FontsDir() / "registered/Family A";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), font);

    // A relative path is made absolute against the working directory.
    const fs::path cwd = fs::current_path();
    fs::current_path(WorkDir());
    // The working directory is shared by the whole process, so the result is held until it is
    // restored; an ASSERT here could leave the test too early.
    const bool bSet = key->SetValue("Family B", "a.ttf");
    fs::current_path(cwd);
    ASSERT_TRUE(bSet);
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Family B"), font);
}

TEST_F(InstallServices, SettingAValueAgainReplacesItAndLeavesNoTemporary) {
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    // A symlink stores its target as text, so these paths need no file behind them.
    ASSERT_TRUE(key->SetValue("Family", "/fonts/one.ttf"));
    ASSERT_TRUE(key->SetValue("Family", "/fonts/two.ttf"));
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Family"), "/fonts/two.ttf");
    EXPECT_EQ(Listing(FontsDir() / "registered"), std::vector<std::string>{"Family"});
}

TEST_F(InstallServices, HostileValueNamesStayInsideTheKey) {
    // A leading dot, each slash and each percent sign are escaped, while later dots stay:
    // "../../.bashrc" becomes "%2E." then "%2F", "..", "%2F" and ".bashrc". Escaping the percent
    // sign keeps a value named "%2Ehidden" apart from the link made for ".hidden".
    const struct {
        const char* valueName;
        const char* linkName;
    } cases[] = {
        {"../../.bashrc", "%2E.%2F..%2F.bashrc"},
        {"a/b", "a%2Fb"},
        {".hidden", "%2Ehidden"},
        {"%41", "%2541"},
        {"..", "%2E."},
        {".", "%2E"},
        {"Normal Name.ttf", "Normal Name.ttf"},
    };
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valueName);
        EXPECT_EQ(FontsKey::LinkName(c.valueName), c.linkName);
        EXPECT_TRUE(key->SetValue(c.valueName, "/fonts/x.ttf"));
        EXPECT_TRUE(fs::is_symlink(FontsDir() / "registered" / c.linkName));
        expected.push_back(c.linkName);
    }
    std::sort(expected.begin(), expected.end());
    // Listing also goes into subfolders, so the fonts folder lists these seven links plus the
    // "registered" folder itself, eight entries in all.
    EXPECT_EQ(Listing(FontsDir() / "registered"), expected);
    // Nothing landed anywhere else below the data folder or next to it.
    EXPECT_EQ(Listing(FontsDir()).size(), expected.size() + 1);
    // Taken literally from the "registered" folder, "../../.bashrc" would end in the data home;
    // the folder above that is checked as well.
    EXPECT_FALSE(fs::exists(TestRoot() / "home/.local/.bashrc"));
    EXPECT_FALSE(fs::exists(DataHome() / ".bashrc"));
    EXPECT_FALSE(fs::exists(FontsDir() / "a"));
}

TEST_F(InstallServices, ValueNamesThatNameNoLinkSetNothing) {
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    // An empty name would leave a path that ends at the key's own folder, with no link to create.
    EXPECT_FALSE(key->SetValue("", "/fonts/x.ttf"));
    // Longer than a file name may be: the temporary link goes again.
    EXPECT_FALSE(key->SetValue(std::string(300, 'n').c_str(), "/fonts/x.ttf"));
    EXPECT_TRUE(Listing(FontsDir() / "registered").empty());
}

TEST_F(InstallServices, KeyThatCannotBeCreatedDoesNotOpen) {
    // A fonts folder path that is a regular file stops the key even for root.
    WriteText(FontsDir(), "not a folder");
    EXPECT_FALSE(FontsKey::Open());
    EXPECT_EQ(ReadText(FontsDir()), "not a folder");

    // Now the obstacle sits one level lower: the fonts folder is real, but a regular file holds
    // the name the key's folder needs.
    fs::remove(FontsDir());
    fs::create_directories(FontsDir());
    WriteText(FontsDir() / "registered", "not a folder either");
    EXPECT_FALSE(FontsKey::Open());
}

TEST_F(InstallServices, KeyInAFolderWithoutWriteRightDoesNotOpen) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes any folder; the regular-file case covers root";
    fs::create_directories(FontsDir() / "registered");
    fs::permissions(FontsDir() / "registered", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(FontsKey::Open());
    // Removing entries from a folder needs write permission on it, so the rights are given back
    // before a later SetUp clears the data home.
    fs::permissions(FontsDir() / "registered", fs::perms::owner_all);
}

} // namespace
