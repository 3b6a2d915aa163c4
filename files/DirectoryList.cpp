/*
 * Lists one directory. scan reads it with opendir and readdir, decides for each entry whether it
 * is a directory, keeps files only when matches accepts them against pattern_, then sorts with
 * DirEntry::operator<. scan also gives path_ its trailing "/"; parent and join are string helpers
 * that accept a path either way.
 */
#include "files/DirectoryList.h"

#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

bool DirEntry::operator<(const DirEntry& other) const {
    // Directories sort before files, and within the directories ".." comes first.
    if (isDirectory() != other.isDirectory()) return isDirectory();
    const bool up = name == "..", otherUp = other.name == "..";
    if (up != otherUp) return up;
    return std::strcmp(name.c_str(), other.name.c_str()) < 0;
}

DirectoryList::DirectoryList() {
    // getcwd fails when the path needs more than 4096 bytes; the list then starts at "/".
    std::string cwd(4096, '\0');
    if (getcwd(cwd.data(), cwd.size())) {
        cwd.resize(std::strlen(cwd.c_str()));
        path_ = cwd;
    } else {
        path_ = "/";
    }
}

bool DirectoryList::matches(const std::string& pattern, const std::string& name) {
    size_t start = 0;
    bool any = false;
    // The test is <= so the part after the last ";" is visited too: "*.gif; *.png" yields "*.gif"
    // and "*.png".
    while (start <= pattern.size()) {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos) end = pattern.size();
        std::string part = pattern.substr(start, end - start);
        // Spaces around the parts are the user's typing, not part of names.
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (!part.empty()) {
            any = true;
            if (part == "*" || part == "*.*") return true;
            if (fnmatch(part.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        }
        start = end + 1;
    }
    // Only blank parts, as in "" or " ; ", mean no filter.
    return !any;
}

std::string DirectoryList::parent(const std::string& path) {
    if (path.empty()) return path;
    size_t k = path.size();
    // For "/home/ann/art/" k drops the last "/", rfind finds the one before "art" and the result
    // is "/home/ann/"; "/" keeps k = 1 and gives "/".
    if (k >= 2 && path[k - 1] == '/') --k; // the trailing "/" of a directory
    size_t b = path.rfind('/', k - 1);
    if (b == std::string::npos) return "";
    return path.substr(0, b + 1);
}

std::string DirectoryList::join(const std::string& path, const std::string& name) {
    if (path.empty() || path.back() == '/') return path + name;
    return path + "/" + name;
}

bool DirectoryList::scan() {
    entries_.clear();
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path_.empty() ? "." : path_.c_str()), closedir);
    // An unreadable directory leaves entries_ empty and reports it like an empty one.
    if (!dir) return true;
    const int fd = dirfd(dir.get());
    while (const dirent* d = readdir(dir.get())) {
        const char* name = d->d_name;
        if (std::strcmp(name, ".") == 0) continue;
        if (std::strcmp(name, "..") == 0 && path_ == "/") continue;
        bool directory = d->d_type == DT_DIR;
        // DT_UNKNOWN comes from file systems that do not fill d_type, so such entries are also
        // looked up relative to the open directory.
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            // Links count as what they point at, so a linked directory can be entered.
            struct stat info;
            directory = fstatat(fd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (!directory && !matches(pattern_, name)) continue;
        entries_.append(DirEntry{name, directory ? DirEntry::kDirectory : 0});
    }
    if (entries_.isEmpty()) return true;
    entries_.sort();
    return false;
}
