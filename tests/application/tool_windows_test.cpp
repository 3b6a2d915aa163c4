// The text tool window, the preferences window, the keys help and the about
// box in a running application on the headless display.

#include "../FileTree.h"
#include "AppTestSupport.h"
#include "app/AboutRequester.h"
#include "app/FontTextBrushMaker.h"
#include "app/KeyboardShortcuts.h"
#include "app/KeysHelpWindow.h"
#include "app/PreferencesWindow.h"
#include "app/SettingsPlace.h"
#include "app/Startup.h"
#include "app/TextToolWindow.h"
#include "base/Preferences.h"
#include "base/draw/DrawSettings.h"
#include "gui/Window.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ListView.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/TextEntry.h"
#include "gui/panel/PanelStack.h"
#include "gui/requester/FileRequester.h"
#include "gui/requester/FileRequesterWindow.h"
#include "gui/requester/Requester.h"
#include "platform/ProgramPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
    return (fs::path(dir && *dir ? dir : ".") / name).string();
}

// Moves the pointer off the windows and runs two steps, so hover and release effects are settled
// before the next check; most scripts in this file end with it.
const std::string kPointerAway = "move 400 10\nsteps 2\n";
// Three steps after the key give the entry time to commit its text before the test looks at the
// result.
const std::string kEnter = "key 1c\nsteps 3\n";

// Clears a text field that is being edited: End, then Backspace enough times.
std::string clearField(int count) {
    // Each Backspace removes one character, so the count must be at least the text's length for
    // the field to end up empty; clearField(8) covers "Tessil" with two presses to spare.
    std::string s = "key e0 4f\nsteps 2\n";
    for (int i = 0; i < count; ++i) s += "key 0e\nsteps 1\n";
    return s;
}

// Reads the whole file through its stream buffer; a file that cannot be opened yields an empty
// string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fonts folder under the asset directory found from the program directory, ending in a slash
// so that a file name can be appended directly.
std::string shippedFonts() {
    return platform::assetDirectory(programDirectory()) + "fonts/";
}

} // namespace

// ---------------------------------------------------------------------------
// Text tool window

class TextToolTest : public AppTest {
protected:
    // Gives the application a FontTextBrushMaker, so text brushes in these tests are rendered from
    // loaded font files.
    std::unique_ptr<TextBrushMaker> textMaker() override {
        return std::make_unique<FontTextBrushMaker>();
    }
    void SetUp() override {
        // The base setup comes first because textToolWindow exists only once the application is
        // open; showing the panel afterwards gives its gadgets the screen positions the click
        // helpers depend on.
        AppTest::SetUp();
        tw = textToolWindow;
        ASSERT_NE(tw, nullptr);
        panelStack->showPanel(tw);
    }
    // Turns coordinates inside the text tool window into a click script at screen coordinates; the
    // three buttons below are fixed offsets within that window.
    std::string at(int x, int y) const { return click(tw->x() + x, tw->y() + y); }
    std::string loadButton() const { return at(65, 20); }
    std::string makeButton() const { return at(456, 12); }
    std::string textField() const { return at(270, 13); }
    // The load-font button, then the requester answered with the file in dir.
    void loadThroughRequester(const std::string& dir, const char* name) {
        run(loadButton());
        // The requester is driven through its API rather than by clicks: setPath, the name and
        // confirm together stand for the user picking a file, which only works once the load
        // button has opened the window.
        FileRequesterWindow& r = tw->fontRequester();
        ASSERT_TRUE(r.window().isOpen());
        r.fileRequester().setPath(dir.c_str());
        r.fileRequester().nameField().setText(name);
        r.fileRequester().confirm();
        run(kPointerAway);
    }
    // "Ok" of a one-button requester.
    void dismiss(Requester* r) {
        // Ok is clicked at the requester's horizontal middle, 13 pixels above its bottom edge; for
        // a requester 100 high that is window y + 87.
        Window& w = r->window();
        run(click(w.x() + r->width() / 2, w.y() + r->height() - 13) + kPointerAway);
        EXPECT_FALSE(w.isOpen());
    }
    TextToolWindow* tw = nullptr;
};

