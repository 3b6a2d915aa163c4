// Directory listings, volumes, file-name text and file access.

#include "../FileTree.h"
#include "files/DirectoryList.h"
#include "files/FileAccess.h"
#include "files/FileNameText.h"
#include "files/VolumeList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using filetree::TempTree;

// Collects entry names in listing order, with a trailing slash on directories, so one vector shows
// both each name and its kind.
std::vector<std::string> names(DirectoryList& list) {
    std::vector<std::string> out;
    for (TyIterator<DirEntry> it(list.entries()); it; ++it)
        out.push_back((*it).name + ((*it).isDirectory() ? "/" : ""));
    return out;
}

// The tree of the requester tests: two directories, files in both cases and
// extensions, names beyond ASCII, and a directory nobody may read.
class DirectoryTest : public ::testing::Test {
protected:
    // "locked" is the directory nobody may read. The file names mix capital and small first
    // letters and names beyond ASCII, so byte order differs from alphabetical order.
    void SetUp() override {
        tree.dir("Zeta");
        tree.dir("alpha");
        tree.dir("locked", 0);
        for (const char* f : {"B", "a", "x.GIF", "y.pcx", "Grüße.gif", "雪.gif"}) tree.file(f);
    }
    // Scans the tree root with one pattern. It also checks that scan() leaves the path ending in a
    // slash.
    std::vector<std::string> list(const std::string& pattern) {
        DirectoryList d;
        d.setPath(tree.root());
        d.setPattern(pattern);
        d.scan();
        EXPECT_EQ(d.path(), tree.root() + "/");
        return names(d);
    }
    TempTree tree;
};

// "../" comes first, then directories, then files by byte value. "B" (0x42) precedes "Grüße.gif"
// (0x47), which precedes "a" (0x61). "雪.gif" is last because its first byte lies beyond ASCII.
TEST_F(DirectoryTest, ListsParentAndDirectoriesFirstThenFilesInByteOrder) {
    EXPECT_EQ(list("*.*"),
              (std::vector<std::string>{"../", "Zeta/", "alpha/", "locked/", "B", "Grüße.gif", "a",
                                        "x.GIF", "y.pcx", "雪.gif"}));
}

// "*", "" and "*.*" each match every file. Extensions match whatever their case, and "; "
// separates several patterns. Directories and "../" appear under any pattern, so "*.tga" leaves
// only them.
TEST_F(DirectoryTest, PatternFiltersFilesWithoutCaseButNeverDirectories) {
    const std::vector<std::string> dirs = {"../", "Zeta/", "alpha/", "locked/"};
    // Puts the directory entries in front, since every listing keeps them.
    auto with = [&](std::vector<std::string> files) {
        std::vector<std::string> all = dirs;
        all.insert(all.end(), files.begin(), files.end());
        return all;
    };
    const std::vector<std::string> every = list("*.*");
    EXPECT_EQ(list("*"), every);
    EXPECT_EQ(list(""), every);
    EXPECT_EQ(list("*.gif"), with({"Grüße.gif", "x.GIF", "雪.gif"}));
    EXPECT_EQ(list("*.PCX"), with({"y.pcx"}));
    EXPECT_EQ(list("*.pcx; *.gif"), with({"Grüße.gif", "x.GIF", "y.pcx", "雪.gif"}));
    EXPECT_EQ(list("*.tga"), dirs);
}

TEST_F(DirectoryTest, MissingOrUnreadableDirectoryListsEmpty) {
    // Root can read a directory that others may not, so the scan of "locked" must run as an
    // ordinary user.
    filetree::AsOrdinaryUser user;
    DirectoryList d;
    d.setPath(tree / "locked");
    // scan() reports success even when nothing can be read, leaving an empty listing. A missing
    // path is still given its trailing slash.
    EXPECT_TRUE(d.scan());
    EXPECT_EQ(d.entries().size(), 0);
    d.setPath(tree / "no such place");
    EXPECT_TRUE(d.scan());
    EXPECT_EQ(d.path(), tree / "no such place/");
}

