// A document and its view offscreen, loaded the way a drop loads a set, and
// the checks every layout must pass however hostile its fonts are.
#pragma once

#include "app/CQoltApp.h"
#include "document/CQoltDoc.h"
#include "view/CQoltView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The real fonts the hostile files are made from, as far as installed, and
// always one of glyphfont's.
struct BaseFont {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
std::vector<BaseFont> BaseFonts();

class HostileViewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static CQoltApp& App();

    // A fresh set of these files, as a drop gives it: reset, each file added
    // and counted, then the views updated.
    void Load(const std::vector<std::string>& paths);
    // One paint of the client area at the current scroll position.
    void Paint();
    void ScrollTo(int x, int y);
    // Lays the set out and checks each block's rectangle, the scroll sizes
    // and that a point inside each block hits it.
    void CheckLayout();

    CQoltDoc* m_pDoc = nullptr;
    CQoltView* m_pView = nullptr;
};
