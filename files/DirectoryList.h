#pragma once

#include "base/TyList.h"

#include <string>

// One entry of a directory: its name as the file system spells it (any bytes)
// and an attribute byte in which kDirectory marks a directory.
struct DirEntry {
    static constexpr int kDirectory = 0x10;

    std::string name;
    int attributes = 0;

    bool isDirectory() const { return (attributes & kDirectory) != 0; }
    // Listing order: ".." first, then the other directories, then the files,
    // each group in byte order of the names.
    bool operator<(const DirEntry& other) const;
    bool operator==(const DirEntry& other) const = default;
};

// The entries of one directory that match a pattern. The path is kept with a
// trailing "/" after a scan; the pattern filters files (never directories).
class DirectoryList {
public:
    // The current directory, made absolute; pattern "*.*".
    DirectoryList();

    void setPath(const std::string& path) { path_ = path; }
    void setPattern(const std::string& pattern) { pattern_ = pattern; }
    const std::string& path() const { return path_; }
    const std::string& pattern() const { return pattern_; }
    TySortableList<DirEntry>& entries() { return entries_; }

    // Reads the directory again: every entry but "." (and ".." at "/"), files
    // only when they match the pattern, sorted. True when nothing was found;
    // a directory that is missing or cannot be read lists as empty.
    bool scan();

    // Whether a file name matches pattern: "", "*" and "*.*" match everything;
    // otherwise a shell pattern compared without regard to letter case, so
    // "*.gif" matches "a.GIF". Several patterns may be given, split by ";".
    static bool matches(const std::string& pattern, const std::string& name);
    // The parent of a directory path: "/home/ann/art/" and "/home/ann/art"
    // give "/home/ann/"; "/" stays "/". A relative path without a "/" gives "".
    static std::string parent(const std::string& path);
    // path, a "/" when path is not empty and does not end in one, then name.
    static std::string join(const std::string& path, const std::string& name);

private:
    TySortableList<DirEntry> entries_;
    std::string path_;
    std::string pattern_ = "*.*";
};
