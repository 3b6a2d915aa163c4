#pragma once

#include <string>

namespace platform {

// Directory of the running executable, ending in "/". Falls back to the
// directory part of argv0 when /proc/self/exe cannot be read.
std::string executableDirectory(const char* argv0);

} // namespace platform
