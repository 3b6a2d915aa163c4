// The format layer: names, recognition, the universal loader, the format table
// and saving without destroying the previous file.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "files/IffLoader.h"
#include "files/IffSaver.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/PictureFormats.h"
#include "files/RawLoader.h"
#include "files/RawSaver.h"
#include "files/UniversalLoader.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace filetest;

// setName() copies the string: changing the caller's buffer afterwards leaves the stored name
// unchanged. A fresh loader has no name, and nullptr clears it.
TEST(PictureFile, KeepsItsOwnCopyOfTheName) {
    RawLoader loader;
    EXPECT_EQ(loader.name(), nullptr);
    char name[] = "first.raw";
    loader.setName(name);
    std::strcpy(name, "other.raw");
    EXPECT_STREQ(loader.name(), "first.raw");
    loader.setName(nullptr);
    EXPECT_EQ(loader.name(), nullptr);
}

// Which loader recognises which start of a file.
TEST(PictureLoader, IdentifyTable) {
    GifLoader gif;
    IffLoader iff;
    PcxLoader pcx;
    PbmLoader pbm;
    TgaLoader tga;
    RawLoader raw;
    UniversalLoader universal;
    // The order here matches the letters of each case's accepted string.
    PictureLoader* loaders[] = {&gif, &iff, &pcx, &pbm, &tga, &raw, &universal};
    struct Case {
        std::string head;
        const char* accepted; // one letter per loader above: y or n
    };
    // "GIF8" is enough for the GIF loader, but "GIF" is too short. The PBM loader takes "P"
    // followed by any digit. Raw and universal loaders never claim a file, and no loader claims 18
    // zero bytes.
    const Case cases[] = {
        {"GIF89a", "ynnnnnn"}, {"GIF8", "ynnnnnn"},
        {"GIF", "nnnnnnn"},    {"FORM\0\0\0\0ILBM", "nynnnnn"},
        {"FOR", "nnnnnnn"},    {"\x0a\x05\x01", "nnynnnn"},
        {"P6\n", "nnnynnn"},   {"P9 text", "nnnynnn"},
        {"Px", "nnnnnnn"},     {"P", "nnnnnnn"},
        {"", "nnnnnnn"},       {std::string(18, '\0'), "nnnnnnn"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 7; i++) {
            // Each loader gets its own fresh file, rewound to the start, so one identify() cannot
            // move another's read position.
            FILE* f = tmpfile();
            ASSERT_TRUE(f);
            std::fwrite(c.head.data(), 1, c.head.size(), f);
            std::rewind(f);
            EXPECT_EQ(loaders[i]->identify(f), c.accepted[i] == 'y')
                << "loader " << i << " on \"" << c.head << "\"";
            std::fclose(f);
        }
    }
}

class UniversalLoaderTest : public testing::Test {
protected:
    // choose() picks only among loaders added here.
    UniversalLoaderTest() {
        universal.add(&gif);
        universal.add(&iff);
        universal.add(&pcx);
        universal.add(&pbm);
        universal.add(&raw);
        universal.add(&tga);
    }
    GifLoader gif;
    IffLoader iff;
    PcxLoader pcx;
    PbmLoader pbm;
    RawLoader raw;
    TgaLoader tga;
    UniversalLoader universal;
    ScratchDir dir;
};

// The extension means nothing, so choosing the IFF loader must come from the file's contents. The
// chosen loader then carries the universal loader's name.
TEST_F(UniversalLoaderTest, HandsRecognisedFilesToTheirLoader) {
    std::string path = dir / "pic.anything";
    DrawArea area(3, 2);
    area.setPixel(2, 1, 9);
    Palette pal(256);
    pal.setColor(9, Color(0x1100, 0x2200, 0x3300));
    area.set_palette(&pal);
    IffSaver saver;
    saver.setName(path.c_str());
    ASSERT_TRUE(saver.savePicture(area));

    universal.setName(path.c_str());
    EXPECT_EQ(universal.choose(), &iff);
    std::unique_ptr<DrawArea> loaded(universal.loadPicture());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getPixel(2, 1), 9);
    EXPECT_STREQ(iff.name(), path.c_str());

    // The generic palette load reads the picture and keeps its palette.
    std::unique_ptr<Palette> palette(universal.loadPalette());
    ASSERT_TRUE(palette);
    EXPECT_EQ(*palette, pal);
}

