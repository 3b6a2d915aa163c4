/*
 * Reads whole files into a growing byte buffer and writes files by replacing them. readPath opens
 * a path and hands the stream to readStream, which reads a regular file's remaining size in one
 * call, or reads other streams in doubling chunks, growing the buffer through
 * FileBytes::reserveMore. writePathReplacing follows symbolic links to the real target and writes
 * devices and pipes in place. Otherwise it writes a hidden temporary file beside the target, gives
 * it the old permissions and renames it over the target, removing it on failure. tempCounter is
 * shared by all calls and is atomic, so concurrent writers build different temporary names.
 */
#include "files/kit/KitFile.h"

#include "files/kit/KitMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace kit {

// Nothing is reallocated while the spare capacity already covers the request.
bool FileBytes::reserveMore(size_t more) {
    if (capacity_ - size_ >= more) return true;
    // Rejects requests that would take size_ + more past SIZE_MAX / 2, so neither the sum nor the
    // one-and-a-half growth overflows.
    if (more > SIZE_MAX / 2 - size_) return false;
    // Takes at least one and a half times the old capacity, so repeated small requests stay cheap;
    // e.g. capacity 64K full, more 128K gives max(192K, 96K) = 192K.
    const size_t capacity = std::max(size_ + more, capacity_ + capacity_ / 2);
    // Default-initialised: the bytes are about to be overwritten by the read.
    std::unique_ptr<uint8_t[]> data(newLarge(capacity));
    if (!data) return false;
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
    return true;
}

KitStatus readStream(std::FILE* file, FileBytes& bytes) {
    bytes.clear();
    if (!file) return KitStatus::failure("no file");
    // A regular file's size is what it really holds: read that much at once. Beyond it, grow
    // with the data actually read, never with a size taken on trust.
    struct stat st;
    long pos = std::ftell(file);
    // Only a regular file with bytes past the current position takes the single read; a failed
    // ftell, a pipe, or a position at or beyond the end falls through to chunked reading.
    if (pos >= 0 && fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > pos) {
        const size_t want = static_cast<size_t>(st.st_size - pos);
        if (!bytes.reserveMore(want)) return KitStatus::failure("out of memory");
        // A file that shrank meanwhile yields fewer bytes, and only those are counted.
        const size_t got = std::fread(bytes.end(), 1, want, file);
        bytes.grow(got);
        // The file as large as it was when the reading began.
        return std::ferror(file) ? KitStatus::failure("read error") : KitStatus::success();
    }
    size_t chunk = 64 * 1024;
    for (;;) {
        if (!bytes.reserveMore(chunk)) {
            bytes.clear();
            return KitStatus::failure("out of memory");
        }
        const size_t got = std::fread(bytes.end(), 1, chunk, file);
        bytes.grow(got);
        // A short read means end of file or an error; ferror below tells them apart.
        if (got < chunk) break;
        // Chunks go 64K, 128K, 256K and so on, doubling until they reach 16 MiB.
        if (chunk < (size_t(16) << 20)) chunk *= 2;
    }
    if (std::ferror(file)) return KitStatus::failure("read error");
    return KitStatus::success();
}

KitStatus readPath(const char* path, FileBytes& bytes) {
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return KitStatus::systemFailure("cannot open", errno);
    KitStatus status = readStream(file, bytes);
    // A failed close turns success into a read error but never hides an earlier failure.
    if (std::fclose(file) != 0 && status) status = KitStatus::failure("read error");
    return status;
}

namespace {

std::atomic<unsigned> tempCounter{0};

// The file that writing to path really changes: the target of a symbolic link.
fs::path resolveTarget(const fs::path& path) {
    std::error_code ec;
    fs::path target = path;
    // At most 16 links are followed, so a loop of links still ends; a relative link is resolved
    // against the link's own directory.
    for (int depth = 0; depth < 16 && fs::is_symlink(fs::symlink_status(target, ec)); ++depth) {
        fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

} // namespace

KitStatus writePathReplacing(const char* path, std::span<const uint8_t> bytes) {
    if (!path || !*path) return KitStatus::failure("no file name");
    std::error_code ec;
    fs::path target = resolveTarget(fs::path(path));
    fs::file_status status = fs::status(target, ec);
    bool exists = fs::exists(status);

    // Devices and pipes cannot be replaced: write them directly.
    if (exists && !fs::is_regular_file(status)) {
        std::FILE* file = std::fopen(target.c_str(), "wb");
        if (!file) return KitStatus::systemFailure("cannot create", errno);
        int error = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno;
        if (std::fclose(file) != 0 && error == 0) error = errno;
        return error == 0 ? KitStatus::success() : KitStatus::systemFailure("cannot write", error);
    }

    fs::path dir = target.parent_path();
    std::string base = target.filename().string();
    std::FILE* file = nullptr;
    fs::path temp;
    int error = 0;
    // Up to 100 names are tried; only EEXIST moves on to the next counter value, and any other
    // open error stops at once.
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temp = dir / ("." + base + ".kit" + std::to_string(tempCounter++) + ".tmp");
        file = std::fopen(temp.c_str(), "wbx"); // never reuses an existing file
        error = errno;
        if (!file && error != EEXIST) break;
    }
    if (!file) return KitStatus::systemFailure("cannot create", error);

    error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno;
    if (std::fflush(file) != 0 && error == 0) error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    KitStatus result = KitStatus::success();
    if (error != 0) {
        result = KitStatus::systemFailure("cannot write", error);
    } else {
        // The replaced file keeps the old permissions; a failure to copy them is not reported.
        if (exists) fs::permissions(temp, status.permissions(), fs::perm_options::replace, ec);
        fs::rename(temp, target, ec);
        if (ec) result = KitStatus::failure("cannot replace the file: " + ec.message());
    }
    // Any failure after the temporary was created removes it, so no stray file stays beside the
    // target.
    if (!result) fs::remove(temp, ec);
    return result;
}

} // namespace kit
