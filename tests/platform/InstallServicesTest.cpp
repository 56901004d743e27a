// The services that install a font: where the fonts folder is, the copy that
// never replaces, truncates or half-writes, and the fonts key of symlinks.
#include "platform/FileCopy.h"
#include "platform/FontsFolder.h"
#include "platform/FontsKey.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every entry below dir, not following links, with what it is: a file's
// contents, a link's target, or its kind.
std::map<std::string, std::string> Tree(const fs::path& dir) {
    // A folder that cannot be opened gives an empty map, since the iterator reports into ec and
    // never enters the loop. Tests compare two of these maps to show that a call changed nothing
    // below a folder.
    std::map<std::string, std::string> tree;
    std::error_code ec;
    // After a failed increment the iterator is at the end and ec is set, so the walk stops there
    // and returns what it has gathered so far.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // The status is that of the entry itself, so a dangling link is still recorded by its
        // target. A fifo ends up as "other" without being opened, which matters because opening
        // one to read would wait for a writer.
        const fs::file_status st = it->symlink_status();
        // Keys are relative to dir: a link in the fonts key is "registered/link" seen from the
        // fonts folder, and "home/.local/share/fonts/registered/link" seen from the test root.
        std::string& what = tree[it->path().lexically_relative(dir).string()];
        if (fs::is_symlink(st))
            what = "-> " + fs::read_symlink(it->path()).string();
        else if (fs::is_regular_file(st))
            what = "file " + ReadText(it->path());
        else
            what = fs::is_directory(st) ? "folder" : "other";
    }
    return tree;
}

// Sets a file's or link's modification time to seconds ago.
void Age(const fs::path& path, int seconds) {
    // Access time and modification time get the same past value, as utimensat takes both. Without
    // AT_SYMLINK_NOFOLLOW, ageing a link would age its target and leave the link itself fresh. A
    // failed ASSERT here returns from Age alone; the calling test goes on.
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Used to show that a shortened link name was not cut inside a character. A name ending in F0 9F
// 98 fails, because the lead byte asks for four bytes and only three are left.
bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone. Bytes 80 to BF also get 2 here, but the next
        // test refuses them as leads, together with C0 and C1, which could only begin overlong
        // forms, and those above F4, which lie past U+10FFFF.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// The string constructor repeats one char only; this repeats a whole piece, such as a two-byte
// letter or a combining mark. A count of zero gives an empty string.
std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

class InstallServices : public testing::Test {
protected:
    // Each test starts with an empty data home and work folder, but the fonts folder below the
    // data home does not exist yet. A test makes it through SHGetFontsFolderPath, or puts a
    // regular file in its place. HOME is not set here, so a test that changes it has to put it
    // back.
    void SetUp() override {
        fs::remove_all(DataHome());
        fs::create_directories(DataHome());
        fs::remove_all(WorkDir());
        fs::create_directories(WorkDir());
        setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    }
};

TEST_F(InstallServices, FontsFolderIsCreatedAndEndsWithSlash) {
    // The call has to come before the check below it, because asking for the path is what creates
    // the folder. Other tests rely on both effects: they call it to have the folder, and append a
    // file name straight after the slash.
    EXPECT_EQ(SHGetFontsFolderPath(), FontsDir().string() + "/");
    EXPECT_TRUE(fs::is_directory(FontsDir()));
}

TEST_F(InstallServices, FontsFolderFallsBackToHomeWithoutXdgDataHome) {
    // The environment belongs to the whole process, so the path is taken and the variable restored
    // before anything is checked.
    unsetenv("XDG_DATA_HOME");
    const std::string path = SHGetFontsFolderPath();
    setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    EXPECT_EQ(path, (TestRoot() / "home/.local/share/fonts/").string());
}

// The hint names the folder as a person writes it: the home folder as "~",
// anything outside it as it stands.
TEST_F(InstallServices, FontsFolderDisplayPathWritesTheHomeFolderAsTilde) {
    // The data home used by the tests is home/.local/share, the same place as the default, so
    // three different settings of the variable can expect the one answer "~/.local/share/fonts/".
    const std::string home = (TestRoot() / "home").string();
    const std::string inside = DataHome().string();
    const std::string outside = (TestRoot() / "data").string();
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
    // The home folder has to match whole path components. With HOME ending in "/hom", the data
    // home under "/home" begins with the same characters but is not inside it, so no tilde is
    // written. With HOME as "/", every absolute path would be inside, yet the path is expected
    // unchanged.
    for (const Case& c : cases) {
        setenv("HOME", c.home.c_str(), 1);
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(FontsFolderDisplayPath(), c.expected) << c.label;
    }
    // The last case leaves HOME as "/", and SetUp does not reset it, so later tests in this
    // process would look for their folders under the root.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", inside.c_str(), 1);
    // Only named: the folder outside home was not made.
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(InstallServices, CopyWritesTheWholeFileAndLeavesNoTemporary) {
    const fs::path src = WorkDir() / "a.ttf";
    // Multiplying by 7, which is odd, runs through all 256 byte values before repeating. Zero
    // bytes and line ends therefore occur throughout, and a copy that treated the contents as text
    // would show.
    std::string contents(300000, '\0');
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i * 7);
    WriteText(src, contents);
    const std::string folder = SHGetFontsFolderPath();

    EXPECT_TRUE(CopyFileA(src.c_str(), (folder + "a.ttf").c_str(), true));
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), contents);
    // The whole listing is compared, so a temporary left beside the finished copy fails the test
    // even when the copy itself is right.
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"a.ttf"});
}