// The TGA loader's identify() refuses this header even though the loader is registered, so
// choose() finds nothing and loading fails. A missing file fails both kinds of load.
TEST_F(UniversalLoaderTest, TargaRawAndUnknownFilesAreNotRecognised) {
    std::string path = dir / "pic.tga";
    Bytes targa(18, 0);
    targa[2] = 2; // uncompressed true colour
    writeFile(path, targa);
    universal.setName(path.c_str());
    EXPECT_EQ(universal.choose(), nullptr);
    EXPECT_FALSE(universal.loadPicture());

    universal.setName((dir / "missing.pic").c_str());
    EXPECT_FALSE(universal.loadPicture());
    EXPECT_FALSE(universal.loadPalette());
}

// The PBM check looks only at "P" and a digit, so a text file beginning "P9" is handed to the PBM
// loader.
TEST_F(UniversalLoaderTest, TextStartingWithPAndADigitGoesToThePbmLoader) {
    std::string path = dir / "notes.txt";
    writeFile(path, Bytes{'P', '9', ' ', 'n', 'o', 't', 'e', 's'});
    universal.setName(path.c_str());
    EXPECT_EQ(universal.choose(), &pbm);
}

// With the same path, every saver except the raw one refuses to write a palette.
TEST(PictureSaver, OnlyTheRawSaverWritesPaletteFiles) {
    ScratchDir dir;
    DrawArea area(2, 2);
    std::string path = dir / "pal";
    IffSaver iff;
    GifSaver gif;
    PcxSaver pcx;
    PbmSaver pbm;
    TgaSaver tga;
    RawSaver raw;
    for (PictureSaver* saver : std::initializer_list<PictureSaver*>{&iff, &gif, &pcx, &pbm, &tga}) {
        saver->setName(path.c_str());
        EXPECT_FALSE(saver->savePalette(area));
    }
    raw.setName(path.c_str());
    EXPECT_TRUE(raw.savePalette(area));
}

// The table keeps this order. findPictureFormat() matches a name or extension in any case, such as
// "Pic" or "ILBM", and gives nullptr for unknown or empty words.
TEST(PictureFormats, TableNamesExtensionsAndLetters) {
    std::vector<std::string> names;
    for (const PictureFormat& f : pictureFormats()) names.push_back(f.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"GIF", "IFF-ILBM", "PCX", "PBM", "RAW", "TGA", "PNG"}));

    EXPECT_STREQ(findPictureFormat("IFF-ILBM")->extension, "pic");
    for (const char* word : {"pic", "iff", "ILBM", "Pic"})
        EXPECT_STREQ(findPictureFormat(word)->name, "IFF-ILBM") << word;
    EXPECT_EQ(findPictureFormat("jpeg"), nullptr);
    EXPECT_EQ(findPictureFormat(""), nullptr);

    // Only the last extension of the final path component counts. "dir.gif/picture.IFF" is
    // IFF-ILBM, and a directory's extension is ignored. A name that is only ".raw" has no
    // extension.
    EXPECT_STREQ(pictureFormatOfFile("dir.gif/picture.IFF")->name, "IFF-ILBM");
    EXPECT_STREQ(pictureFormatOfFile("a.b.raw")->name, "RAW");
    EXPECT_EQ(pictureFormatOfFile("dir.raw/noextension"), nullptr);
    EXPECT_EQ(pictureFormatOfFile(".raw"), nullptr);

    // Letters are small only: 'I' finds nothing, and RAW has no letter.
    const std::pair<char, const char*> letters[] = {
        {'b', "PBM"}, {'g', "GIF"}, {'i', "IFF-ILBM"}, {'p', "PCX"}, {'t', "TGA"}};
    for (auto [letter, name] : letters) EXPECT_STREQ(pictureFormatOfLetter(letter)->name, name);
    EXPECT_EQ(pictureFormatOfLetter('r'), nullptr);
    EXPECT_EQ(pictureFormatOfLetter('I'), nullptr);

    // Each entry makes the loader and saver of its format.
    std::unique_ptr<PictureLoader> loader(findPictureFormat("raw")->newLoader());
    std::unique_ptr<PictureSaver> saver(findPictureFormat("ilbm")->newSaver());
    EXPECT_TRUE(dynamic_cast<RawLoader*>(loader.get()));
    EXPECT_TRUE(dynamic_cast<IffSaver*>(saver.get()));
}

