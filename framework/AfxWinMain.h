// The program's entry: the toolkit, then the application object's start-up,
// message loop and shut-down.
#pragma once

// Runs the one application object (AfxGetApp) and returns the exit code. The
// toolkit is given only the program's name: every argument is the program's
// own, however it looks.
int AfxWinMain(int argc, char** argv);

// The command line as the program was started (argument 0 is its name).
int AfxGetArgc();
char** AfxGetArgv();
// For start-ups run without AfxWinMain (tests).
void AfxSetCommandLine(int argc, char** argv);
