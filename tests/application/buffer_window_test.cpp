// The buffer window and the animation window in a running application:
// buffers added, deleted, swapped and chosen from the list, the size fields,
// resize by crop and by scale (one frame and several), the preview, and the
// frames stepped, added and deleted from the window, the keys and the menu.

#include "AppTestSupport.h"

#include "app/AnimationWindow.h"
#include "app/BufferWindow.h"
#include "app/FileCommands.h"
#include "base/store/BufferSet.h"
#include "base/store/UndoBuffer.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/panel/PanelStack.h"
#include "gui/requester/Requester.h"
#include "platform/HeadlessVideoDevice.h"

#include <cstdlib>
#include <filesystem>

namespace {

const std::string kPointerAway = "move 400 10\nsteps 2\n";
const char* const kJ = "24";
const char* const kOne = "02";
const char* const kTwo = "03";

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
    return (std::filesystem::path(dir && *dir ? dir : ".") / name).string();
}

} // namespace

class BufferWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        bw = bufferWindow;
        aw = animationWindow;
        ASSERT_NE(bw, nullptr);
        ASSERT_NE(aw, nullptr);
        panelStack->showPanel(bw);
        panelStack->showPanel(aw);
    }

    // A click at window position (x, y) of w.
    static std::string at(const Window* w, int x, int y) { return click(w->x() + x, w->y() + y); }
    // A click on a 60 x 15 text button of the buffer window at (x, y).
    std::string button(int x, int y) const { return at(bw, x + 30, y + 7); }
    std::string addButton() const { return button(120, 5); }
    std::string deleteButton() const { return button(120, 39); }
    std::string goToButton() const { return button(190, 22); }
    std::string resizeButton() const { return button(480, 43); }
    std::string previewButton() const { return button(702, 5); }
    // The arrows beside the Width (0) and Height (1) fields.
    std::string arrow(int field, bool up) const { return at(bw, up ? 552 : 570, 13 + 19 * field); }
    std::string listRow(int row) const {
        const int h = bw->list()->rowHeight();
        return at(bw, 360, 5 + 2 + (row - bw->list()->firstVisible()) * h + h / 2);
    }
    // The animation window's 40 x 15 buttons.
    std::string animButton(int x, int y) const { return at(aw, x + 20, y + 7); }
    std::string firstButton() const { return animButton(120, 22); }
    std::string previousButton() const { return animButton(162, 22); }
    std::string nextButton() const { return animButton(204, 22); }
    std::string lastButton() const { return animButton(246, 22); }
    std::string addFrameButton() const { return animButton(162, 39); }
    std::string delFrameButton() const { return animButton(204, 39); }

    // The button of index answer of an open requester.
    std::string answer(Requester& r, int index) const {
        Button& b = r.button(index);
        return click(r.window().x() + b.x() + 10, r.window().y() + b.y() + 5);
    }
    void setSize(int width, int height) {
        bw->sizeField(0)->setValue(width);
        bw->sizeField(1)->setValue(height);
    }
    int listPen(int i) const { return bw->list()->textPen(i); }

    BufferWindow* bw = nullptr;
    AnimationWindow* aw = nullptr;
};