// The root listing has no ".." entry, and parent() of "/" stays "/". parent() accepts a path with
// or without a trailing slash and returns one with it. join() adds no second slash after "/".
TEST(DirectoryPaths, RootHasNoParentEntryAndParentNeverClimbsAboveIt) {
    DirectoryList d;
    d.setPath("/");
    d.scan();
    for (TyIterator<DirEntry> it(d.entries()); it; ++it) EXPECT_NE((*it).name, "..");
    EXPECT_EQ(DirectoryList::parent("/"), "/");
    EXPECT_EQ(DirectoryList::parent("/home/"), "/");
    EXPECT_EQ(DirectoryList::parent("/home/ann/art/"), "/home/ann/");
    EXPECT_EQ(DirectoryList::parent("/home/ann/art"), "/home/ann/");
    EXPECT_EQ(DirectoryList::join("/home", "pics"), "/home/pics");
    EXPECT_EQ(DirectoryList::join("/", "pics"), "/pics");
}

TEST(DirectoryPaths, StartsInTheCurrentDirectory) {
    DirectoryList d;
    // Before any scan the path is exactly the current directory, without the slash that scan()
    // appends.
    EXPECT_EQ(d.path(), std::filesystem::current_path().string());
    EXPECT_EQ(d.pattern(), "*.*");
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // Remembers any previous value before changing the variable. A null value unsets it instead of
    // setting it empty.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Puts back the previous value, or unsets the variable if it had none, so each test case
    // starts from the environment it found.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Keeps the caller's pointer, so the string must outlive the object. Here it is always a
    // literal.
    const char* name_;
    std::optional<std::string> old_;
};

// When VOLUMES is set, its non-empty ";"-separated items are the whole list, and PATH is ignored:
// ";;" gives an empty list. Otherwise the list is "/", then HOME, then each non-empty
// ":"-separated PATH item.
TEST(Volumes, FromVolumesElseRootHomeAndPath) {
    struct Case {
        std::optional<std::string> volumes, path;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"/;/mnt/pics", "/bin", {"/", "/mnt/pics"}},
        {";;", "/bin", {}},
        {"/data;", std::nullopt, {"/data"}},
        {std::nullopt, "/usr/bin:/bin", {"/", "/home/ann", "/usr/bin", "/bin"}},
        {std::nullopt, "::/bin:", {"/", "/home/ann", "/bin"}},
        {std::nullopt, std::nullopt, {"/", "/home/ann"}},
    };
    // Set once for every case, since the expected lists contain this home directory.
    EnvVar home("HOME", "/home/ann");
    for (const Case& c : cases) {
        // Declared inside the loop, so each case's variables are restored before the next case
        // sets its own.
        EnvVar volumes("VOLUMES", c.volumes);
        EnvVar path("PATH", c.path);
        VolumeList list;
        list.build();
        std::vector<std::string> got;
        for (TyIterator<std::string> it(list.entries()); it; ++it) got.push_back(*it);
        EXPECT_EQ(got, c.expected)
            << c.volumes.value_or("(unset)") << " " << c.path.value_or("(unset)");
    }
}

// displayName() and fileSystemName() convert names in both directions. A well-formed character the
// display cannot show becomes one "?". Malformed input (Latin-1, overlong or cut short) gives one
// "?" per byte. displaysFaithfully() reports whether anything was replaced.
TEST(FileNameText, ShowsCodePageCharactersAndStandsInForTheRest) {
    EXPECT_EQ(displayName("Gr\xC3\xBC\xC3\x9F"
                          "e"),
              "Gr\x81\xE1"
              "e");
    EXPECT_EQ(fileSystemName("Gr\x81\xE1"
                             "e"),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_TRUE(displaysFaithfully("Gr\xC3\xBC\xC3\x9F"
                                   "e"));
    EXPECT_EQ(displayName("\xE9\x9B\xAA.gif"), "?.gif"); // a character beyond code page 850
    EXPECT_FALSE(displaysFaithfully("\xE9\x9B\xAA.gif"));
    EXPECT_EQ(displayName("caf\xE9"), "caf?"); // Latin-1, not UTF-8
    EXPECT_EQ(displayName("\xC0\x80"), "??");  // an overlong encoding
    EXPECT_EQ(displayName("\xE2\x82"), "??");  // cut short
}

// An ordinary file opens, and the caller must fclose it. A directory, a missing file or a null
// name each give nullptr.
TEST_F(DirectoryTest, OpenFileRefusesDirectoriesAndMissingFiles) {
    FILE* f = openFile((tree / "y.pcx").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(openFile((tree / "alpha").c_str(), "rb"), nullptr);
    EXPECT_EQ(openFile((tree / "missing").c_str(), "rb"), nullptr);
    EXPECT_EQ(openFile(nullptr, "rb"), nullptr);
}

} // namespace
