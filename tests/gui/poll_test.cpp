// The pointer sprite, the poll, one event-loop step and window handling, fed
// through the headless display like desktop input.

#include "GuiTestSupport.h"

#include "gui/EventPoll.h"
#include "gui/WindowGraphics.h"

namespace {

class PollTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = openScreen(640, 400);
        dev = &screen->device();
    }
    void TearDown() override {
        windows.clear();
        screen.reset();
    }
    RecordingWindow& open(int x, int y, int w, int h, const char* title = nullptr) {
        windows.push_back(std::make_unique<RecordingWindow>(screen.get(), x, y, w, h, title));
        return *windows.back();
    }
    void move(int x, int y) { dev->injectPointer(x, y); }
    void press(int button = 0) { dev->injectButton(button, true); }
    void release(int button = 0) { dev->injectButton(button, false); }
    void steps(int n = 1) {
        for (int i = 0; i < n; ++i) screen->step();
    }

    std::unique_ptr<Screen> screen;
    platform::VideoDevice* dev = nullptr;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
};

using Log = std::vector<std::string>;

TEST_F(PollTest, PointerSaveUnderRestoresExactlyWhatWasUnderIt) {
    MouseState& mouse = windowSystem().mouse();
    mouse.hide();
    WindowSystem& ws = windowSystem();
    for (int y = 0; y < 400; ++y) {
        uint8_t row[640];
        for (int x = 0; x < 640; ++x) row[x] = static_cast<uint8_t>(x * 7 + y * 13);
        ws.writeScreen(0, y, row, 640);
    }
    std::vector<uint8_t> before(dev->frameBuffer(), dev->frameBuffer() + 640 * 400);

    screen->setPen(10, 200);
    mouse.show();
    for (auto [x, y] :
         {std::pair{100, 100}, {101, 103}, {635, 395}, {-20, -20}, {639, 0}, {5, 399}}) {
        move(x, y);
        screen->poll();
        int cx = std::clamp(x, 0, 639), cy = std::clamp(y, 0, 399);
        EXPECT_EQ(screenPixel(*screen, cx, cy), 200) << "the arrow's tip in pen 10";
    }
    mouse.hide();
    std::vector<uint8_t> after(dev->frameBuffer(), dev->frameBuffer() + 640 * 400);
    EXPECT_EQ(before, after);

    // A refresh under the pointer hides it for the copy and draws it again on top.
    RecordingWindow& w = open(0, 0, 200, 200);
    fillWindowBitmap(w, 33);
    move(50, 50);
    screen->poll();
    mouse.show();
    windowRefresh(w.windowRec());
    EXPECT_EQ(screenPixel(*screen, 50, 50), 200);
    mouse.hide();
    EXPECT_EQ(screenPixel(*screen, 50, 50), 33);
    EXPECT_EQ(screenPixel(*screen, 51, 51), 33);
}

TEST_F(PollTest, ActivationFollowsThePointerWithoutRaising) {
    RecordingWindow& a = open(0, 0, 200, 100, "A");
    RecordingWindow& b = open(300, 0, 200, 100, "B");
    move(50, 50);
    steps();
    EXPECT_EQ(activeWindow(), a.windowRec());
    EXPECT_EQ(a.take(true), (Log{"activated"}));
    // The title bars: pen 5 for the active window, pen 3 for the other.
    EXPECT_EQ(a.windowRec()->bitmap[5 * 200 + 5], 5);
    EXPECT_EQ(b.windowRec()->bitmap[5 * 200 + 5], 3);
    EXPECT_EQ(screenPixel(*screen, 5, 5), 5);

    // The hit test includes x0 + width.
    move(500, 50);
    steps();
    EXPECT_EQ(activeWindow(), b.windowRec());
    EXPECT_EQ(a.take(true), (Log{"deactivated"}));
    EXPECT_EQ(b.take(true), (Log{"activated"}));
    EXPECT_EQ(screenPixel(*screen, 5, 5), 3);
    EXPECT_EQ(screenPixel(*screen, 305, 5), 5);
    EXPECT_EQ(screen->screenRec()->windows, b.windowRec()); // b was opened last, still in front

    // Under no window: the front-most becomes active.
    move(600, 300);
    steps();
    EXPECT_EQ(activeWindow(), b.windowRec());
    move(10, 10);
    steps();
    EXPECT_EQ(screen->screenRec()->windows, b.windowRec());
}

