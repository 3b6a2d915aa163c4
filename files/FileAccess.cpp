/*
 * Wraps fopen: a null or empty name, or no mode, fails with ENOENT, and a directory that fopen
 * opened is closed again and reported as EISDIR; openForReading turns errno into a message.
 */
#include "files/FileAccess.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

FILE* openFile(const char* name, const char* mode) {
    if (!name || !*name || !mode) {
        errno = ENOENT;
        return nullptr;
    }
    FILE* file = std::fopen(name, mode);
    if (!file) return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

FILE* openForReading(const char* name, std::string& why) {
    FILE* file = openFile(name, "rb");
    if (!file) why = std::string("cannot open: ") + std::strerror(errno);
    return file;
}
