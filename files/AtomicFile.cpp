/*
 * Saves a file through a temporary file in the same directory that commit renames over the target,
 * so a failed save leaves the old contents in place. The constructor resolves a symbolic link and
 * opens either the target itself, for non-regular files, or a new temporary file. Commit flushes,
 * closes and renames; discard, also run by the destructor, closes the stream and deletes any
 * leftover temporary file. Every failure stores a step text and the first errno for failure() to
 * report.
 */
#include "files/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Example: "a" gives ".", "/a" gives "/", "d/a" gives "d"; the temporary file goes there so that
// the rename stays within one file system.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Saving through a symbolic link replaces the file it points to, not the link.
std::string resolveLink(const char* path) {
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        // When realpath fails, the link's own path is kept and the save replaces the link.
        if (char* real = realpath(path, nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

} // namespace

AtomicFile::AtomicFile(const char* path) {
    if (!path || !*path) {
        failedStep_ = "no file name";
        return;
    }
    target_ = resolveLink(path);

    struct stat st;
    bool exists = stat(target_.c_str(), &st) == 0;
    // temp_ stays empty on this path, so commit only flushes and closes.
    if (exists && !S_ISREG(st.st_mode)) {
        stream_ = std::fopen(target_.c_str(), "wb");
        if (!stream_) {
            failedStep_ = "cannot create";
            error_ = errno;
        }
        return;
    }

    // The counter is shared by all saves in the process; together with the process id it gives a
    // new name on each attempt, and O_EXCL skips names that are already taken.
    static unsigned counter = 0;
    std::string dir = directoryOf(target_);
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string name = dir + "/.tessil-save-" + std::to_string(getpid()) + "-" +
                           std::to_string(counter++) + ".tmp";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            failedStep_ = "cannot create";
            error_ = errno;
            return;
        }
        // The replacement keeps the permissions of the file it replaces.
        if (exists) (void)fchmod(fd, st.st_mode & 07777);
        stream_ = fdopen(fd, "wb");
        if (!stream_) {
            failedStep_ = "cannot create";
            error_ = errno;
            // fdopen failed, so the descriptor is still ours to close.
            close(fd);
            unlink(name.c_str());
            return;
        }
        temp_ = name;
        return;
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool AtomicFile::commit() {
    if (!stream_) return false;
    // Flushing first surfaces buffered write errors before anything is renamed.
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    if (!ok) noteError();
    // A close error counts only when nothing failed before, so error_ keeps the first cause.
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        noteError();
    }
    stream_ = nullptr;
    if (temp_.empty()) return ok;
    if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
        temp_.clear();
        return true;
    }
    // Only a rename failure changes the step; write and close failures keep "cannot write".
    if (ok) {
        failedStep_ = "cannot replace the file";
        error_ = errno;
    }
    discard();
    return false;
}

void AtomicFile::noteError() {
    // Later errors never overwrite the first one.
    if (error_ == 0) error_ = errno;
}

std::string AtomicFile::failure() const {
    if (error_ == 0) return failedStep_;
    return std::string(failedStep_) + ": " + std::strerror(error_);
}