TEST_F(InstallServices, CopyNeverReplacesAnExistingFile) {
    const fs::path src = WorkDir() / "a.ttf";
    // The new contents differ from the old in length as well as in text, so writing over the old
    // file in place or truncating it would be seen.
    WriteText(src, "new contents, longer than the old");
    const std::string folder = SHGetFontsFolderPath();
    WriteText(FontsDir() / "a.ttf", "old");

    EXPECT_FALSE(CopyFileA(src.c_str(), (folder + "a.ttf").c_str(), true));
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), "old");
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"a.ttf"});

    // A dangling symlink of that name is an existing name too.
    fs::create_symlink(WorkDir() / "nowhere", FontsDir() / "b.ttf");
    // Creating the file through the link would succeed and make "nowhere" in the work folder; the
    // last check of this test rules that out.
    EXPECT_FALSE(CopyFileA(src.c_str(), (folder + "b.ttf").c_str(), true));
    EXPECT_TRUE(fs::is_symlink(FontsDir() / "b.ttf"));
    EXPECT_FALSE(fs::exists(WorkDir() / "nowhere"));
}

TEST_F(InstallServices, CopyWithoutFailIfExistsReplacesAtOnce) {
    const fs::path src = WorkDir() / "a.ttf";
    WriteText(src, "new");
    const std::string folder = SHGetFontsFolderPath();
    WriteText(FontsDir() / "a.ttf", "old");
    // With the last argument false an existing name is no obstacle. The listing then shows one
    // entry, so neither the old file nor a temporary remains under another name.
    EXPECT_TRUE(CopyFileA(src.c_str(), (folder + "a.ttf").c_str(), false));
    EXPECT_EQ(ReadText(FontsDir() / "a.ttf"), "new");
    EXPECT_EQ(Listing(FontsDir()), std::vector<std::string>{"a.ttf"});
}

