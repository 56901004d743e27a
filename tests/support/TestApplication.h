// The one QApplication of the test program, made on first use.
#pragma once

class QApplication;

QApplication& TestApp();
// Lets queued work (layout, deferred deletes) happen.
void ProcessEvents();
