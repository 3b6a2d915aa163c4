// Input that a gesture on the picture must not take: the press that opens the
// menus, a button whose release went to a requester, keys that give the view a
// new picture in the middle of a brush grab; and what the view must get back
// after the DOS shell.

#include "AppTestSupport.h"

#include "app/CoreCommands.h"
#include "gui/WindowSystem.h"

#include <cstdlib>
#include <optional>

namespace {

constexpr int kBackground = 9;
const std::string kPointerAway = "move 790 590\nsteps 2\n";

// Opens the menus on the top row at x and releases on the item at (itemX, itemY).
std::string menuPick(int titleX, int itemY) {
    const std::string x = std::to_string(titleX);
    return "move " + x + " 0\nsteps 2\npress right\nmove " + x + " 8\npress left\nmove " + x +
           " " + std::to_string(itemY) + "\nrelease left\nrelease right\nsteps 3\n";
}
const std::string kBrushRestore = menuPick(75, 24);
const std::string kBrushHandleCentre = menuPick(75, 24 + 18 * 12);
const std::string kFileQuit = menuPick(30, 72);
const std::string kFileDos = menuPick(30, 60);
// The quit requester's "No" button.
const std::string kAnswerNo = "move " + std::to_string((800 - 320) / 2 + 235) + " " +
                              std::to_string((600 - 116) / 2 + 103) +
                              "\nsteps 2\npress left\nsteps 2\nrelease left\nsteps 2\n";

class InterruptedInputTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        painter->setBg(kBackground);
    }
    // Where a pixel of the picture or the view differs from what the picture was, if anywhere.
    std::optional<std::pair<int, int>> changedPixel(int colour) const {
        const DrawArea& picture = *painter->drawBuffer().workingArea();
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picturePixel(x, y) != colour || viewPixel(x, y) != colour)
                    return std::make_pair(x, y);
        return std::nullopt;
    }
};

} // namespace

// The right press on the top row opens the menus and nothing else: no dot, no
// shape from the top row to where the menu item was picked.
TEST_F(InterruptedInputTest, TheMenuPressNeverReachesThePicture) {
    const std::pair<const char*, const char*> tools[] = {
        {"freehand", "20"}, {"line", "2f"}, {"rectangle", "13"}, {"circle", "12"}};
    for (const auto& [name, key] : tools) {
        SCOPED_TRACE(name);
        run(std::string("key ") + key + "\nsteps 2\n" + kBrushRestore + "move 200 150\nsteps 2\n" +
            kPointerAway);
        EXPECT_EQ(changedPixel(0), std::nullopt);
    }
    run(kBrushRestore + "move 200 150\nsteps 2\nshot menu-pick-leaves-no-trace.png\n" + kPointerAway);
}

// File > Quit answered "No": the pointer moving over the picture afterwards paints nothing.
TEST_F(InterruptedInputTest, QuitAnsweredNoThenMotionPaintsNothing) {
    run(kFileQuit + kAnswerNo + "move 200 150\nsteps 2\nmove 260 170\nsteps 2\n" + kPointerAway);
    EXPECT_EQ(changedPixel(0), std::nullopt);
}

// A requester opening while the view holds a button: its release goes elsewhere,
// so the view lets go of the button and the stroke ends.
TEST_F(InterruptedInputTest, ARequesterEndsTheHeldButton) {
    run("move 100 100\nsteps 2\npress right\nsteps 2\n");
    quitRequestCommand(nullptr, nullptr);
    run("release right\nsteps 2\n" + kAnswerNo + "move 200 150\nsteps 2\nmove 260 170\nsteps 2\n" +
        kPointerAway);
    // The stroke that was under way is gone with its dot.
    EXPECT_EQ(changedPixel(0), std::nullopt);
}

// Back from the DOS shell the pointer over the picture is the crosshair again.
TEST_F(InterruptedInputTest, TheCrosshairComesBackAfterTheDosShell) {
    // No command interpreter: the shell returns at once.
    const char* comspec = std::getenv("COMSPEC");
    const char* shell = std::getenv("SHELL");
    const std::string savedComspec = comspec ? comspec : "", savedShell = shell ? shell : "";
    unsetenv("COMSPEC");
    unsetenv("SHELL");
    run("move 200 150\nsteps 2\n");
    EXPECT_EQ(windowSystem().mouse().image.pixels, PictureView::crosshair().pixels);
    run(kFileDos + "move 210 160\nsteps 2\n");
    EXPECT_EQ(windowSystem().mouse().image.pixels, PictureView::crosshair().pixels);
    if (comspec) setenv("COMSPEC", savedComspec.c_str(), 1);
    if (shell) setenv("SHELL", savedShell.c_str(), 1);
}

// Brush > Handle Center on a 6 x 4 brush: (6 / 2 - 1, 4 / 2 - 1).
TEST_F(InterruptedInputTest, HandleCentreFromTheBrushMenu) {
    painter->squareBrush(6, 4);
    run(kBrushHandleCentre);
    EXPECT_EQ(painter->handleX(), 2);
    EXPECT_EQ(painter->handleY(), 1);
}

// A right-button brush grab interrupted by a key that shows another frame, the
// other buffer, or an undone picture: no stray cross stays on the view, and
// finishing the drag commits none of its pixels (the cross inverts colour 0 to 255).
TEST_F(InterruptedInputTest, BrushGrabInterruptedByAKeyThatRebuildsTheView) {
    const std::pair<const char*, const char*> keys[] = {
        {"previous frame", "02"}, {"next frame", "03"}, {"other buffer", "24"}, {"undo", "16"}};
    painter->addFrame();
    painter->addBuffer();
    painter->goToBuffer(0);
    for (const auto& [name, code] : keys) {
        SCOPED_TRACE(name);
        run(key("30") + "move 40 40\nsteps 2\npress right\nsteps 2\nmove 90 70\nsteps 2\nkey " +
            code + "\nsteps 2\nmove 120 90\nsteps 2\nrelease right\nsteps 2\n" + kPointerAway);
        const DrawArea& picture = *painter->drawBuffer().workingArea();
        int stray = 0, differ = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                stray += picturePixel(x, y) == 255 || viewPixel(x, y) == 255;
                differ += picturePixel(x, y) != viewPixel(x, y);
            }
        EXPECT_EQ(stray, 0);
        EXPECT_EQ(differ, 0);
    }
}