TEST_F(InstallServices, SourcesThatAreNoReadableRegularFileCopyNothing) {
    const std::string folder = SHGetFontsFolderPath();
    // A plain blocking open of a fifo for reading waits until someone opens it for writing, and
    // nobody does here. A copy that opened its source that way would hang instead of returning
    // false.
    const fs::path fifo = WorkDir() / "fifo.ttf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(WorkDir() / "dir.ttf");
    for (const fs::path& src : {WorkDir() / "missing.ttf", WorkDir() / "dir.ttf", fifo}) {
        SCOPED_TRACE(src.string());
        EXPECT_FALSE(CopyFileA(src.c_str(), (folder + src.filename().string()).c_str(), true));
    }
    EXPECT_TRUE(Listing(FontsDir()).empty());
}

// Both ways of holding the unfinished copy are run on every system, whichever one the file system
// would lead to by itself.
const platform::CopyTemporary kTemporaries[] = {platform::CopyTemporary::Unnamed,
                                                platform::CopyTemporary::Named};

const char* KindName(platform::CopyTemporary temporary) {
    return temporary == platform::CopyTemporary::Unnamed ? "unnamed temporary" : "named temporary";
}

TEST_F(InstallServices, CopyThatFailsWhileWritingLeavesNothing) {
    const fs::path src = WorkDir() / "a.ttf";
    WriteText(src, std::string(300000, 'x'));
    const std::string folder = SHGetFontsFolderPath();

    for (const platform::CopyTemporary temporary : kTemporaries) {
        SCOPED_TRACE(KindName(temporary));
        // Root writes anywhere, so the write is made to fail with a file-size limit.
        bool bCopied = false;
        {
            // The limit applies to the whole process, so its object lives in this inner block
            // only. The result is carried out in bCopied and checked after the limit object is
            // gone.
            const FileSizeLimit limit(1000);
            bCopied = platform::CopyFile(src.c_str(), (folder + "a.ttf").c_str(), true, temporary);
        }

        EXPECT_FALSE(bCopied);
        EXPECT_TRUE(Listing(FontsDir()).empty()) << "no half-written file, no temporary";
    }
}

// A copy killed half-way, at a byte the kernel picks: the file-size limit
// kills the child with SIGXFSZ in the middle of a write.
TEST_F(InstallServices, CopyKilledHalfWayLeavesTheFolderAsItWas) {
    const fs::path src = WorkDir() / "big.ttf";
    // The source is 1,048,576 bytes and the child may write 300,001, so the copy cannot finish.
    // The odd limit falls inside a block, not on its edge.
    WriteText(src, std::string(1 << 20, 'x'));
    const std::string dst = SHGetFontsFolderPath() + "big.ttf";
    WriteText(FontsDir() / "old.ttf", "installed before");
    // Taken once for both rounds: the round with the unnamed temporary must leave the folder
    // exactly like this, or the next one starts from a changed folder.
    const auto before = Tree(FontsDir());

    for (const platform::CopyTemporary temporary : kTemporaries) {
        SCOPED_TRACE(KindName(temporary));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The default action of SIGXFSZ may dump core, and a core limit of zero keeps the
            // child from leaving such a file.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const rlimit half{300001, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &half);
            // If the signal were ignored, the write would fail with an error instead and the copy
            // could clean up after itself. The default action ends the child at once, so no
            // cleanup code runs.
            std::signal(SIGXFSZ, SIG_DFL);
            platform::CopyFile(src.c_str(), dst.c_str(), true, temporary);
            // Reached only when the copy was not killed; the parent then sees a normal exit and
            // fails its assertion. _exit skips the exit handlers and buffered output the child
            // inherited from the test program.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

        if (temporary == platform::CopyTemporary::Named) {
            // Where the file system has no unnamed files the remains have a
            // name, and a later install removes them once they are old.
            std::vector<std::string> left = Listing(FontsDir());
            ASSERT_EQ(left.size(), 2U);
            // The leftover comes first in the listing because "." sorts before the "o" of old.ttf.
            ASSERT_EQ(left[0].rfind(".qolt-copy-", 0), 0U) << left[0];
            platform::RemoveCopyLeftovers(SHGetFontsFolderPath().c_str());
            EXPECT_EQ(Listing(FontsDir()).size(), 2U) << "written a moment ago: kept";
            // The first cleanup had to keep the file because of its age alone. Moving its time
            // back by 120 seconds changes nothing else, so the second cleanup shows that age was
            // the reason.
            Age(FontsDir() / left[0], 120);
            platform::RemoveCopyLeftovers(SHGetFontsFolderPath().c_str());
        }
        // For the unnamed temporary this holds without any cleanup, as the kernel frees a file
        // that has no name when its last descriptor closes.
        EXPECT_EQ(Tree(FontsDir()), before);
    }
}

