/*
 * Runs the program at QOLT_INFO_PATH as a child process and compares its exit status and output
 * with text spelled out here. The tests write small fonts under the test root with WriteFont or
 * WriteBytes, pass their paths to RunQoltInfo and check the ProcessResult. One test reads fonts
 * installed on the system instead and checks only the shape of the lines. Runs share the same two
 * output files, so they must follow one another and not overlap. The expected statuses are 0 when
 * all files are valid, 1 when one is not, and 2 when no file is named.
 */
#include "tests/support/SfntWriter.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ProcessResult {
    int status = -1; // exit code, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs qolt-info with `args`; stdout and stderr go to files so neither pipe can fill up.
ProcessResult RunQoltInfo(const std::vector<std::string>& args) {
    const fs::path outPath = TestRoot() / "qolt-info.out";
    const fs::path errPath = TestRoot() / "qolt-info.err";
    std::vector<char*> argv;
    std::string program = QOLT_INFO_PATH;
    argv.push_back(program.data());
    // execv takes pointers to writable characters, so the arguments are copied. The vector must
    // not grow once the pointers are taken, since they point into its strings.
    std::vector<std::string> copies(args);
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    ProcessResult run;
    const pid_t pid = fork();
    // Redirecting in the child leaves the test program's own stdout and stderr alone.
    if (pid == 0) {
        std::FILE* out = std::freopen(outPath.c_str(), "w", stdout);
        std::FILE* err = std::freopen(errPath.c_str(), "w", stderr);
        // _exit skips the exit handlers and buffered output that the child inherited from the test
        // program. Status 127 marks a child that never became qolt-info.
        if (out == nullptr || err == nullptr)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // When the fork or the wait fails, the result keeps status -1 and empty output, so a test that
    // expects an exit status fails.
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // ReadFile throws when an output file is absent, which ends the test with an error rather than
    // with empty text.
    const auto bytes = [](const fs::path& p) {
        const sfnt::Bytes b = sfnt::ReadFile(p);
        return std::string(b.begin(), b.end());
    };
    run.out = bytes(outPath);
    run.err = bytes(errPath);
    return run;
}

// The font holds nothing but its 'name' table. A second call with the same name overwrites the
// file.
fs::path WriteFont(const std::string& name, const std::vector<sfnt::NameEntry>& records) {
    const fs::path dir = TestRoot() / "fonts";
    fs::create_directories(dir);
    fs::path path = dir / name;
    sfnt::WriteFile(path, sfnt::BuildSfnt({{"name", sfnt::BuildNameTable(records)}}));
    return path;
}

TEST(QoltInfoTest, PrintsOneLinePerFileInArgumentOrder) {
    const fs::path good =
        WriteFont("good.ttf", {sfnt::MsName(1, u"Family"), sfnt::MsName(2, u"Bold")});
    const fs::path missing = TestRoot() / "fonts" / "missing.ttf";

    const ProcessResult both = RunQoltInfo({good, missing});
    EXPECT_EQ(both.status, 1);
    // The list has eight places, indexed by name ID: 1 and 2 are filled here, 0 and 3 to 7 stay
    // empty. A missing file still gets its line, with no flavour and no names.
    EXPECT_EQ(both.out, "{\"path\":\"" + good.string() +
                            "\",\"title\":\"good.ttf\",\"valid\":true,\"flavour\":\"truetype\","
                            "\"names\":[\"\",\"Family\",\"Bold\",\"\",\"\",\"\",\"\",\"\"]}\n"
                            "{\"path\":\"" +
                            missing.string() +
                            "\",\"title\":\"missing.ttf\",\"valid\":false,\"names\":[]}\n");

    const ProcessResult twice = RunQoltInfo({good, good});
    EXPECT_EQ(twice.status, 0);
    // Takes the first line with its line break. Were there none, npos + 1 would wrap to 0 and
    // `line` would be empty, so any output at all would fail the comparison.
    const std::string line = twice.out.substr(0, twice.out.find('\n') + 1);
    EXPECT_EQ(twice.out, line + line);
}

// Many files are read in parallel; the lines still come in argument order,
// and one invalid file anywhere gives the status 1.
TEST(QoltInfoTest, ManyFilesKeepArgumentOrder) {
    std::vector<std::string> args;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        // Each name of its own length, so a misplaced line shows.
        const std::string family =
            "Family " + std::string(static_cast<std::size_t>(i % 37), 'x') + std::to_string(i);
        // The names are plain ASCII, so widening each char gives correct UTF-16.
        std::u16string utf16(family.begin(), family.end());
        const fs::path font =
            WriteFont("many" + std::to_string(i) + ".ttf", {sfnt::MsName(1, utf16)});
        args.push_back(font.string());
        expected += "{\"path\":\"" + font.string() + "\",\"title\":\"many" + std::to_string(i) +
                    ".ttf\",\"valid\":true,\"flavour\":\"truetype\",\"names\":[\"\",\"" + family +
                    "\",\"\",\"\",\"\",\"\",\"\",\"\"]}\n";
    }
    const ProcessResult all = RunQoltInfo(args);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, expected);

    // Only the status is checked this time: one bad file in the middle must not be lost among the
    // valid ones.
    args[777] = (TestRoot() / "fonts" / "missing.ttf").string();
    EXPECT_EQ(RunQoltInfo(args).status, 1);
}

