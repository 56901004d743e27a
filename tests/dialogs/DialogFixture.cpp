/*
 * Prepares what the dialog tests share before the first of them runs: a font of known metrics, the
 * application object and a CQoltApp. A gtest environment, registered during static initialization,
 * builds them in SetUp and deletes the CQoltApp in TearDown. App() hands out that object, so it
 * may be called only between the two.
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

class DialogEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The dialog font, the interface face's stand-in in fontconfig's
        // world: 12 px em of 1200 units: 600 units advance 6 px; 1300 + 300
        // make 16 px.
        glyphfont::GlyphFontDesc dialog;
        dialog.family = kInterfaceStandIn;
        dialog.unitsPerEm = 1200;
        dialog.ascender = 1300;
        dialog.descender = -300;
        dialog.advances = glyphfont::PrintableAscii(600);
        UseFallbackFontWorld({{"dialog.ttf", glyphfont::MakeGlyphFont(dialog)}});
        TestApp();
        m_pApp = new CQoltApp;
    }
    void TearDown() override { delete m_pApp; }

    CQoltApp* m_pApp = nullptr;
};

// gtest owns the environment and deletes it; this pointer only lets App() reach it.
DialogEnvironment* const g_pEnvironment =
    static_cast<DialogEnvironment*>(testing::AddGlobalTestEnvironment(new DialogEnvironment));

} // namespace

CQoltApp& App() {
    return *g_pEnvironment->m_pApp;
}