TEST_F(TextToolTest, ShippedFontTypedTextBecomesABrushThatStampsInk) {
    EXPECT_STREQ(tw->textEntry()->text(), "Tessil");
    const std::string fonts = shippedFonts();
    ASSERT_TRUE(fs::exists(fonts + "tessil16.fnt")) << fonts;
    // rfind with position 0 returns 0 only when the requester's file name starts with the shipped
    // fonts folder, so the requester starts out in that folder.
    EXPECT_EQ(tw->fontRequester().fileRequester().fileName().rfind(fonts, 0), 0u);
    // Matte mode and replace are set first so the checks after loading can show that a font load
    // switches to colour mode and turns replace off.
    painter->setDrawMode(DrawMode::kMatte);
    painter->replaceOn();
    loadThroughRequester(fonts, "tessil16.fnt");
    ASSERT_TRUE(painter->hasFont());
    EXPECT_EQ(painter->brushHeight(), 16);
    // The brush width for the default text "Tessil"; the shorter text below and the stamping
    // region are measured against it.
    const int tessilWidth = painter->brushWidth();
    EXPECT_GT(tessilWidth, 30);
    EXPECT_EQ(painter->drawMode(), DrawMode::kColor);
    EXPECT_FALSE(painter->replace());

    // Typing "Tes" and Enter makes a narrower brush at once, handle at its centre.
    run(textField() + clearField(8) + key("14", true) + "key 12\nsteps 1\nkey 1f\nsteps 1\n" +
        kEnter + kPointerAway);
    EXPECT_STREQ(tw->textEntry()->text(), "Tes");
    const int w = painter->brushWidth();
    EXPECT_LT(w, tessilWidth);
    // The handle is centred: x is half the brush width, and 8 is half the 16-pixel font height
    // checked above.
    EXPECT_EQ(painter->handleX(), w / 2);
    EXPECT_EQ(painter->handleY(), 8);

    // Back to "Tessil", then stamped with the dots tool: ink in the foreground colour only.
    run(textField() + clearField(8) + key("14", true) +
        "key 12\nsteps 1\nkey 1f\nsteps 1\nkey 1f\nsteps 1\nkey 17\nsteps 1\nkey 26\nsteps 1\n" +
        kEnter + kPointerAway);
    // Typing the default text again must give exactly the first width, because the ink region
    // below is computed from tessilWidth.
    ASSERT_EQ(painter->brushWidth(), tessilWidth);
    run("key 20\nsteps 2\n" + click(100, 60) + kPointerAway);
    // With the handle at (w/2, 8) a stamp at (100, 60) covers x from 100 - w/2 up to 100 + w - w/2
    // and y from 52 to 67; for w = 41 that is x 80 to 120.
    int ink = 0, other = 0;
    for (int y = 60 - 8; y < 60 + 8; ++y)
        for (int x = 100 - tessilWidth / 2; x < 100 + tessilWidth - tessilWidth / 2; ++x) {
            const int p = picturePixel(x, y);
            // Pixel value 0 is treated as untouched picture; any other value that is not the
            // foreground colour counts as stray ink.
            if (p == painter->fg()) ++ink;
            else if (p != 0) ++other;
        }
    EXPECT_GT(ink, 50);
    EXPECT_EQ(other, 0);
    // The screenshot goes where shotPath puts it; its success is checked but the image is not
    // compared.
    EXPECT_TRUE(screen->device().writePng(shotPath("text_tool_window.png")));
}

