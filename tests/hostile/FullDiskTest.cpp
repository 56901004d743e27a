// Installing onto a full disk: the fonts folder is a small tmpfs of the
// test's own (only when the tests run as root; skipped otherwise). A file that
// does not fit leaves nothing behind, no temporary file stays, the one
// question is asked once and the commit still ends.
#include "HostileFixture.h"

#include "framework/AfxMessageBox.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FullDiskTest : public HostileViewTest {
protected:
    void SetUp() override {
        HostileViewTest::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "a tmpfs of the test's own needs root; not run as root";
        fs::create_directories(FontsDir());
        if (mount("tmpfs", FontsDir().c_str(), "tmpfs", 0, "size=128k,nr_inodes=64") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs on the fonts folder here";
        m_bMounted = true;
    }
    void TearDown() override {
        HostileViewTest::TearDown();
        if (m_bMounted)
            umount(FontsDir().c_str());
    }

    // Fills the fonts folder's filesystem up to its last bytes.
    static void FillUp() {
        std::ofstream filler(FontsDir() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }

    bool m_bMounted = false;
};

TEST_F(FullDiskTest, WhatDoesNotFitLeavesNothingBehindInEitherForm) {
    const fs::path dir = WorkDir() / "full-disk";
    fs::create_directories(dir);
    // One file that fits the folder and one of 200 kB that does not.
    const fs::path small = dir / "small.ttf";
    sfnt::WriteFile(small, BaseFonts().back().bytes);
    const fs::path large = dir / "large.ttf";
    sfnt::Bytes bytes = BaseFonts().back().bytes;
    bytes.resize(200 * 1024, 0);
    sfnt::WriteFile(large, bytes);

    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copied" : "registered in place");
        App().m_nMiscellaneous = copy ? MISC_COPY_TO_FONT_FOLDER : 0;
        if (!copy)
            FillUp();
        Load({large.string(), small.string()});
        std::fill(m_pDoc->m_aInstall.begin(), m_pDoc->m_aInstall.end(), BYTE{1});
        int nQuestions = 0;
        AfxSetMessageBoxHandler([&](const char*, UINT) {
            ++nQuestions;
            return IDYES;
        });
        m_pDoc->ResetFonts(0);
        AfxSetMessageBoxHandler(nullptr);
        EXPECT_EQ(nQuestions, 1);
        EXPECT_EQ(m_pDoc->m_nFonts, 0);
        for (const std::string& name : Listing(FontsDir())) {
            const fs::path path = FontsDir() / name;
            if (name == "filler" || fs::is_directory(path))
                continue;
            if (fs::is_symlink(path)) {
                // A registration is whole: it names one of the files.
                const fs::path target = fs::read_symlink(path);
                EXPECT_TRUE(target == small || target == large) << name << " -> " << target;
            } else {
                // Only the file that fits, and whole.
                EXPECT_EQ(name, "small.ttf");
                EXPECT_EQ(ReadText(path), ReadText(small));
            }
        }
        if (copy) {
            EXPECT_TRUE(fs::exists(FontsDir() / "small.ttf"));
        }
    }
}

} // namespace
