#pragma once

// A scratch directory tree for the directory and file requester tests, and a
// way to run code without root's privileges (root reads and writes through
// any permission bits, so the permission cases need an ordinary user).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace filetree {

namespace fs = std::filesystem;

// A fresh directory, open to every user, removed with its contents afterwards.
class TempTree {
public:
    TempTree() {
        std::string pattern = (fs::temp_directory_path() / "tessil-tree-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) ADD_FAILURE() << "cannot create a scratch directory";
        root_ = buf.data();
        chmod(root_.c_str(), 0777);
    }
    ~TempTree() {
        // Make everything removable again first.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(
                 root_, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec)) chmod(it->path().c_str(), 0777);
        chmod(root_.c_str(), 0777);
        fs::remove_all(root_, ec);
    }
    // The root, without a trailing "/".
    const std::string& root() const { return root_; }
    std::string operator/(const std::string& name) const { return root_ + "/" + name; }

    void dir(const std::string& name, mode_t mode = 0777) const {
        fs::create_directories(*this / name);
        chmod((*this / name).c_str(), mode);
    }
    void file(const std::string& name, const std::string& bytes = "x") const {
        std::ofstream(*this / name, std::ios::binary) << bytes;
        chmod((*this / name).c_str(), 0666);
    }

private:
    std::string root_;
};

// Runs the scope as the user "nobody" when the tests run as root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : wasRoot_(geteuid() == 0) {
        if (wasRoot_ && seteuid(65534) != 0) ADD_FAILURE() << "cannot drop root's privileges";
    }
    ~AsOrdinaryUser() {
        if (wasRoot_ && seteuid(0) != 0) std::abort();
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool wasRoot_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace filetree