TEST_F(PollTest, DraggingFromOneWindowIntoAnother) {
    RecordingWindow& a = open(0, 0, 200, 100);
    RecordingWindow& b = open(300, 0, 200, 100);
    move(50, 50);
    press();
    steps();
    EXPECT_EQ(a.take(), (Log{"down 1 50,50"}));

    move(350, 60);
    steps();
    EXPECT_EQ(b.take(), (Log{"down 1 50,60"})) << "b gets its press when it becomes active";
    EXPECT_EQ(a.take(), Log{});

    release();
    steps();
    EXPECT_EQ(b.take(), (Log{"up 1 50,60"}));

    move(40, 40);
    steps();
    EXPECT_EQ(a.take(), (Log{"up 1 40,40"})) << "a gets its release the next time it is active";
}

TEST_F(PollTest, PressAndReleaseInOnePumpAreSeenByTwoPolls) {
    RecordingWindow& a = open(0, 0, 200, 100);
    move(10, 20);
    press(1);
    release(1);
    steps(2);
    EXPECT_EQ(a.take(), (Log{"down 2 10,20", "up 2 10,20"}));
}

TEST_F(PollTest, WindowWithoutTheButtonBitStillActivatesAndDrags) {
    RecordingWindow& back = open(0, 0, 640, 400);
    RecordingWindow& t = open(100, 100, 200, 100, "Title");
    t.windowRec()->mask &= ~kMaskButtons;
    fillWindowBitmap(back, 1);
    back.refresh();
    t.redraw();
    // Grab the title bar and drag by (+30, +20) in one poll.
    move(150, 110);
    press();
    move(180, 130);
    release();
    steps();
    EXPECT_EQ(activeWindow(), t.windowRec());
    EXPECT_EQ(t.take(), Log{});
    EXPECT_EQ(t.x(), 130);
    EXPECT_EQ(t.y(), 120);
    // The strips it uncovered show the window behind, its new place shows it.
    EXPECT_EQ(screenPixel(*screen, 110, 105), 1);
    EXPECT_EQ(screenPixel(*screen, 130, 120), screen->pen(0));
    EXPECT_EQ(screenPixel(*screen, 135, 125), screen->pen(5));
}

TEST_F(PollTest, PointerMoveCarriesEdgeBytes) {
    RecordingWindow& w = open(0, 0, 640, 400);
    w.windowRec()->mask |= kMaskPointerMove;
    struct Case {
        int x, y;
        int edgeX, edgeY;
    };
    // From (10, 10): moves and whether they push against a limit.
    const Case cases[] = {
        {-5, 10, 1, 0},   // to x 0, moving left
        {-9, 10, 1, 0},   // still at 0 and still pushing
        {20, 10, 0, 0},   //
        {700, 399, 1, 1}, // the right and bottom limits
        {700, 450, 0, 1}, // no horizontal motion
        {600, 350, 0, 0}, //
    };
    move(10, 10);
    steps();
    freeMessages(w.windowRec());
    w.take();
    for (const Case& c : cases) {
        move(c.x, c.y);
        screen->poll();
        GuiMessage* m = w.windowRec()->messages;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->messageClass, POINTER_MOVE);
        EXPECT_EQ(m->x, std::clamp(c.x, 0, 639));
        EXPECT_EQ(m->edgeX, c.edgeX) << c.x << "," << c.y;
        EXPECT_EQ(m->edgeY, c.edgeY) << c.x << "," << c.y;
        freeMessages(w.windowRec());
    }
    // One POINTER_MOVE per poll, however many motions; the motion adds up.
    move(100, 100);
    move(110, 105);
    move(120, 130);
    screen->poll();
    EXPECT_EQ(queuedClasses(w), (std::vector<int>{POINTER_MOVE}));
    EXPECT_EQ(w.windowRec()->messages->dx, 120 - 600);
    EXPECT_EQ(w.windowRec()->messages->dy, 130 - 350);
}

