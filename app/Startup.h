#pragma once

#include <string>

// The program's directory (ends in "/"), computed at start-up.
const char* programDirectory();
void setProgramDirectory(const std::string& dir);

// The whole program: banner, preferences, switches, picture, application.
// Returns the exit status; some paths end the program directly (usage: 255,
// unknown picture type: 1).
int tessilMain(int argc, char** argv);
