#pragma once

#include <string>

// File names are bytes (UTF-8 as a rule); the GUI font and the keyboard work
// in code page 850. These convert between the two.

// The name as the GUI shows it: each UTF-8 character as its code page 850
// byte; a character the code page lacks, and any byte that is not valid
// UTF-8, shows as kStandIn.
std::string displayName(const std::string& name);
// Typed text (code page 850) as a file name in UTF-8.
std::string fileSystemName(const std::string& text);
// Whether displayName(name) shows name faithfully (fileSystemName gives it back).
bool displaysFaithfully(const std::string& name);

constexpr char kStandIn = '?';
