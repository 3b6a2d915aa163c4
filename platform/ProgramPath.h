#pragma once

#include <string>

namespace platform {

// Directory of the running executable, ending in "/". Falls back to the
// directory part of argv0 when /proc/self/exe cannot be read.
std::string executableDirectory(const char* argv0);

// The directory of the files shipped with the program (fonts/ and so on),
// ending in "/": programDir's "assets/" when the program was unpacked with
// them, the install prefix's "share/tessil/" when it was installed (programDir
// is then the prefix's bin/), else the source tree's assets/ for a program run
// from its build tree. Empty when none of them exists.
std::string assetDirectory(const std::string& programDir);

} // namespace platform