TEST_F(PollTest, KeysReachTheActiveWindow) {
    RecordingWindow& w = open(0, 0, 640, 400);
    move(5, 5);
    for (uint8_t b : {0x2A, 0x1E, 0x9E}) dev->injectScanByte(b);
    steps(3);
    EXPECT_EQ(w.take(), (Log{"key 40 00 2a", "key 40 ff 1e"}));
    // The qualifier is the state at the poll: Shift is up again by then.
    for (uint8_t b : {0xAA, 0xE0, 0x4D, 0xE0, 0xCD}) dev->injectScanByte(b);
    steps();
    EXPECT_EQ(w.take(), (Log{"key 00 e0 4d"}));

    w.windowRec()->mask &= ~kMaskKey;
    dev->injectScanByte(0x3B);
    steps();
    EXPECT_EQ(windowSystem().keys().available(), 0) << "flushed";
    EXPECT_EQ(w.take(), Log{});

    // Reading a key byte directly pumps the input; with nothing left to come it gives up.
    dev->injectScanByte(0x01);
    EXPECT_EQ(windowSystem().waitKeyByte(), 0x01);
    EXPECT_EQ(windowSystem().waitKeyByte(), -1);
}

class Child : public GuiObject {
public:
    Child(GuiObject* parent, int& count) : GuiObject(0, 0, parent, 1), count_(count) {}
    void handle() override { ++count_; }

private:
    int& count_;
};

TEST_F(PollTest, ChildrenAreHandledOnlyWithAMessage) {
    RecordingWindow& w = open(0, 0, 640, 400);
    int count = 0;
    Child c1(&w, count), c2(&w, count);
    move(5, 5);
    steps();
    EXPECT_EQ(count, 0);
    press();
    steps();
    EXPECT_EQ(count, 2);
    steps(3);
    EXPECT_EQ(count, 2);
}

// A child that adds a sibling during the pass; the sibling is handled in the same pass.
class Spawner : public GuiObject {
public:
    Spawner(GuiObject* parent, int& count) : GuiObject(0, 0, parent, 2), count_(count) {}
    void handle() override {
        if (!spawned_) spawned_ = std::make_unique<Child>(parent(), count_);
    }
    std::unique_ptr<Child> spawned_;

private:
    int& count_;
};

TEST_F(PollTest, ChildAddedDuringThePassIsHandledInIt) {
    RecordingWindow& w = open(0, 0, 640, 400);
    int count = 0;
    Spawner s(&w, count);
    move(5, 5);
    press();
    steps();
    EXPECT_EQ(count, 1);
    s.spawned_.reset();
    EXPECT_EQ(w.children().size(), 1);
}

TEST_F(PollTest, BlockedWindowDiscardsOneMessagePerStep) {
    RecordingWindow& w = open(0, 0, 640, 400);
    move(5, 5);
    steps();
    w.take();
    screen->blockAllBut(nullptr);
    GuiMessage m;
    m.messageClass = KEY;
    for (int i = 0; i < 3; ++i) postMessage(w.windowRec(), m);
    steps();
    EXPECT_EQ(queuedClasses(w).size(), 2u);
    steps(2);
    EXPECT_TRUE(queuedClasses(w).empty());
    EXPECT_EQ(w.take(), Log{});
    screen->unblockAllBut(nullptr);
    dev->injectScanByte(0x3B);
    steps();
    EXPECT_EQ(w.take(), (Log{"key 00 00 3b"}));
}

void countRedraw(Window*, void* data) {
    ++*static_cast<int*>(data);
}

TEST_F(PollTest, StepServesRedrawAndRefreshRequests) {
    RecordingWindow& w = open(0, 0, 100, 100);
    int hooks = 0;
    w.addRedrawHook(countRedraw, &hooks);
    w.addRedrawHook(countRedraw, &hooks);
    steps();
    EXPECT_FALSE(screen->refreshRequested());
    screen->requestRedraw();
    steps();
    EXPECT_EQ(hooks, 2);
    EXPECT_FALSE(screen->redrawRequested());
    w.removeRedrawHook(countRedraw, &hooks); // every equal pair goes
    screen->requestRedraw();
    steps();
    EXPECT_EQ(hooks, 2);
    fillWindowBitmap(w, 77);
    screen->requestRefresh();
    steps();
    EXPECT_EQ(screenPixel(*screen, 50, 50), 77);
}

TEST_F(PollTest, QuitFromTheDesktopEndsTheLoop) {
    open(0, 0, 100, 100);
    dev->injectQuit();
    screen->run();
    EXPECT_TRUE(screen->quitRequested());
}

} // namespace