TEST_F(BufferWindowTest, AddUntilSixteenThenTheErrorAndDeleteDownToTheOnlyOne) {
    std::string adds;
    for (int i = 0; i < 15; ++i) adds += addButton();
    run(adds + kPointerAway);
    EXPECT_EQ(painter->bufferCount(), 16);
    EXPECT_EQ(bw->list()->count(), 16);
    EXPECT_EQ(bw->list()->selectedIndex(), 15);
    EXPECT_EQ(errorRequester, nullptr);
    ASSERT_TRUE(screen->device().writePng(shotPath("buffer_window.png")));

    run(addButton());
    EXPECT_EQ(painter->bufferCount(), 16);
    ASSERT_NE(errorRequester, nullptr);
    EXPECT_TRUE(errorRequester->window().isOpen());
    EXPECT_STREQ(errorRequester->lines()[0], "Maximum number of buffers exceeded");
    run(answer(*errorRequester, 0));
    EXPECT_FALSE(errorRequester->window().isOpen());

    // "Delete" asks first; "No" keeps the buffer, "Yes" deletes it.
    run(deleteButton());
    Requester* nuke = bw->nukeRequester();
    ASSERT_NE(nuke, nullptr);
    EXPECT_TRUE(nuke->window().isOpen());
    EXPECT_STREQ(nuke->lines()[0], "Nuke buffer?");
    run(answer(*nuke, 1));
    EXPECT_EQ(painter->bufferCount(), 16);
    for (int n = 16; n > 1; --n) {
        run(deleteButton());
        run(answer(*nuke, 0));
        ASSERT_EQ(painter->bufferCount(), n - 1);
        EXPECT_EQ(bw->list()->count(), n - 1);
    }

    // The only buffer stays, with the error.
    run(deleteButton() + kPointerAway);
    EXPECT_FALSE(nuke->window().isOpen());
    EXPECT_EQ(painter->bufferCount(), 1);
    Requester* failure = fileFailureRequester();
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->window().isOpen());
    EXPECT_STREQ(failure->lines()[0], "Error, can't delete the only buffer!");
    EXPECT_STREQ(failure->window().windowRec()->title, "TESSIL ERROR MESSAGE");
    run(answer(*failure, 0));
}

TEST_F(BufferWindowTest, SwapWithJAndGoToAndChooseFromTheList) {
    run(addButton() + addButton() + kPointerAway); // buffers 0, 1, 2; 2 current
    ASSERT_EQ(painter->currentBuffer(), 2);
    run(listRow(1) + kPointerAway); // 1 current, 2 previous
    ASSERT_EQ(painter->currentBuffer(), 1);
    EXPECT_EQ(bw->list()->selectedIndex(), 1);
    EXPECT_EQ(listPen(2), 8);
    EXPECT_EQ(listPen(0), 1);

    run(key(kJ));
    EXPECT_EQ(painter->currentBuffer(), 2);
    EXPECT_EQ(bw->list()->selectedIndex(), 2);
    EXPECT_EQ(listPen(1), 8);
    EXPECT_EQ(listPen(2), 1);
    run(key(kJ));
    EXPECT_EQ(painter->currentBuffer(), 1);
    EXPECT_EQ(bw->list()->selectedIndex(), 1);
    EXPECT_EQ(listPen(2), 8);
    run(goToButton());
    EXPECT_EQ(painter->currentBuffer(), 2);
    run(goToButton());
    EXPECT_EQ(painter->currentBuffer(), 1);

    // A click on a row makes it current; the one left becomes the previous.
    run(listRow(0) + kPointerAway);
    EXPECT_EQ(painter->currentBuffer(), 0);
    EXPECT_EQ(bw->list()->selectedIndex(), 0);
    EXPECT_EQ(listPen(1), 8);
    EXPECT_STREQ(bw->list()->text(0), painter->bufferName(0));
    // The current one again changes nothing.
    run(listRow(0) + kPointerAway);
    EXPECT_EQ(painter->currentBuffer(), 0);
    EXPECT_EQ(bw->list()->count(), 3);
}