// What a save leaves behind when it works and when it fails.
class SafeSaveTest : public testing::Test {
protected:
    // Sorted names in the scratch directory, used to show that no temporary file remains after a
    // save.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchDir dir;
};

TEST_F(SafeSaveTest, FailedSaveKeepsThePreviousFile) {
    std::string path = dir / "keep.pic";
    const Bytes previous = randomBytes(5000, 11);
    writeFile(path, previous);

    // In a child process whose files may not grow beyond 10000 bytes, save a picture
    // of 64848 bytes over the file, with the IFF and the raw saver.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Ignoring SIGXFSZ turns a write beyond the limit into a failed write instead of killing
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 10000 bytes, well below the picture, so both saves must
        // fail part way.
        rlimit limit{10000, 10000};
        setrlimit(RLIMIT_FSIZE, &limit);
        DrawArea area(320, 200);
        IffSaver iff;
        iff.setName(path.c_str());
        RawSaver raw;
        raw.setName(path.c_str());
        // Exits 0 only when both saves report failure. _exit runs no destructors or exit handlers,
        // so the child's copy of the fixture leaves the parent's directory alone.
        _exit(!iff.savePicture(area) && !raw.savePicture(area) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal fails here rather than being read as a save result.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the saves report failure";
    EXPECT_EQ(readFile(path), previous);
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.pic"}) << "no temporary file is left";
}

// The save replaces the contents but keeps mode 0640, and leaves no temporary file beside it.
TEST_F(SafeSaveTest, SaveReplacesTheFileKeepingItsPermissions) {
    std::string path = dir / "pic.pic";
    writeFile(path, Bytes(10, 0));
    chmod(path.c_str(), 0640);
    DrawArea area(8, 8);
    IffSaver saver;
    saver.setName(path.c_str());
    ASSERT_TRUE(saver.savePicture(area));
    EXPECT_EQ(readFile(path).size(), 848u + 8 * 16);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"pic.pic"});

    // Through a symbolic link the file it points to is replaced, and the link stays.
    std::string link = dir / "link.pic";
    // Saving under the link name must write to the target and leave the link itself a symbolic
    // link.
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    DrawArea bigger(16, 8);
    saver.setName(link.c_str());
    ASSERT_TRUE(saver.savePicture(bigger));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(path).size(), 848u + 8 * 16);
}

// Each saver fails on a path under missing directories, on the scratch directory itself and on an
// empty name.
TEST_F(SafeSaveTest, UnwritablePlacesFail) {
    DrawArea area(8, 8);
    IffSaver iff;
    RawSaver raw;
    for (std::string path : {dir / "no/such/dir/x.pic", dir.path().string(), std::string()}) {
        iff.setName(path.c_str());
        raw.setName(path.c_str());
        EXPECT_FALSE(iff.savePicture(area)) << path;
        EXPECT_FALSE(raw.savePicture(area)) << path;
        EXPECT_FALSE(raw.savePalette(area)) << path;
    }
    // A saver without a name fails too.
    IffSaver unnamed;
    EXPECT_FALSE(unnamed.savePicture(area));
    // The failed saves over the directory path must leave it a directory.
    EXPECT_TRUE(fs::is_directory(dir.path()));
}

} // namespace
