// The file requester's gadgets and the picture requesters on a headless screen.

#include "../FileTree.h"
#include "GadgetTestSupport.h"
#include "files/RawSaver.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ListView.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/TextEntry.h"
#include "gui/requester/FileRequester.h"
#include "gui/requester/FileRequesterWindow.h"
#include "gui/requester/PictureRequester.h"
#include "gui/requester/Requester.h"

#include <string>
#include <vector>

namespace {

using filetree::TempTree;

// Builds a temporary tree with two directories and a set of files, including a .gif whose name
// holds non-ASCII bytes.
class FileRequesterTest : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        tree.dir("Zeta");
        tree.dir("alpha/inner");
        tree.file("alpha/pic.gif");
        for (const char* f : {"B", "a", "x.GIF", "y.pcx", "\xE9\x9B\xAA.gif"}) tree.file(f);
    }
    std::vector<std::string> rows(FileRequester& r) {
        std::vector<std::string> out;
        for (int i = 0; i < r.list().count(); ++i) out.push_back(r.list().text(i));
        return out;
    }
    // The screen position of list row i of a requester in window w.
    static int rowX(Window& w, FileRequester& r) { return w.x() + r.x() + 20; }
    static int rowY(Window& w, FileRequester& r, int i) {
        return w.y() + r.y() + 2 + i * r.list().rowHeight() + r.list().rowHeight() / 2;
    }
    TempTree tree;
};

TEST_F(FileRequesterTest, LayoutFromTheBottomUp) {
    Window w(screen.get(), 300, 200, "File", true, 10, 10, -1);
    FileRequester r(&w, 5, 20, 100, 175, 60, "OK", "CANCEL");
    // Laid out from the bottom up: 20 + 175 - 19 = 176 for the button row, with the name, path and
    // pattern rows 20, 40 and 60 pixels above it.
    const int y1 = 20 + 175 - 19;
    EXPECT_EQ(r.confirmButton().gadgetRec()->width, 46); // w / 2 < 64
    // Cancel is flush right: 5 + 100 - 46 = 59.
    EXPECT_EQ(r.cancelButton().gadgetRec()->x, 5 + 100 - 46);
    EXPECT_EQ(r.confirmButton().gadgetRec()->y, y1);
    EXPECT_EQ(r.nameField().gadgetRec()->y, y1 - 20);
    EXPECT_EQ(r.pathField().gadgetRec()->y, y1 - 40);
    EXPECT_EQ(r.patternField().gadgetRec()->y, y1 - 60);
    EXPECT_EQ(r.patternField().gadgetRec()->width, 0); // no room beside MkDir and Volumes
    EXPECT_STREQ(r.patternField().text(), "*.*");
    EXPECT_EQ(r.list().gadgetRec()->y, 20);

    FileRequester wide(&w, 5, 20, 290, 175, 60, "OK", "CANCEL");
    EXPECT_EQ(wide.confirmButton().gadgetRec()->width, 60);
    // In the 290-pixel requester, Volumes sits at the right edge and MkDir 62 pixels further left,
    // i.e. two 60-pixel buttons with a 2-pixel gap.
    EXPECT_EQ(wide.makeDirButton().gadgetRec()->x, 5 + 290 - 122);
    EXPECT_EQ(wide.volumesButton().gadgetRec()->x, 5 + 290 - 60);
}

TEST_F(FileRequesterTest, ClicksWalkDirectoriesAndPickFiles) {
    FileRequesterWindow fw(screen.get(), 20, 20, 400, 300, nullptr);
    FileRequester& r = fw.fileRequester();
    r.setPath(tree.root().c_str());
    int answers = 0;
    // The callback counts answers through the int passed as its void pointer.
    fw.show([](FileRequesterWindow*, void* n) { ++*static_cast<int*>(n); }, &answers);
    steps(2);
    Window& w = fw.window();
    EXPECT_STREQ(w.windowRec()->title, "File");
    // ".." comes first, then directories, then files, each in byte order, which puts upper case
    // before lower case and the non-ASCII name last.
    EXPECT_EQ(rows(r), (std::vector<std::string>{"..", "Zeta", "alpha", "B", "a", "x.GIF", "y.pcx",
                                                 "?.gif"}));
    EXPECT_EQ(r.list().textPen(1), 5); // directories
    EXPECT_EQ(r.list().textPen(3), 1); // files
    EXPECT_EQ(std::string(r.pathField().text()), tree.root() + "/");

    // Row 2 is "alpha" (".." is 0, "Zeta" 1); a click on a directory enters it and relists.
    click(rowX(w, r), rowY(w, r, 2)); // alpha
    EXPECT_EQ(std::string(r.pathField().text()), tree / "alpha/");
    EXPECT_EQ(rows(r), (std::vector<std::string>{"..", "inner", "pic.gif"}));
    click(rowX(w, r), rowY(w, r, 2)); // a file: only the name changes
    EXPECT_STREQ(r.nameField().text(), "pic.gif");
    EXPECT_EQ(std::string(r.pathField().text()), tree / "alpha/");
    EXPECT_EQ(r.list().count(), 3);
    // fileName joins the path field and the name field.
    EXPECT_EQ(r.fileName(), tree / "alpha/pic.gif");
    click(rowX(w, r), rowY(w, r, 0)); // ".."
    EXPECT_EQ(std::string(r.pathField().text()), tree.root() + "/");

    // A name the font cannot show is shown with a stand-in and given back whole.
    click(rowX(w, r), rowY(w, r, 7));
    EXPECT_STREQ(r.nameField().text(), "?.gif");
    EXPECT_EQ(r.fileName(), tree / "\xE9\x9B\xAA.gif");
    EXPECT_EQ(answers, 0);
    screenshot("file_requester_window.png");

    // Escape (outside the fields) cancels.
    key({0x01});
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(fw.result(), 0);
    EXPECT_FALSE(fw.name());
    EXPECT_FALSE(w.isOpen());
}

