#pragma once

#include <cstdio>
#include <string>

// Writes a file so that a failed save never destroys the file it was meant to
// replace: the data go to a temporary file in the target's directory, which is
// renamed over the target only after everything was written and closed.
// Targets that are not regular files (devices, pipes) are written directly.
class AtomicFile {
public:
    explicit AtomicFile(const char* path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The stream to write to; null when the file could not be created.
    FILE* stream() const { return stream_; }

    // Closes the stream and puts the file in place. False when writing,
    // closing or renaming failed; the target is then unchanged.
    bool commit();

    // Notes errno as the cause of a failed write; call right after the write.
    void noteError();
    // Why the file could not be written: "cannot write: No space left on device".
    std::string failure() const;

private:
    void discard();

    int error_ = 0;          // errno of the first failure
    const char* failedStep_ = "cannot write";
    std::string target_;
    std::string temp_; // empty when writing directly
    FILE* stream_ = nullptr;
};