TEST_F(TextToolTest, MissingOrBrokenFontsAreReportedAndKeepTheBrush) {
    // "Make" before any font: the message, nothing else changes.
    const int w0 = painter->brushWidth();
    // Matte is set so an unchanged mode after Make proves the no-font path does not touch the
    // painter.
    painter->setDrawMode(DrawMode::kMatte);
    run(makeButton() + kPointerAway);
    // The message requester is checked for null before use, as the test does not assume it exists
    // before Make is pressed.
    ASSERT_NE(tw->noFontRequester(), nullptr);
    EXPECT_TRUE(tw->noFontRequester()->window().isOpen());
    EXPECT_STREQ(tw->noFontRequester()->lines()[0], "No font loaded.");
    EXPECT_EQ(painter->drawMode(), DrawMode::kMatte);
    EXPECT_EQ(painter->brushWidth(), w0);
    dismiss(tw->noFontRequester());

    filetree::TempTree tree;
    // The broken fonts are written inside a block so every stream closes and flushes before any
    // load reads the files.
    const fs::path dir = fs::path(tree.root());
    {
        // Three damaged files (a very short one, 4000 bytes of filler, and the real font cut short
        // by 10 bytes) plus a name that does not exist give four ways for a load to fail.
        std::ofstream(dir / "short.fnt", std::ios::binary) << "FONT\x10\x00\x00\x00";
        std::ofstream(dir / "magic.fnt", std::ios::binary) << std::string(4000, 'x');
        std::string good = fileText(shippedFonts() + "tessil16.fnt");
        std::ofstream(dir / "cut.fnt", std::ios::binary) << good.substr(0, good.size() - 10);
    }
    // A good font is loaded first so each failure can be seen to drop the font while keeping the
    // brush that font made.
    loadThroughRequester(shippedFonts(), "tessil16.fnt");
    ASSERT_TRUE(painter->hasFont());
    const int wGood = painter->brushWidth();
    for (const char* name : {"short.fnt", "magic.fnt", "cut.fnt", "missing.fnt"}) {
        SCOPED_TRACE(name);
        // The directory gets a trailing slash, matching the form of the shipped fonts path.
        loadThroughRequester(dir.string() + "/", name);
        ASSERT_NE(tw->loadErrorRequester(), nullptr);
        EXPECT_TRUE(tw->loadErrorRequester()->window().isOpen());
        EXPECT_STREQ(tw->loadErrorRequester()->lines()[0], "Error loading font!");
        dismiss(tw->loadErrorRequester());
        // Each failure leaves no font but the good font's brush width, which is why the cases can
        // follow one another without reloading the good font.
        EXPECT_FALSE(painter->hasFont());
        EXPECT_EQ(painter->brushWidth(), wGood);
    }
    // Without a font, "Make" says so again.
    run(makeButton() + kPointerAway);
    EXPECT_TRUE(tw->noFontRequester()->window().isOpen());
}

// ---------------------------------------------------------------------------
// Preferences window

