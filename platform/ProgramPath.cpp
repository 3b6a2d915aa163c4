/*
 * Finds the program's own directory and the directory of its shipped files. Directories are
 * returned with a trailing slash so callers can append names directly.
 */
#include "platform/ProgramPath.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

static std::string directoryPart(const std::string& path) {
    auto slash = path.rfind('/');
    // A bare program name with no slash counts as the current directory.
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

std::string executableDirectory(const char* argv0) {
    char buf[PATH_MAX];
    // readlink does not add a terminator, so one byte of buf is kept free for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        return directoryPart(buf);
    }
    return directoryPart(argv0 ? argv0 : "");
}

std::string assetDirectory(const std::string& programDir) {
    const std::string candidates[] = {
        programDir + "assets/",
        programDir + "../share/tessil/",
#ifdef TESSIL_SOURCE_ASSETS
        TESSIL_SOURCE_ASSETS,
#endif
    };
    for (const std::string& dir : candidates) {
        struct stat st;
        // A candidate counts only when it has a fonts subdirectory, and the first one found in
        // list order wins.
        if (stat((dir + "fonts").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
    }
    return "";
}

} // namespace platform
