// Loading and saving pictures through the File menu's requesters, driven by
// input scripts on the headless display as TESSIL_SCRIPT drives the program.

#include "../FileTree.h"
#include "AppTestSupport.h"
#include "app/CommandLinePicture.h"
#include "app/FileCommands.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/TextEntry.h"
#include "gui/requester/FileRequester.h"
#include "gui/requester/PictureRequester.h"
#include "gui/requester/Requester.h"
#include "palette/Palette.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using filetree::TempTree;

// The requester window is 500 x 350 in the middle of the 800 x 600 screen;
// its file requester starts at (200, 20) of it, 295 x 325.
constexpr int kWinX = 150, kWinY = 125;
constexpr int kListX = kWinX + 200 + 30;
constexpr int kConfirmX = kWinX + 200 + 30, kCancelX = kWinX + 200 + 295 - 30;
constexpr int kButtonY = kWinY + 20 + 325 - 19 + 7;
constexpr int kFieldX = kWinX + 200 + 60 + 40;
constexpr int kNameY = kButtonY - 20, kMkDirX = kWinX + 200 + 295 - 122 + 30;
constexpr int kMkDirY = kButtonY - 60;

int rowY(int row) {
    return kWinY + 20 + 2 + row * 10 + 5;
}

std::string menuItem(int line) {
    // The menu runs inside one poll while the right button is held.
    return "move 30 0\nsteps 2\npress right\nmove 30 8\npress left\nmove 30 " +
           std::to_string(24 + 12 * line) + "\nrelease left\nrelease right\nsteps 3\n";
}

const std::string kOpenLoad = menuItem(0);
const std::string kOpenSave = menuItem(1);

// Lower-case letters and digits, as key presses.
std::string typed(const std::string& text) {
    static const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int starts[] = {0x02, 0x10, 0x1E, 0x2C};
    std::string out;
    for (char c : text)
        for (int r = 0; r < 4; ++r)
            for (int i = 0; rows[r][i]; ++i)
                if (rows[r][i] == c) {
                    char code[8];
                    std::snprintf(code, sizeof code, "%02x", starts[r] + i);
                    out += std::string("key ") + code + "\nsteps 1\n";
                }
    return out;
}

// A 7 x 5 picture with distinct pixels and a palette of exact 8-bit colours.
std::unique_ptr<DrawArea> samplePicture() {
    auto area = std::make_unique<DrawArea>(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) area->setPixel(x, y, x + 10 * y + 3);
    Palette palette(256);
    for (int i = 0; i < 256; ++i)
        palette.setColor(i, Color((i * 7 % 256) << 8, (255 - i) << 8, (i * 13 % 256) << 8));
    area->set_palette(&palette);
    return area;
}

class FileSessionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const char* out = std::getenv("TESSIL_TEST_OUTPUT");
        shotDir = out && *out ? out : std::filesystem::current_path().string();
        // The requesters start in the current directory.
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(tree.root());
    }
    void TearDown() override {
        std::filesystem::current_path(oldDir);
        AppTest::TearDown();
    }
    std::string shot(const std::string& name) { return "shot " + shotDir + "/" + name + "\n"; }

    void expectPicture(const DrawArea& expected) {
        ASSERT_EQ(painter->width(), expected.Width());
        ASSERT_EQ(painter->height(), expected.Height());
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                ASSERT_EQ(picturePixel(x, y), expected.getPixel(x, y)) << x << "," << y;
    }
    void expectPalette(const Palette& expected) {
        for (int i = 0; i < 256; ++i) {
            Color a = painter->palette()->colorAt(i), b = expected.colorAt(i);
            ASSERT_EQ(a.red() >> 8, b.red() >> 8) << i;
            ASSERT_EQ(a.green() >> 8, b.green() >> 8) << i;
            ASSERT_EQ(a.blue() >> 8, b.blue() >> 8) << i;
        }
    }
    // The failure requester shows text alone.
    bool failureShown(const char* text) {
        Requester* r = fileFailureRequester();
        return r && r->window().isOpen() && std::string(r->lines()[0]) == text && !r->lines()[1] &&
               std::string(r->window().windowRec()->title) == "TESSIL ERROR MESSAGE";
    }
    bool anyFailureShown() {
        return (fileFailureRequester() && fileFailureRequester()->window().isOpen()) ||
               (errorRequester && errorRequester->window().isOpen());
    }
    void saveSample(PictureSaver& saver, const std::string& path) {
        saver.setName(path.c_str());
        ASSERT_TRUE(saver.savePicture(*sample));
    }

    TempTree tree;
    std::filesystem::path oldDir;
    std::string shotDir;
    std::unique_ptr<DrawArea> sample = samplePicture();
};