TEST_F(FileRequesterTest, ParentStopsAtRootAndVolumesToggle) {
    Window w(screen.get(), 400, 300, "File", true, 10, 10, -1);
    FileRequester r(&w, 5, 20, 390, 275, 60, "OK", "CANCEL");
    r.setPath("/");
    EXPECT_STREQ(r.pathField().text(), "/");
    ASSERT_GT(r.list().count(), 0);
    // At "/" there is no ".." row.
    EXPECT_STRNE(r.list().text(0), "..");

    r.setPath(tree.root().c_str());
    r.pick(0); // ".." of the tree
    EXPECT_EQ(r.directory().path(), DirectoryList::parent(tree.root() + "/"));

    // A second pick of the same file straight after the first confirms it.
    struct Answers {
        std::vector<int> codes;
        static void record(FileRequester* r, void* self) {
            static_cast<Answers*>(self)->codes.push_back(r->answer());
        }
    } answers;
    r.setCallback(Answers::record, &answers);
    r.setPath(tree.root().c_str());
    r.pick(3); // "B"
    r.pick(4); // "a"
    r.pick(4);
    // Three picks give four codes: each pick reports 2, and the second pick of "a" in a row also
    // reports 1; afterwards answer is back to kNone.
    EXPECT_EQ(answers.codes, (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(r.answer(), FileRequester::kNone);
    r.setCallback(nullptr, nullptr);

    // build() reads VOLUMES as a ';'-separated list, so the variable can be removed at once; the
    // volumes are listed in the given order.
    setenv("VOLUMES", (tree.root() + ";/").c_str(), 1);
    r.volumes().build();
    unsetenv("VOLUMES");
    r.toggleVolumes();
    EXPECT_TRUE(r.volumesMode());
    EXPECT_EQ(rows(r), (std::vector<std::string>{tree.root(), "/"}));
    r.toggleVolumes(); // back to the directory
    EXPECT_FALSE(r.volumesMode());
    r.toggleVolumes();
    // Picking a volume lists it and leaves volumes mode.
    r.pick(0); // a volume: listed, volumes mode over
    EXPECT_FALSE(r.volumesMode());
    EXPECT_EQ(r.directory().path(), tree.root() + "/");

    // A path typed while the volumes show lists it and leaves volumes mode.
    r.toggleVolumes();
    r.pathField().setText((tree / "alpha").c_str());
    r.pathField().callAction();
    EXPECT_FALSE(r.volumesMode());
    EXPECT_EQ(r.directory().path(), tree / "alpha/");
    // Relative paths start from the current one; a missing path lists nothing.
    r.setPath("inner");
    EXPECT_EQ(r.directory().path(), tree / "alpha/inner/");
    r.setPath((tree / "missing").c_str());
    EXPECT_EQ(r.list().count(), 0);
    EXPECT_EQ(std::string(r.pathField().text()), tree / "missing/");
}

TEST_F(FileRequesterTest, MakeDirectoryEntersItAndRefusesWithoutAName) {
    Window behind(screen.get(), 100, 100, nullptr, true, 500, 0, -1);
    Window w(screen.get(), 400, 300, "File", true, 10, 10, -1);
    FileRequester r(&w, 5, 20, 390, 275, 60, "OK", "CANCEL");
    // Only w accepts input, so the check after the message requester closes shows the block comes
    // back around w.
    screen->blockAllBut(&w);
    r.setPath(tree.root().c_str());
    EXPECT_FALSE(r.makeDirectory());
    ASSERT_NE(r.messageRequester(), nullptr);
    EXPECT_TRUE(r.messageRequester()->window().isOpen());
    r.messageRequester()->button(0).callAction(); // "Ok"
    EXPECT_TRUE(behind.isBlocked());              // the requester stays modal
    EXPECT_FALSE(w.isBlocked());
    r.nameField().setText("fresh");
    // A new directory is entered and the name field emptied; a second attempt with the same name
    // fails and the message's second line gives the reason.
    EXPECT_TRUE(r.makeDirectory());
    EXPECT_TRUE(std::filesystem::is_directory(tree / "fresh"));
    EXPECT_EQ(r.directory().path(), tree / "fresh/");
    EXPECT_STREQ(r.nameField().text(), "");
    r.nameField().setText("fresh");
    r.setPath(tree.root().c_str());
    EXPECT_FALSE(r.makeDirectory()); // it exists
    EXPECT_STREQ(r.messageRequester()->lines()[1], "File exists");
}

TEST_F(FileRequesterTest, FormatEntriesSetPatternAndOptionPanels) {
    SavePictureRequester save(screen.get());
    save.fileRequester().setPath(tree.root().c_str());
    save.show(nullptr, nullptr);
    steps(2);
    EXPECT_STREQ(save.window().windowRec()->title, "Save Picture");
    EXPECT_EQ(save.window().width(), 500);
    ASSERT_EQ(save.formatCount(), 7);
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i) names.push_back(save.entry(i).name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"GIF", "PCX", "IFF-ILBM", "PBM", "RAW", "TGA", "PNG"}));
    EXPECT_STREQ(save.fileRequester().patternField().text(), "*.gif");
    // 5 = "..", two directories and two .gif files; x.GIF counts, so the pattern match ignores
    // case.
    EXPECT_EQ(save.fileRequester().list().count(), 5); // "..", two directories, two GIFs

    // The child count taken with GIF selected serves as the baseline for seeing option panels
    // added and removed.
    const int children = save.window().children().size();
    Window& w = save.window();
    // Clicks 5 pixels into row i of the format list, whose rows start 22 pixels down the window.
    auto formatRow = [&](int i) {
        click(w.x() + 40, w.y() + 22 + i * save.formatList().rowHeight() + 5);
    };
    formatRow(4); // RAW: its palette list and bits toggles
    EXPECT_EQ(save.selected(), 4);
    EXPECT_STREQ(save.fileRequester().patternField().text(), "*.raw");
    EXPECT_GT(save.window().children().size(), children);
    screenshot("save_requester_raw.png");
    // "Behind", then 8 bits per gun.
    click(w.x() + 20, w.y() + 90 + 2 + 2 * 10 + 5);
    click(w.x() + 5 + 40 + 10, w.y() + 90 + 255 / 3 + 5 + 5);
    auto& raw = static_cast<RawSaver&>(save.entry(4).file());
    EXPECT_EQ(raw.palettePosition(), kRawPaletteBehind);
    EXPECT_EQ(raw.bitsPerGun(), 8);
    const int toggleY = w.y() + 90 + 255 / 3 + 5 + 3;
    // The two toggles look different, since one of them is drawn pressed in.
    EXPECT_NE(pixel(w.x() + 5 + 3, toggleY), pixel(w.x() + 45 + 3, toggleY)); // one is in
    formatRow(1);                                                             // PCX: no panel
    EXPECT_EQ(save.window().children().size(), children);
    EXPECT_STREQ(save.fileRequester().patternField().text(), "*.pcx");

    // Picking a file names the saver; cancel closes and answers 0.
    save.fileRequester().setPath(tree.root().c_str());
    int y = -1;
    for (int i = 0; i < save.fileRequester().list().count(); ++i)
        if (std::string(save.fileRequester().list().text(i)) == "y.pcx") y = i;
    ASSERT_GE(y, 0);
    save.fileRequester().pick(y);
    EXPECT_EQ(std::string(save.chosen().name()), tree / "y.pcx");
    save.fileRequester().cancel();
    EXPECT_EQ(save.result(), 0);
    EXPECT_FALSE(save.window().isOpen());
    // Format, options and name stay for the next time.
    EXPECT_EQ(save.selected(), 1);
    EXPECT_STREQ(save.fileRequester().nameField().text(), "y.pcx");
}