class PreferencesWindowTest : public AppTest {
protected:
    // Installs its own 1024x768 Preferences before AppTest::SetUp so the application opens at that
    // size; the program directory and XDG_CONFIG_HOME are pointed into the temp tree only after
    // opening, so saves from the window land there.
    void SetUp() override {
        // The original program directory and XDG_CONFIG_HOME are kept because both are
        // process-wide and shared with later tests.
        savedDir_ = programDirectory();
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        savedXdg_ = xdg ? std::optional<std::string>(xdg) : std::nullopt;
        ownedPreferences_ = std::make_unique<Preferences>();
        preferences = ownedPreferences_.get();
        preferences->setScreenSize(1024, 768);
        preferences->use();
        AppTest::SetUp();
        pw = preferencesWindow;
        ASSERT_NE(pw, nullptr);
        panelStack->showPanel(pw);
        setProgramDirectory(fs::path(tree.root()).string() + "/");
        setenv("XDG_CONFIG_HOME", (fs::path(tree.root()) / "xdg").c_str(), 1);
    }
    void TearDown() override {
        // The application is torn down before the owned preferences are freed, then the globals
        // are restored; XDG_CONFIG_HOME is unset again if it was unset before.
        AppTest::TearDown();
        ownedPreferences_.reset();
        setProgramDirectory(savedDir_);
        if (savedXdg_)
            setenv("XDG_CONFIG_HOME", savedXdg_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::string at(int x, int y) const { return click(pw->x() + x, pw->y() + y); }
    std::string saveButton() const { return at(80, 29); }
    std::string useButton() const { return at(80, 46); }
    // Centre of pattern cell (r, c): cells are 9 pixels apart starting at (347, 5), plus 4 to
    // reach the middle; cell(2, 5) is window point (396, 27).
    std::string cell(int r, int c) const { return at(347 + 9 * c + 4, 5 + 9 * r + 4); }
    // Clicks the entry whose top is at y, at 8 pixels down, clears up to six characters, types the
    // keys and commits with Enter.
    std::string typeInto(int y, const std::string& keys) const {
        return at(313, y + 8) + clearField(6) + keys + kEnter;
    }

    // The temp tree is a member, so it exists before SetUp points the program directory and the
    // settings place into it.
    filetree::TempTree tree;
    PreferencesWindow* pw = nullptr;

private:
    std::unique_ptr<Preferences> ownedPreferences_;
    std::string savedDir_;
    std::optional<std::string> savedXdg_;
};

TEST_F(PreferencesWindowTest, ShowsTheSettingsInForceAndHoldsTheLimits) {
    EXPECT_EQ(screen->width(), 1024);
    // Entry 3 of the size list is the 1024x768 set in SetUp, so the list shows the size in force.
    EXPECT_EQ(pw->sizes()->selectedIndex(), 3);
    EXPECT_STREQ(pw->sizes()->text(3), "1024x768");
    EXPECT_EQ(pw->minSize()->value(), 33);
    EXPECT_TRUE(pw->patternCell(4, 4)->isSelected());
    EXPECT_FALSE(pw->patternCell(4, 5)->isSelected());
    run(kPointerAway);
    EXPECT_TRUE(screen->device().writePng(shotPath("preferences_window.png")));

    run(typeInto(22, "key 08\nsteps 1\nkey 06\nsteps 1\n") + kPointerAway); // 75
    EXPECT_EQ(pw->minSize()->value(), 60);
    EXPECT_EQ(preferences->edit().min_drawarea_percent, 60);
    EXPECT_EQ(preferences->minDrawAreaPercent(), 33); // not in force before "Use"
    run(typeInto(39, "key 03\nsteps 1\nkey 0b\nsteps 1\n") + kPointerAway); // 20
    EXPECT_EQ(preferences->edit().max_brush_size, 20);
    run(typeInto(5, "key 04\nsteps 1\nkey 0b\nsteps 1\nkey 0b\nsteps 1\n") + kPointerAway); // 300
    EXPECT_EQ(preferences->edit().undobuffer_size, 300);
    // Use puts all three pending values from edit() in force at once.
    run(useButton() + kPointerAway);
    EXPECT_EQ(preferences->minDrawAreaPercent(), 60);
    EXPECT_EQ(preferences->maxBrushSize(), 20);
    EXPECT_EQ(preferences->undoBufferSize(), 300);
}

TEST_F(PreferencesWindowTest, PatternCellUseRepaintsSaveWritesAndARestartReadsIt) {
    // A backdrop pixel right of the picture whose pattern cell is (2, 5).
    const int x = 1021, y = 98;
    // The backdrop pattern repeats every 8 pixels, so 1021 % 8 = 5 and 98 % 8 = 2 tie this pixel
    // to pattern row 2, column 5.
    ASSERT_EQ(x % 8, 5);
    ASSERT_EQ(y % 8, 2);
    // The pixel shows pen 2 until Use; once the cell's new value 1 is in force it shows pen 1.
    EXPECT_EQ(screenPixel(x, y), screen->pen(2));
    run(cell(2, 5) + kPointerAway);
    EXPECT_EQ(preferences->edit().pattern[2][5], 1);
    EXPECT_EQ(screenPixel(x, y), screen->pen(2)); // not before "Use"
    run(useButton() + kPointerAway);
    EXPECT_EQ(preferences->patternCell(2, 5), 1);
    EXPECT_EQ(screenPixel(x, y), screen->pen(1));

    run(saveButton() + kPointerAway);
    // Save writes tessil.cfg into the program directory, which SetUp pointed at the temp tree.
    const fs::path saved = fs::path(tree.root()) / "tessil.cfg";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_NE(fileText(saved).find("pattern: 2 0 0 1 0 0 1 0 0\n"), std::string::npos);
    // A fresh Preferences read from settingsReadPath behaves as the next start would, and sees
    // both the new cell and the screen width.
    Preferences restarted(settingsReadPath(programDirectory()).c_str());
    EXPECT_EQ(restarted.patternCell(2, 5), 1);
    EXPECT_EQ(restarted.screenWidth(), 1024);
    EXPECT_EQ(pw->saveErrorRequester(), nullptr);
}

TEST_F(PreferencesWindowTest, ScreenSizeWaitsForTheNextStart) {
    // Window y = 5 + 3 + 10 + 5 = 23 lands on the second row of the size list, index 1, as the
    // next check confirms.
    run(at(150, 5 + 3 + 10 + 5) + kPointerAway); // "640x480"
    EXPECT_EQ(pw->sizes()->selectedIndex(), 1);
    EXPECT_EQ(preferences->edit().screen_width, 640);
    run(useButton() + kPointerAway);
    EXPECT_EQ(preferences->screenWidth(), 640);
    EXPECT_EQ(preferences->screenHeight(), 480);
    // Use stores the new size, but the open screen keeps 1024x768 until the next start.
    EXPECT_EQ(screen->width(), 1024);
    EXPECT_EQ(screen->height(), 768);
}

// An installed program cannot write its directory: the user's settings place is used.
TEST_F(PreferencesWindowTest, SaveGoesToTheXdgPlaceWhenTheProgramDirectoryIsReadOnly) {
    // The user settings path lies under the XDG_CONFIG_HOME that SetUp set to the temp tree.
    const fs::path user = fs::path(tree.root()) / "xdg/tessil/tessil.cfg";
    EXPECT_EQ(userSettingsPath(), user.string());
    // Two unwritable program directories: one that does not exist, and a 0555 one, added only when
    // not running as root because root ignores permission bits.
    std::vector<std::string> readOnly = {(fs::path(tree.root()) / "missing").string() + "/"};
    if (geteuid() != 0) { // root writes anywhere
        fs::create_directories(fs::path(tree.root()) / "ro");
        chmod((fs::path(tree.root()) / "ro").c_str(), 0555);
        readOnly.push_back((fs::path(tree.root()) / "ro").string() + "/");
    }
    for (const std::string& dir : readOnly) {
        SCOPED_TRACE(dir);
        // The user file is removed at the start of each pass so the fallback to the program
        // directory can be checked again.
        fs::remove(user);
        setProgramDirectory(dir);
        // With no user file, reading still points at the program directory's file even though that
        // directory cannot be written.
        EXPECT_EQ(settingsReadPath(dir), dir + "tessil.cfg"); // nothing of the user's yet
        // Toggling a cell and saving: the program directory fails, so the file appears at the user
        // path instead.
        run(cell(6, 1) + saveButton() + kPointerAway);
        ASSERT_TRUE(fs::exists(user));
        // Once the user file exists, reading prefers it to the program directory.
        EXPECT_EQ(settingsReadPath(dir), user.string());
        EXPECT_EQ(Preferences(user.c_str()).patternCell(6, 1),
                  preferences->edit().pattern[6][1]);
        EXPECT_EQ(pw->saveErrorRequester(), nullptr);
    }
    // Unset or relative XDG_CONFIG_HOME means ~/.config.
    const char* home = std::getenv("HOME");
    // HOME is restored by value; if it was unset it comes back as an empty string, not unset.
    const std::string savedHome = home ? home : "";
    setenv("HOME", "/home/ann", 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(userSettingsPath(), "/home/ann/.config/tessil/tessil.cfg");
    setenv("XDG_CONFIG_HOME", "rel", 1);
    EXPECT_EQ(userSettingsPath(), "/home/ann/.config/tessil/tessil.cfg");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(PreferencesWindowTest, AFailedSaveIsReported) {
    // Neither the program directory nor the settings place can be written.
    std::ofstream(fs::path(tree.root()) / "file") << "x";
    setProgramDirectory((fs::path(tree.root()) / "missing").string() + "/");
    setenv("XDG_CONFIG_HOME", (fs::path(tree.root()) / "file").c_str(), 1);
    run(saveButton() + kPointerAway);
    ASSERT_NE(pw->saveErrorRequester(), nullptr);
    EXPECT_TRUE(pw->saveErrorRequester()->window().isOpen());
    // Only the start of the first line is checked, so text after "Could not save" may vary.
    EXPECT_NE(std::string(pw->saveErrorRequester()->lines()[0]).find("Could not save"),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// Keys help and about

TEST(KeysHelpText, LinesAreCutAtEveryKindOfLineEnd) {
    // Each case pairs a help text with the lines it must give.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\rb\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b"}}, // the text after the last line end is not a line
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\tx\x01y\xff\n", {" x y "}},
        {"", {}},
    };
    // The cases show that "\r\n", "\n\r" and a lone "\r" each end one line, that an empty text
    // gives no lines, and that a tab, a control byte and 0xff each become a space.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeysHelpWindow::lines(c.text), c.lines);
    }
}

// The help names each key the dispatch acts on exactly once, and no other.
TEST(KeysHelpText, ListsEachDispatchedKeyExactlyOnce) {
    std::map<std::string, int> listed;
    // Only lines shaped like "key - text" are counted; for "    s  - Draw connected" start is 4,
    // end 5, dash 7, so the key is "s".
    for (const std::string& line : KeysHelpWindow::lines(KeysHelpWindow::text())) {
        // "<spaces>KEY<spaces>- text"
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const size_t end = line.find(' ', start);
        if (end == std::string::npos) continue;
        const size_t dash = line.find_first_not_of(' ', end);
        if (dash == std::string::npos || line.compare(dash, 2, "- ") != 0) continue;
        ++listed[line.substr(start, end - start)];
    }
    std::map<std::string, int> dispatched;
    // Counting the dispatched names too catches a key that the dispatch lists twice.
    for (const std::string& k : shortcutKeyNames()) ++dispatched[k];
    for (const auto& [k, n] : listed) EXPECT_EQ(n, 1) << "help lists " << k << " " << n << " times";
    for (const auto& [k, n] : dispatched) EXPECT_EQ(n, 1) << k;
    // std::map iterates in key order, so the two name lists come out sorted and are equal only
    // when both sets match.
    std::vector<std::string> a, b;
    for (const auto& [k, n] : listed) a.push_back(k);
    for (const auto& [k, n] : dispatched) b.push_back(k);
    EXPECT_EQ(a, b);
    // The 64 pins the size of the set, so a key dropped from both the help and the dispatch would
    // still be noticed.
    EXPECT_EQ(a.size(), 64u);
}

class KeysHelpTest : public AppTest {};

// 'd' and 's' do what the help says (the older help had them the other way round).
TEST_F(KeysHelpTest, HelpWindowOpensWithTheTextAndTheKeysAgree) {
    run(key("1f") + kPointerAway); // s
    EXPECT_EQ(painter->toolKind(), ToolKind::kConnectedDraw);
    run(key("20") + kPointerAway); // d
    EXPECT_EQ(painter->toolKind(), ToolKind::kFreehand);
    // Lines are compared whole, leading spaces included.
    const auto lines = KeysHelpWindow::lines(KeysHelpWindow::text());
    const auto has = [&](const char* text) {
        return std::find(lines.begin(), lines.end(), std::string(text)) != lines.end();
    };
    EXPECT_TRUE(has("    s  - Draw connected"));
    EXPECT_TRUE(has("    d  - Draw (dots, not connected)"));

    showKeysHelp();
    ASSERT_NE(keysHelpWindow, nullptr);
    Window& w = keysHelpWindow->window();
    EXPECT_TRUE(w.isOpen());
    EXPECT_STREQ(w.windowRec()->title, "Tessil Keys Help");
    // The window is centred on the 800x600 screen: x = (800 - 460) / 2 = 170 and y = (600 - 300) /
    // 2 = 150.
    EXPECT_EQ(w.x(), (800 - 460) / 2);
    EXPECT_EQ(w.y(), (600 - 300) / 2);
    // The list holds one row for each help line.
    EXPECT_EQ(keysHelpWindow->list().count(), static_cast<int>(lines.size()));
    EXPECT_TRUE(screen->device().writePng(shotPath("keys_help_window.png")));
    run(click(w.x() + 230, w.y() + 282) + kPointerAway); // "OK"
    EXPECT_FALSE(w.isOpen());
    showKeysHelp(); // made once, shown again
    EXPECT_TRUE(keysHelpWindow->window().isOpen());
}

TEST_F(KeysHelpTest, AboutBox) {
    // Only a screenshot of the about box is written; nothing in it is checked.
    showAbout();
    run(kPointerAway);
    EXPECT_TRUE(screen->device().writePng(shotPath("about_box.png")));
}
