// qolt: previews the TrueType files named on its command line.
#include "CQoltApp.h"
#include "framework/AfxWinMain.h"

// The one application object.
CQoltApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