// Only files of our own name pattern, owner and kind that no copy holds.
TEST_F(InstallServices, LeftoversOfCopiesAloneAreRemoved) {
    const fs::path dir = SHGetFontsFolderPath();
    const fs::path elsewhere = WorkDir() / "target.ttf";
    WriteText(elsewhere, "not ours");
    // The pattern is the prefix followed by exactly six letters or digits. The kept names miss it
    // by one trait each: five characters, seven, a dash among six, no leading dot, or an added
    // extension.
    const std::vector<std::string> removed = {".qolt-copy-aB3xY9", ".qolt-copy-000000"};
    for (const std::string& name : removed)
        WriteText(dir / name, "remains of a copy");
    const char* const keptFiles[] = {
        ".qolt-copy-locked", // a running copy holds it
        ".qolt-copy-fresh1", // written to a moment ago
        ".qolt-copy-abc12",  // names of other patterns
        ".qolt-copy-abc1234",    ".qolt-copy-ab-12c", "qolt-copy-abc123",
        ".qolt-copy-abc123.ttf", "font.ttf",
    };
    for (const char* name : keptFiles)
        WriteText(dir / name, "kept");
    // "folder", "linked", "locked", "fresh1" and "other1" all have six characters and fit the
    // pattern, so only the kind, the lock, the age or the owner can save those entries.
    fs::create_directory(dir / ".qolt-copy-folder");
    fs::create_symlink(elsewhere, dir / ".qolt-copy-linked");
    // Giving a file to another user needs root, so the owner rule is exercised only when the tests
    // run as root.
    if (geteuid() == 0) {
        WriteText(dir / ".qolt-copy-other1", "another user's");
        ASSERT_EQ(chown((dir / ".qolt-copy-other1").c_str(), 65534, 65534), 0);
    }
    std::error_code ec;
    // This comes after all entries exist, so that age protects nothing but the fresh file. The
    // link is aged itself, not its target.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename() != ".qolt-copy-fresh1")
            Age(entry.path(), 3600);
    // A flock belongs to the open file, not to the process, so the cleanup's own open of this file
    // meets the lock although the same process holds it. Read access is enough to take an
    // exclusive one.
    const int held = open((dir / ".qolt-copy-locked").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    // Building the expectation from the real folder also catches a change to the contents or kind
    // of an entry that was kept.
    auto expected = Tree(dir);
    for (const std::string& name : removed)
        expected.erase(name);
    platform::RemoveCopyLeftovers(SHGetFontsFolderPath().c_str());
    EXPECT_EQ(Tree(dir), expected);
    EXPECT_EQ(ReadText(elsewhere), "not ours");

    // Closing the only descriptor releases the lock. The file is still an hour old, so nothing
    // protects it from the next cleanup.
    close(held);
    platform::RemoveCopyLeftovers(SHGetFontsFolderPath().c_str());
    EXPECT_FALSE(fs::exists(dir / ".qolt-copy-locked")) << "once no copy holds it";
}

TEST_F(InstallServices, CopyIntoAFolderThatIsAFileFailsQuietly) {
    const fs::path src = WorkDir() / "a.ttf";
    WriteText(src, "font");
    // This works because SetUp leaves the fonts folder out; calling SHGetFontsFolderPath first
    // would make it a folder and the write would fail.
    WriteText(FontsDir(), "not a folder");
    EXPECT_FALSE(CopyFileA(src.c_str(), (FontsDir() / "a.ttf").c_str(), true));
    EXPECT_EQ(ReadText(FontsDir()), "not a folder");
}

TEST_F(InstallServices, KeyValueIsALinkToTheAbsolutePath) {
    const fs::path font = WorkDir() / "a.ttf";
    WriteText(font, "font");
    // Nothing has made the fonts folder at this point, so opening the key and setting a value must
    // create all that the link needs.
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue("Family A", font.c_str()));
    const fs::path link = FontsDir() / "registered/Family A";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), font);

    // A relative path is made absolute against the working directory.
    const fs::path cwd = fs::current_path();
    // The working directory is shared by the whole process. It is put back before the ASSERT on
    // bSet, because a failing ASSERT leaves the test at once and would strand later tests in the
    // work folder.
    fs::current_path(WorkDir());
    const bool bSet = key->SetValue("Family B", "a.ttf");
    fs::current_path(cwd);
    ASSERT_TRUE(bSet);
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Family B"), font);
}

