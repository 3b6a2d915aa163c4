#pragma once

#include <cstdio>
#include <string>

// Opens a file for every reader and writer of the program: the C library's
// open with a stdio mode ("rb", "wb", "r+" ...). Gives null when the file
// cannot be opened, and also for a directory opened for reading, which the
// C library would accept and then fail on the first read. On failure errno
// says why (EISDIR for a directory).
FILE* openFile(const char* name, const char* mode);

// Opens name for reading ("rb"); on failure why becomes "cannot open: " and the reason.
FILE* openForReading(const char* name, std::string& why);
