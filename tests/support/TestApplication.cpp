#include "TestApplication.h"

#include <QApplication>
#include <QEvent>

QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "qolt_tests";
    static char* argv[] = {name, nullptr};
    // Made on first use, so a test program can set up its font world first;
    // never destroyed: tearing the toolkit down among the exit handlers crashes.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

void ProcessEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
