/*
 * Sets up what the dialog tests share: a controlled font world, the Qt application, one CQoltApp
 * and a generated dialog font registered under the dialog face name. An environment registered
 * during static initialisation does this before the first test and undoes the font and the
 * application object after the last. App() reads its pointer, so it may be called only between
 * SetUp and TearDown.
 */
#include "DialogFixture.h"

#include "platform/FontTable.h"
#include "tests/support/FallbackFontWorld.h"
#include "tests/support/GlyphFont.h"
#include "tests/support/SfntWriter.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char szDialogFace[] = "ＭＳ Ｐゴシック";

class DialogEnvironment : public testing::Environment {
public:
    void SetUp() override {
        UseFallbackFontWorld();
        TestApp();
        m_pApp = new CQoltApp;

        // 12 px em of 1200 units: 600 units advance 6 px; 1300 + 300 make 16 px.
        glyphfont::GlyphFontDesc dialog;
        dialog.family = szDialogFace;
        dialog.unitsPerEm = 1200;
        dialog.ascender = 1300;
        dialog.descender = -300;
        dialog.advances = glyphfont::PrintableAscii(600);
        fs::create_directories(TestRoot() / "fonts");
        m_strPath = (TestRoot() / "fonts" / "dialog.ttf").string();
        sfnt::WriteFile(m_strPath, glyphfont::MakeGlyphFont(dialog));
        AddFontResourceA(m_strPath.c_str(), szDialogFace);
    }
    void TearDown() override {
        RemoveFontResourceA(m_strPath.c_str());
        delete m_pApp;
    }

    CQoltApp* m_pApp = nullptr;

private:
    std::string m_strPath;
};

// GoogleTest owns the environment and deletes it; this pointer only gives App() access.
DialogEnvironment* const g_pEnvironment =
    static_cast<DialogEnvironment*>(testing::AddGlobalTestEnvironment(new DialogEnvironment));

} // namespace

CQoltApp& App() {
    return *g_pEnvironment->m_pApp;
}