TEST_F(InstallServices, SettingAValueAgainReplacesItAndLeavesNoTemporary) {
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    // Neither target is created, so a value may point at a path with nothing behind it.
    ASSERT_TRUE(key->SetValue("Family", "/fonts/one.ttf"));
    ASSERT_TRUE(key->SetValue("Family", "/fonts/two.ttf"));
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered/Family"), "/fonts/two.ttf");
    EXPECT_EQ(Listing(FontsDir() / "registered"), std::vector<std::string>{"Family"});
}

TEST_F(InstallServices, HostileValueNamesStayInsideTheKey) {
    // A slash becomes %2F and a percent sign %25 wherever they stand, but a dot becomes %2E only
    // at the start. So "../../.bashrc" gives "%2E.%2F..%2F.bashrc". Escaping the percent sign
    // keeps "%41" apart from any name that is itself the result of escaping.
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
    // Listing gives its names in order, while the table is arranged by topic.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(FontsDir() / "registered"), expected);
    // Nothing landed anywhere else below the data folder or next to it.
    EXPECT_EQ(Listing(FontsDir()).size(), expected.size() + 1);
    EXPECT_FALSE(fs::exists(TestRoot() / "home/.local/.bashrc"));
    // Taken literally from registered/, "../../.bashrc" climbs past fonts and lands exactly here.
    // Likewise "a/b" would need a folder named "a".
    EXPECT_FALSE(fs::exists(DataHome() / ".bashrc"));
    EXPECT_FALSE(fs::exists(FontsDir() / "a"));
}

TEST_F(InstallServices, EmptyValueNameSetsNothing) {
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    // An empty name would leave the link without a name of its own in the folder, so it is refused
    // and the key stays empty.
    EXPECT_FALSE(key->SetValue("", "/fonts/x.ttf"));
    EXPECT_TRUE(Listing(FontsDir() / "registered").empty());
}