TEST_F(BufferWindowTest, SizeArrowsStopAtOneAndResizeCropsOrScales) {
    EXPECT_EQ(bw->sizeField(0)->value(), 320);
    EXPECT_EQ(bw->sizeField(1)->value(), 200);
    setSize(2, 1);
    run(arrow(0, false) + arrow(0, false) + arrow(1, false) + arrow(1, true) + kPointerAway);
    EXPECT_EQ(bw->sizeField(0)->value(), 1);
    EXPECT_EQ(bw->sizeField(1)->value(), 2);

    // Corners of distinct colours, and a stroke that could be undone.
    DrawArea* area = painter->drawBuffer().workingArea();
    area->setPixel(0, 0, 1);
    area->setPixel(319, 0, 2);
    area->setPixel(0, 199, 3);
    area->setPixel(319, 199, 4);
    area->setPixel(99, 49, 5);
    run(key("2f") + drag(10, 20, 40, 20) + kPointerAway); // v, then a line
    ASSERT_EQ(picturePixel(20, 20), 31);
    ASSERT_GT(painter->undoBuffer().undoCount(), 0);

    // "No" changes nothing.
    setSize(100, 50);
    run(resizeButton());
    Requester* question = bw->resizeRequester();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->lines()[0], "Change buffer size?");
    ASSERT_EQ(question->buttonCount(), 3);
    run(answer(*question, 2) + kPointerAway);
    EXPECT_EQ(painter->width(), 320);

    // "Yes" crops at the top-left corner.
    run(resizeButton() + answer(*question, 0) + kPointerAway);
    EXPECT_EQ(painter->width(), 100);
    EXPECT_EQ(painter->height(), 50);
    EXPECT_EQ(picturePixel(0, 0), 1);
    EXPECT_EQ(picturePixel(99, 49), 5);
    EXPECT_EQ(picturePixel(20, 20), 31);
    // The old size's undo records are gone: undo leaves the resized picture whole.
    EXPECT_EQ(painter->undoBuffer().undoCount(), 0);
    run(key("16") + kPointerAway); // u
    EXPECT_EQ(painter->width(), 100);
    EXPECT_EQ(picturePixel(20, 20), 31);

    // "Yes" to a larger size pads with colour 0; "Resize" scales.
    setSize(200, 100);
    run(resizeButton() + answer(*question, 0) + kPointerAway);
    EXPECT_EQ(painter->width(), 200);
    EXPECT_EQ(picturePixel(199, 99), 0);
    EXPECT_EQ(picturePixel(99, 49), 5);
    EXPECT_EQ(bw->sizeField(0)->value(), 200);

    // Halving samples every second pixel from the top-left.
    painter->drawBuffer().workingArea()->setPixel(198, 98, 4);
    painter->drawBuffer().workingArea()->setPixel(98, 48, 5);
    setSize(100, 50);
    run(resizeButton() + answer(*question, 1) + kPointerAway);
    EXPECT_EQ(painter->width(), 100);
    EXPECT_EQ(painter->height(), 50);
    EXPECT_EQ(picturePixel(0, 0), 1);
    EXPECT_EQ(picturePixel(99, 49), 4);
    EXPECT_EQ(picturePixel(49, 24), 5);
    run(key("16") + kPointerAway);
    EXPECT_EQ(painter->width(), 100);
}

TEST_F(BufferWindowTest, ResizeOfSeveralFramesResizesEveryFrame) {
    run(addFrameButton() + addFrameButton() + kPointerAway);
    ASSERT_EQ(painter->frameCount(), 3);
    for (int f = 0; f < 3; ++f) {
        painter->goToFrame(f);
        painter->drawBuffer().workingArea()->setPixel(0, 0, 40 + f);
    }
    painter->goToFrame(1);
    setSize(30, 20);
    run(resizeButton());
    ASSERT_NE(bw->resizeRequester(), nullptr);
    run(answer(*bw->resizeRequester(), 1) + kPointerAway);
    EXPECT_EQ(painter->frameCount(), 3);
    EXPECT_EQ(painter->currentFrame(), 1);
    for (int f : {0, 2, 1}) {
        painter->goToFrame(f);
        EXPECT_EQ(painter->width(), 30) << f;
        EXPECT_EQ(painter->height(), 20) << f;
        EXPECT_EQ(picturePixel(0, 0), 40 + f) << f;
    }
}

TEST_F(BufferWindowTest, PreviewShowsThePictureAndReturns) {
    auto& dev = static_cast<platform::HeadlessVideoDevice&>(screen->device());
    const int before = dev.presentCount();
    const int buttonPixel = screenPixel(bw->x() + 722, bw->y() + 10);
    run(previewButton() + kPointerAway);
    EXPECT_GT(dev.presentCount(), before);
    EXPECT_EQ(BufferWindow::previewMode(), 0);
    EXPECT_EQ(dev.width(), 800);
    EXPECT_EQ(dev.height(), 600);
    EXPECT_EQ(screenPixel(bw->x() + 722, bw->y() + 10), buttonPixel) << "the windows are back";
}

