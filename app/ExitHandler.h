#pragma once

// Set when the application ends its run normally; the exit handler then stays quiet.
extern bool exitedNormally;
// A message the exit handler shows after an abnormal end (may be empty).
extern char exitMessage[256];
// Closes the screen if one is open; set by whoever opens it.
extern void (*closeScreenAtExit)();

// Runs at program exit (registered with atexit): closes a screen that is still
// open and, unless the run ended normally, prints the exit-handler line.
void exitHandler();
