#include "platform/ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace platform {

static std::string directoryPart(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

std::string executableDirectory(const char* argv0) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        return directoryPart(buf);
    }
    return directoryPart(argv0 ? argv0 : "");
}

} // namespace platform