TEST_F(BufferWindowTest, FramesStepAddAndDeleteFromTheWindowAndTheKeys) {
    EXPECT_TRUE(aw->deleteButton()->isDisabled());
    run(addFrameButton() + addFrameButton() + kPointerAway);
    ASSERT_EQ(painter->frameCount(), 3);
    EXPECT_FALSE(aw->deleteButton()->isDisabled());
    EXPECT_EQ(aw->slider()->horizontalPositions(), 3);

    // A different mark on each frame: a dot at x = 10, 20, 30.
    run(key("20"));
    for (int f = 0; f < 3; ++f) {
        aw->goToFrame(f);
        run(click(10 + 10 * f, 30) + kPointerAway);
    }
    auto marks = [this] {
        std::string m;
        for (int x : {10, 20, 30}) m += picturePixel(x, 30) == 31 ? 'x' : '.';
        return m;
    };
    ASSERT_EQ(painter->currentFrame(), 2);
    ASSERT_EQ(marks(), "..x");
    EXPECT_EQ(aw->frameField()->value(), 2);
    EXPECT_EQ(aw->slider()->horizontalPosition(), 2);
    ASSERT_TRUE(screen->device().writePng(shotPath("animation_window.png")));

    // '2' and ">|" wrap from the last to the first; '1' and "|<" back again.
    run(key(kTwo));
    EXPECT_EQ(painter->currentFrame(), 0);
    EXPECT_EQ(marks(), "x..");
    EXPECT_EQ(aw->frameField()->value(), 0);
    EXPECT_EQ(aw->slider()->horizontalPosition(), 0);
    run(key(kOne));
    EXPECT_EQ(painter->currentFrame(), 2);
    EXPECT_EQ(aw->frameField()->value(), 2);
    run(nextButton());
    EXPECT_EQ(painter->currentFrame(), 0);
    run(previousButton());
    EXPECT_EQ(painter->currentFrame(), 2);
    run(firstButton());
    EXPECT_EQ(painter->currentFrame(), 0);
    run(nextButton());
    EXPECT_EQ(marks(), ".x.");
    EXPECT_EQ(aw->slider()->horizontalPosition(), 1);
    run(lastButton());
    EXPECT_EQ(painter->currentFrame(), 2);

    // Deleting the middle frame: "No" keeps it, "Yes" removes it.
    run(previousButton() + delFrameButton());
    Requester* question = aw->deleteRequester();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->lines()[0], "Delete frame?");
    run(answer(*question, 1) + kPointerAway);
    EXPECT_EQ(painter->frameCount(), 3);
    run(delFrameButton() + answer(*question, 0) + kPointerAway);
    ASSERT_EQ(painter->frameCount(), 2);
    EXPECT_EQ(painter->currentFrame(), 0);
    EXPECT_EQ(marks(), "x..");
    run(key(kTwo));
    EXPECT_EQ(marks(), "..x");
    EXPECT_EQ(aw->slider()->horizontalPositions(), 2);

    // A typed frame number beyond the last goes to the last.
    run(addFrameButton() + addFrameButton() + addFrameButton() + firstButton());
    ASSERT_EQ(painter->frameCount(), 5);
    run(at(aw, 550, 13) + "key e0 4f\nsteps 2\n" + "key 0e\nsteps 2\nkey 0e\nsteps 2\n" +
        "key 0a\nsteps 1\nkey 0a\nsteps 1\nkey 1c\nsteps 2\n" + kPointerAway);
    EXPECT_EQ(painter->currentFrame(), 4);
    EXPECT_EQ(aw->frameField()->value(), 4);

    // Deleting down to one frame disables "Del" again.
    for (int i = 0; i < 4; ++i) run(delFrameButton() + answer(*question, 0));
    EXPECT_EQ(painter->frameCount(), 1);
    EXPECT_TRUE(aw->deleteButton()->isDisabled());
}
