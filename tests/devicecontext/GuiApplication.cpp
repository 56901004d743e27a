// One application object for the whole run: the palette and the screen's
// logical DPI come from it.
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

class GuiApplication : public testing::Environment {
public:
    void SetUp() override { TestApp(); }
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new GuiApplication);

} // namespace