// Takes finished bytes, so collections and files that are no font can be written too.
fs::path WriteBytes(const std::string& name, const sfnt::Bytes& bytes) {
    const fs::path dir = TestRoot() / "fonts";
    fs::create_directories(dir);
    fs::path path = dir / name;
    sfnt::WriteFile(path, bytes);
    return path;
}

// The path is known only at run time, so the test puts "path" and "title" in front of each line
// itself.
struct FlavourCase {
    const char* name;
    sfnt::Bytes bytes;
    // The fields after "title", one line per face.
    std::vector<std::string> lines;
};

// Every flavour of sfnt gives its names, one line per face; `valid` stays
// what the viewer reads, so the status is 1 as soon as one file is no plain
// TrueType.
TEST(QoltInfoTest, PrintsEveryFaceWithItsFlavour) {
    const auto font = [](const std::vector<sfnt::NameEntry>& records, std::uint32_t version) {
        return sfnt::BuildSfnt({{"name", sfnt::BuildNameTable(records)}}, version);
    };
    const sfnt::Bytes plain = font({sfnt::MsName(1, u"Plain")}, sfnt::kVersionTrueType);
    const sfnt::Bytes cff = font({sfnt::MsName(1, u"Cff Face")}, sfnt::kVersionCff);
    const sfnt::Bytes apple = font({sfnt::MacName(1, "Apple Face")}, sfnt::kVersionAppleTrue);
    // The end of a list whose places 0 and 1 are already written: six empty names, for IDs 2 to 7,
    // and the closing brackets.
    const std::string empties = ",\"\",\"\",\"\",\"\",\"\",\"\"]}";
    // In bad-offset.ttc two offsets are listed for one face. The header takes 12 + 2 * 4 = 20
    // bytes, so 20 is where that face lies, while 0x7FFFFFFF is past the end: face 1 keeps its
    // line but has no names. A collection without faces gives a single line with no "face" field,
    // and a text file has no flavour either.
    const std::vector<FlavourCase> cases = {
        {"plain.ttf",
         plain,
         {"\"valid\":true,\"flavour\":\"truetype\",\"names\":[\"\",\"Plain\"" + empties}},
        {"cff.otf",
         cff,
         {"\"valid\":false,\"flavour\":\"cff\",\"names\":[\"\",\"Cff Face\"" + empties}},
        {"apple.ttf",
         apple,
         {"\"valid\":false,\"flavour\":\"apple\",\"names\":[\"\",\"Apple Face\"" + empties}},
        {"two.ttc",
         sfnt::BuildCollection({plain, cff}),
         {"\"valid\":false,\"flavour\":\"collection\",\"face\":0,\"names\":[\"\",\"Plain\"" +
              empties,
          "\"valid\":false,\"flavour\":\"collection\",\"face\":1,\"names\":[\"\",\"Cff Face\"" +
              empties}},
        {"bad-offset.ttc",
         sfnt::BuildCollection({cff}, {20, 0x7FFFFFFF}),
         {"\"valid\":false,\"flavour\":\"collection\",\"face\":0,\"names\":[\"\",\"Cff Face\"" +
              empties,
          "\"valid\":false,\"flavour\":\"collection\",\"face\":1,\"names\":[]}"}},
        {"none.ttc",
         sfnt::BuildCollection({}),
         {"\"valid\":false,\"flavour\":\"collection\",\"names\":[]}"}},
        {"text.ttf", sfnt::AsBytes("not a font at all\n"), {"\"valid\":false,\"names\":[]}"}},
    };
    std::vector<std::string> args;
    std::string all;
    for (const FlavourCase& c : cases) {
        const fs::path path = WriteBytes(c.name, c.bytes);
        std::string expected;
        for (const std::string& line : c.lines)
            expected +=
                "{\"path\":\"" + path.string() + "\",\"title\":\"" + c.name + "\"," + line + "\n";
        const ProcessResult one = RunQoltInfo({path.string()});
        EXPECT_EQ(one.out, expected) << c.name;
        // The plain TrueType file is the only case expected to succeed.
        EXPECT_EQ(one.status, c.bytes == plain ? 0 : 1) << c.name;
        args.push_back(path.string());
        all += expected;
    }
    // The same files in one call must give the same lines, joined in order.
    const ProcessResult together = RunQoltInfo(args);
    EXPECT_EQ(together.out, all);
    EXPECT_EQ(together.status, 1);
}

