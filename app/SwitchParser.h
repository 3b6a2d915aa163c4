#pragma once

// Command-line switch parser: switches start with switchCharacter ('/'),
// may be bundled (/hn) and may take an argument (/fpic.iff or /f pic.iff).
// State is process-wide, as the start-up uses one parser over argv.
extern int switchIndex;             // next argument to examine
extern const char* switchArgument;  // argument of the switch just returned, or null
extern bool switchErrors;           // report bad switches on stderr
extern char switchCharacter;        // 0 means '/'

// Returns the next switch letter, '?' for a bad switch, or -1 when the switches end.
// The switches also end at an argument that names an existing file or directory (left for
// the caller) and after "--" (skipped); "-h" and "--help" are the letter 'h'.
// In the option string a letter followed by ':' takes an argument.
int nextSwitch(int argc, char* const* argv, const char* options);

// Puts the parser back in its initial state (for running it more than once).
void resetSwitches();