TEST_F(FileSessionTest, LoadWalksIntoADirectoryAndLoadsTheGifPicked) {
    tree.dir("Zeta");
    tree.dir("alpha");
    tree.file("B");
    GifSaver gif;
    saveSample(gif, tree / "alpha/sky.gif");
    // Rows: "..", "Zeta", "alpha", "B"; in alpha: "..", "sky.gif".
    run(kOpenLoad + click(kListX, rowY(2)) + click(kListX, rowY(1)) +
        shot("load_requester_session.png") + click(kConfirmX, kButtonY));
    expectPicture(*sample);
    expectPalette(*sample->palette());
    LoadPictureRequester& load = pictureRequesters().loader();
    EXPECT_FALSE(load.window().isOpen());
    EXPECT_EQ(load.result(), 1);
    EXPECT_EQ(std::string(load.chosen().name()), tree / "alpha/sky.gif");
    // The next time it opens where it was left.
    run(kOpenLoad + click(kCancelX, kButtonY));
    EXPECT_EQ(load.fileRequester().directory().path(), tree / "alpha/");
    expectPicture(*sample);
}

TEST_F(FileSessionTest, SaveAsPcxIntoANewDirectoryThenLoadItBack) {
    ASSERT_TRUE(loadCommandLinePicture(
        *painter,
        [&] {
            GifSaver gif;
            saveSample(gif, tree / "start.gif");
            return (tree / "start.gif");
        }()
            .c_str(),
        'u'));
    // PCX is the second format; "pics" typed in Filename, MkDir, then "out".
    run(kOpenSave + click(kWinX + 40, rowY(1)) + click(kFieldX, kNameY) + typed("pics") +
        click(kMkDirX, kMkDirY) + click(kFieldX, kNameY) + typed("out") +
        shot("save_requester_session.png") + click(kConfirmX, kButtonY));
    EXPECT_TRUE(std::filesystem::is_regular_file(tree / "pics/out.pcx"));
    EXPECT_FALSE(anyFailureShown());

    painter->clear();
    ASSERT_NE(picturePixel(1, 1), sample->getPixel(1, 1));
    // Root rows: "..", "pics", "start.gif"; in pics: "..", "out.pcx".
    run(kOpenLoad + click(kListX, rowY(1)) + click(kListX, rowY(1)) + click(kConfirmX, kButtonY));
    expectPicture(*sample);
    expectPalette(*sample->palette());
}

TEST_F(FileSessionTest, BrokenFileShowsErrorLoadingAndKeepsThePicture) {
    tree.file("broken.gif", "GIF89a\x07\x00\x05\x00 not a picture");
    painter->clear();
    const int before = picturePixel(2, 2);
    const int width = painter->width();
    run(kOpenLoad + click(kListX, rowY(1)) + click(kConfirmX, kButtonY) +
        shot("error_loading.png"));
    EXPECT_TRUE(failureShown("Error loading!"));
    EXPECT_EQ(painter->width(), width);
    EXPECT_EQ(picturePixel(2, 2), before);
}