// Names past the file system's limit are shortened at a character boundary
// and keep a hash of the whole: each value still has a link of its own.
TEST_F(InstallServices, LongValueNamesGetShortenedLinksOfTheirOwn) {
    const std::string acute = "\xCC\x81"; // U+0301 COMBINING ACUTE ACCENT
    // A shortened name ends in an 18-byte tail, which leaves 237 of 255 bytes for the start. After
    // 236 letters an escape would fill bytes 237 to 239, so the cut falls back to 236; after 235
    // letters two of its three bytes would fit, and the cut falls back to 235. The pair ending in
    // 1 and 2 shares its first 400 bytes, so only the hash can tell those links apart.
    const struct {
        const char* label;
        std::string valueName;
    } cases[] = {
        {"256 bytes", std::string(256, 'n')},
        {"255 bytes, the longest kept whole", std::string(255, 'n')},
        {"10,000 letters", Repeat("\xD0\xB6", 10000)}, // U+0436, two bytes each
        {"a letter with 3,000 combining marks", "a" + Repeat(acute, 3000)},
        {"slashes that triple when encoded", Repeat("/", 100)},
        {"percent signs that triple when encoded", Repeat("%", 100)},
        {"an escape across the cut", std::string(236, 'p') + Repeat("/", 10)},
        {"an escape across the cut, later", std::string(235, 'p') + Repeat("/", 10)},
        {"four-byte characters", "xy" + Repeat("\xF0\x9F\x98\x80", 100)},
        {"same long start, other end 1", std::string(400, 's') + "1"},
        {"same long start, other end 2", std::string(400, 's') + "2"},
    };
    auto key = FontsKey::Open();
    ASSERT_TRUE(key);
    std::set<std::string> links;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // SIZE_MAX lifts the length limit, which gives the fully escaped name to compare the
        // shortened one with.
        const std::string whole = FontsKey::LinkName(c.valueName.c_str(), SIZE_MAX);
        const std::string link = FontsKey::LinkName(c.valueName.c_str());
        EXPECT_EQ(FontsKey::LinkName(c.valueName.c_str()), link) << "the same name, the same link";
        EXPECT_LE(link.size(), 255U);
        EXPECT_TRUE(IsValidUtf8(link));
        if (whole.size() <= 255) {
            EXPECT_EQ(link, whole);
        } else {
            // An escape is a percent sign and two hex digits, and a literal percent sign is
            // written %25, so "%~" cannot arise from a value's own text and marks the tail without
            // doubt.
            const std::size_t mark = link.rfind("%~");
            ASSERT_NE(mark, std::string::npos) << link;
            EXPECT_EQ(link.size() - mark, 18U) << "a 16-digit hash ends the name";
            EXPECT_EQ(whole.compare(0, mark, link, 0, mark), 0) << "a start of the whole name";
            const std::string start = link.substr(0, mark);
            // Only the last percent sign can belong to a cut escape. For 100 slashes the start is
            // 237 bytes, the last sign is at 234, and 234 + 3 = 237 just fits; a start of 236
            // bytes would fail.
            const std::size_t percent = start.rfind('%');
            EXPECT_TRUE(percent == std::string::npos || percent + 3 <= start.size())
                << "no escape cut in two: " << start;
            // A character takes at most four bytes, so at most three go unused. The four-byte case
            // reaches this bound: 2 + 58 * 4 = 234, and one more character would end at 238, past
            // 237.
            EXPECT_GE(mark, 255U - 18 - 3) << "the limit is used up to one character";
        }
        const fs::path font = WorkDir() / (std::string(c.label).substr(0, 40) + ".ttf");
        ASSERT_TRUE(key->SetValue(c.valueName.c_str(), font.c_str()));
        EXPECT_EQ(fs::read_symlink(FontsDir() / "registered" / link), font);
        // The set merges equal names, so its size matches the number of cases only when all links
        // differ.
        links.insert(link);
    }
    EXPECT_EQ(links.size(), std::size(cases)) << "two names, two links";
    EXPECT_EQ(Listing(FontsDir() / "registered").size(), links.size());

    // Setting a long value again replaces its own link and no other.
    ASSERT_TRUE(key->SetValue(cases[0].valueName.c_str(), "/fonts/again.ttf"));
    EXPECT_EQ(fs::read_symlink(FontsDir() / "registered" /
                               FontsKey::LinkName(cases[0].valueName.c_str())),
              "/fonts/again.ttf");
    EXPECT_EQ(Listing(FontsDir() / "registered").size(), links.size());
}