// The fonts the set-up installs, and the CJK collections where they are
// installed: every face comes with its names.
TEST(QoltInfoTest, NamesEveryFaceOfTheInstalledFonts) {
    std::vector<std::string> args;
    std::size_t collections = 0;
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
          "/usr/share/fonts/truetype/freefont", "/usr/share/fonts/opentype/ipafont-gothic",
          "/usr/share/fonts/opentype/noto"}) {
        // A folder that is not installed sets `ec`, so its loop does not run and the other folders
        // still count.
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") {
                args.push_back(it->path().string());
                collections += ext == ".ttc" ? 1 : 0;
            }
        }
    }
    if (args.empty())
        GTEST_SKIP() << "none of the set-up's fonts is installed";
    const ProcessResult run = RunQoltInfo(args);
    std::size_t lines = 0;
    std::size_t faces = 0;
    for (std::size_t at = 0; at < run.out.size();) {
        const std::size_t end = run.out.find('\n', at);
        // Each line must end in a line break, the last one included; stopping here also keeps `end
        // + 1` from wrapping to 0 and looping forever.
        ASSERT_NE(end, std::string::npos);
        const std::string line = run.out.substr(at, end - at);
        EXPECT_NE(line.find("\"flavour\":\""), std::string::npos) << line;
        // The quote after the bracket tells a filled list from the empty `[]` of a file that could
        // not be read.
        EXPECT_NE(line.find("\"names\":[\""), std::string::npos) << line;
        faces += line.find("\"face\":") != std::string::npos ? 1 : 0;
        ++lines;
        at = end + 1;
    }
    // A plain file gives one line and a collection one for each face. Ten files, two of them
    // collections with 3 and 4 faces, give 10 - 2 + 7 = 15 lines. The status is not checked, since
    // .otf and .ttc files may count as not valid.
    EXPECT_EQ(lines, args.size() - collections + faces);
    EXPECT_GE(faces, collections);
}

TEST(QoltInfoTest, EscapesStringsAndReplacesBadUtf8) {
    // Macintosh strings are stored as read, so they can carry any byte.
    const fs::path font =
        WriteFont("escapes.ttf",
                  {sfnt::MacName(0, "q\"b\\s/\x01\x1f\t\n\x7f"), sfnt::MacName(1, "caf\xc3\xa9"),
                   sfnt::MacName(2, "a\xe9z"),                // a lone Latin-1 byte
                   sfnt::MacName(3, "\xe2\x82z\xc0\xaf"),     // cut sequence, overlong form
                   sfnt::MacName(4, "\xed\xa0\x80!\xf4\x90"), // surrogate, past U+10FFFF
                   sfnt::MacName(5, "end\xf0\x9f\x98")});     // cut at the end of the string
    const ProcessResult run = RunQoltInfo({font});
    // Bad bytes in a name do not make the font invalid.
    EXPECT_EQ(run.status, 0);
    // U+FFFD, the replacement character, in UTF-8.
    const std::string fffd = "\xef\xbf\xbd";
    const std::string names = "\"names\":[\"q\\\"b\\\\s/\\u0001\\u001f\\u0009\\u000a\x7f\","
                              "\"caf\xc3\xa9\",\"a" +
                              fffd + "z\",\"" + fffd + "z" + fffd + fffd + "\",\"" + fffd + fffd +
                              fffd + "!" + fffd + fffd + "\",\"end" + fffd + "\",\"\",\"\"]}\n";
    // Only the end of the line is compared, as the path before it varies. Without this check a
    // shorter output would make the subtraction below wrap.
    ASSERT_GE(run.out.size(), names.size());
    EXPECT_EQ(run.out.substr(run.out.size() - names.size()), names);
}

TEST(QoltInfoTest, ExitStatusAndUsage) {
    // Called without files, the usage goes to stderr and stdout stays empty; when asked for with
    // --help or -h it goes to stdout.
    const ProcessResult none = RunQoltInfo({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "usage: qolt-info FILE...\n");

    for (const char* help : {"--help", "-h"}) {
        const ProcessResult run = RunQoltInfo({help});
        EXPECT_EQ(run.status, 0) << help;
        // rfind with position 0 tests for a prefix, so more help text may follow the usage line.
        EXPECT_EQ(run.out.rfind("usage: qolt-info FILE...\n", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "") << help;
    }
    // Among other names it is a file name like any other.
    const ProcessResult named = RunQoltInfo({"./--help"});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out,
              "{\"path\":\"./--help\",\"title\":\"--help\",\"valid\":false,\"names\":[]}\n");

    // Created here because the test may run alone, before another one has made the folder. A
    // directory is reported just like a missing file.
    const fs::path dir = TestRoot() / "fonts";
    fs::create_directories(dir);
    const ProcessResult folder = RunQoltInfo({dir.string()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.out, "{\"path\":\"" + dir.string() +
                              "\",\"title\":\"fonts\",\"valid\":false,\"names\":[]}\n");
}

} // namespace
