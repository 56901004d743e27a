#include "WidgetApp.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

QApplication* g_pApp = nullptr;

// The application lives from before the first test to after the last: one
// left to static destruction would outlive the toolkit's own globals.
class WidgetEnvironment : public testing::Environment {
public:
    void SetUp() override { WidgetApp(); }
    void TearDown() override {
        ProcessEvents();
        delete g_pApp;
        g_pApp = nullptr;
    }
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace

QApplication& WidgetApp() {
    static int argc = 1;
    static char name[] = "qolt_framework_windows_tests";
    static char* argv[] = {name, nullptr};
    if (g_pApp == nullptr)
        g_pApp = new QApplication(argc, argv);
    return *g_pApp;
}

void ProcessEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