// An entry of the link's name that is not a link is the user's: it stays, and
// the value is not set. Nothing else below the test root moves either.
TEST_F(InstallServices, OnlyALinkOfTheSameNameIsReplaced) {
    const fs::path key = FontsDir() / "registered";
    fs::create_directories(key);
    WriteText(key / "passwd", "USER DATA");
    fs::create_directory(key / "folder");
    WriteText(key / "folder/inside", "kept");
    ASSERT_EQ(mkfifo((key / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/fonts/old.ttf", key / "link");
    fs::create_symlink(WorkDir() / "nowhere", key / "dangling");
    // Taken before the key is opened, so it also shows that opening a key that already exists adds
    // or changes nothing.
    auto expected = Tree(TestRoot());

    auto k = FontsKey::Open();
    ASSERT_TRUE(k);
    for (const char* name : {"passwd", "folder", "fifo"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(k->SetValue(name, "/fonts/new.ttf"));
    }
    EXPECT_EQ(Tree(TestRoot()), expected);

    // A link is replaced whether or not its target exists. Only these two entries are edited in
    // the expected tree, so any other change below the test root fails the comparison.
    EXPECT_TRUE(k->SetValue("link", "/fonts/new.ttf"));
    EXPECT_TRUE(k->SetValue("dangling", "/fonts/new.ttf"));
    expected["home/.local/share/fonts/registered/link"] = "-> /fonts/new.ttf";
    expected["home/.local/share/fonts/registered/dangling"] = "-> /fonts/new.ttf";
    EXPECT_EQ(Tree(TestRoot()), expected);
}

TEST_F(InstallServices, KeyThatCannotBeCreatedDoesNotOpen) {
    // A fonts folder path that is a regular file stops the key even for root.
    WriteText(FontsDir(), "not a folder");
    EXPECT_FALSE(FontsKey::Open());
    EXPECT_EQ(ReadText(FontsDir()), "not a folder");
}

// registered/ that is not a folder of its own: nothing is registered, as when
// the key cannot be opened, and nothing it points at changes.
TEST_F(InstallServices, KeyThatIsALinkOrAFileDoesNotOpen) {
    const fs::path key = FontsDir() / "registered";
    const fs::path other = WorkDir() / "other";
    const struct {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing; both paths are
        // handed in when a case runs.
        void (*make)(const fs::path& key, const fs::path& other);
    } cases[] = {
        {"a link to a folder",
         [](const fs::path& key, const fs::path& other) {
             fs::create_directory_symlink(other, key);
         }},
        {"a dangling link",
         [](const fs::path& key, const fs::path& other) {
             fs::create_directory_symlink(other / "none", key);
         }},
        {"a regular file",
         [](const fs::path& key, const fs::path&) { WriteText(key, "not a folder"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // When the key is a link, remove_all deletes the link and not what it points at, so the
        // other folder is cleared separately. Both steps are needed in each round, as the round
        // before leaves its own key behind.
        fs::remove_all(key);
        fs::remove_all(other);
        fs::create_directories(other);
        // The fonts folder must exist before make runs, since creating a link or a file does not
        // create its parent.
        fs::create_directories(FontsDir());
        WriteText(other / "passwd", "USER DATA");
        WriteText(other / "hosts", "USER DATA");
        c.make(key, other);
        // The snapshot follows make, so it holds the odd key itself: an Open that replaced the
        // link or file with a real folder would show up as a difference.
        const auto before = Tree(TestRoot());
        EXPECT_FALSE(FontsKey::Open());
        EXPECT_EQ(Tree(TestRoot()), before);
    }
}

TEST_F(InstallServices, KeyInAFolderWithoutWriteRightDoesNotOpen) {
    // Permission bits do not stop root, so the key would open and the check would mean nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes any folder; the regular-file case covers root";
    fs::create_directories(FontsDir() / "registered");
    // Reading and entering stay allowed, so the missing write right is the only thing that can
    // keep the key from opening.
    fs::permissions(FontsDir() / "registered", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(FontsKey::Open());
    // The check above is an EXPECT, so this line runs even when it fails and the folder is not
    // left read-only.
    fs::permissions(FontsDir() / "registered", fs::perms::owner_all);
}

} // namespace
