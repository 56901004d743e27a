// The signals that end a run from outside: SIGTERM (the end of a logon),
// SIGHUP (the terminal that started the program closed) and SIGINT (Ctrl+C in
// it). Each ends the program as the end of a session that allows no
// interaction: no question shows, every one is answered No.
#pragma once

// Catches the three signals from here on, but for one that was ignored when
// the program started, which stays ignored. The handler only writes a byte into
// a pipe; the first byte read in the event loop refuses every later question
// and makes every running event loop return. Needs the toolkit's
// application object; a second call does nothing.
void AfxCatchEndSignals();

// Whether one of the three has arrived (true from inside the handler on).
bool AfxEndSignalArrived();