TEST_F(FileSessionTest, ReadOnlyDirectoryShowsErrorSavingAndKeepsTheFile) {
    tree.dir("ro");
    tree.file("ro/keep.gif", "the user's own bytes");
    chmod((tree / "ro").c_str(), 0555);
    filetree::AsOrdinaryUser user;
    // Root rows: "..", "ro"; in ro: "..", "keep.gif". GIF is the first format.
    run(kOpenSave + click(kListX, rowY(1)) + click(kListX, rowY(1)) + click(kConfirmX, kButtonY));
    EXPECT_TRUE(failureShown("Error saving!"));
    EXPECT_EQ(filetree::readAll(tree / "ro/keep.gif"), "the user's own bytes");
}

TEST_F(FileSessionTest, RawLoadTakesTheSizeFromItsOptionPanel) {
    // 7 x 5 pixels after a 768-byte palette of 6-bit components.
    std::string bytes;
    for (int i = 0; i < 768; ++i) bytes += static_cast<char>(i % 64);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) bytes += static_cast<char>(sample->getPixel(x, y));
    tree.file("p.raw", bytes);
    tree.file("other.gif");
    // RAW is the sixth format; its Width and Height fields sit at (50, 90) and
    // (50, 109) of the window, each 40 wide; End, then three Backspaces clear "320",
    // and Enter takes the number typed.
    const std::string enter = "key 1c\nsteps 2\n";
    const std::string clear =
        "key e0 4f\nsteps 1\nkey 0e\nsteps 1\nkey 0e\nsteps 1\nkey 0e\nsteps 1\n";
    run(kOpenLoad + "steps 2\n");
    // The format list shows five rows at a time: scroll it so RAW is the fourth.
    LoadPictureRequester& load = pictureRequesters().loader();
    load.formatList().setFirstVisible(2);
    run(click(kWinX + 40, rowY(3)) + click(kWinX + 80, kWinY + 98) + clear + typed("7") + enter +
        click(kWinX + 80, kWinY + 117) + clear + typed("5") + enter + click(kListX, rowY(1)) +
        shot("load_requester_raw_session.png") + click(kConfirmX, kButtonY));
    EXPECT_EQ(load.selected(), 5);
    EXPECT_FALSE(anyFailureShown());
    expectPicture(*sample);
    EXPECT_EQ(painter->palette()->colorAt(1).red(), 3 * 1024); // byte 3, 6 bits per gun
}

} // namespace

namespace {

// The palette window's entry points: its own pair of requesters, RAW palette files.
TEST_F(FileSessionTest, PaletteSavedAsRawAndLoadedBack) {
    const Palette original = *painter->palette();
    PictureRequesterPair& pair = paletteRequesters();
    savePalette();
    SavePictureRequester& save = pair.saver();
    ASSERT_TRUE(save.window().isOpen());
    save.selectFormat(4); // RAW, 6 bits per gun
    save.fileRequester().nameField().setText("colours");
    save.fileRequester().confirm();
    EXPECT_FALSE(anyFailureShown());
    EXPECT_EQ(filetree::readAll(tree / "colours.raw").size(), 768u);
    EXPECT_NE(&pair.saver(), &pictureRequesters().saver()); // not the File menu's

    // Only RAW writes palettes: GIF fails and says so.
    savePalette();
    save.selectFormat(0);
    save.fileRequester().nameField().setText("colours.gif");
    save.fileRequester().confirm();
    EXPECT_TRUE(failureShown("Error saving palette!"));
    fileFailureRequester()->button(0).callAction();

    painter->palette()->setColor(5, Color(0, 0, 0));
    loadPalette();
    LoadPictureRequester& load = pair.loader();
    load.selectFormat(5); // RAW
    load.fileRequester().nameField().setText("colours.raw");
    load.fileRequester().confirm();
    EXPECT_FALSE(anyFailureShown());
    for (int i : {1, 5, 200})
        EXPECT_EQ(painter->palette()->colorAt(i).red() >> 10, original.colorAt(i).red() >> 10);
}

} // namespace
