// One application object for the whole run: the palette and the screen's
// logical DPI come from it.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class GuiApplication : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "qolt_devicecontext_tests";
        static char* argv[] = {name, nullptr};
        m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete m_app; }

private:
    QGuiApplication* m_app = nullptr;
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new GuiApplication);

} // namespace