TEST_F(FileRequesterTest, LoadRequesterOffersUniversalFirstAndRawSizes) {
    LoadPictureRequester load(screen.get());
    load.fileRequester().setPath(tree.root().c_str());
    load.show(nullptr, nullptr);
    steps(2);
    // The load requester has one more format than the save requester: UNIVERSAL, first and
    // selected, which shows every file.
    ASSERT_EQ(load.formatCount(), 8);
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back(load.entry(i).name());
    EXPECT_EQ(names, (std::vector<std::string>{"UNIVERSAL", "GIF", "IFF-ILBM", "PCX", "PBM", "RAW",
                                               "TGA", "PNG"}));
    EXPECT_STREQ(load.fileRequester().patternField().text(), "*.*");
    EXPECT_STREQ(load.window().windowRec()->title, "Load Picture");
    load.selectFormat(5);
    steps(2);
    screenshot("load_requester_raw.png");
    // PNG, last in the list: scrolled into view and picked with the mouse.
    load.formatList().setFirstVisible(3);
    steps(1);
    Window& w = load.window();
    click(w.x() + 40, w.y() + 22 + 4 * load.formatList().rowHeight() + 5);
    steps(2);
    EXPECT_EQ(load.selected(), 7);
    EXPECT_STREQ(load.fileRequester().patternField().text(), "*.png");
    screenshot("load_requester_png.png");
    load.selectFormat(1);
    EXPECT_STREQ(load.fileRequester().patternField().text(), "*.gif");
    // Confirming answers 1, where cancel answered 0.
    load.fileRequester().confirm();
    EXPECT_EQ(load.result(), 1);
}

} // namespace
