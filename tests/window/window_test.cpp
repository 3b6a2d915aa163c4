// Windows on the headless screen: closing, centring, activation, title bars,
// the window pointer, title-bar drags and the tool-window base.

#include "WindowTestSupport.h"

#include "base/Error.h"
#include "gui/font/FontSheet.h"
#include "gui/panel/PanelStack.h"
#include "gui/panel/ToolWindow.h"

#include <climits>

namespace {

bool inside(int x, int y, int x0, int y0, int w, int h) {
    return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

TEST_F(WindowTest, ClosingTheFrontWindowRepaintsExactlyWhatItCovered) {
    RecordingWindow& a = open(0, 0, 400, 300, "Back");
    RecordingWindow& b = open(100, 80, 300, 200, "Middle");
    RecordingWindow& c = open(250, 150, 300, 200, "Front"); // reaches where no window lies
    pattern(a, 1);
    pattern(b, 2);
    pattern(c, 3);
    clearFrameBuffer(*screen, 0xEE);
    move(500, 320);
    steps(); // opening asked for a refresh of every window
    EXPECT_EQ(activeWindow(), c.windowRec());
    std::vector<uint8_t> before = frame();
    EXPECT_EQ(before, composite(before));

    c.close();
    EXPECT_FALSE(c.isOpen());
    // The front-most window left becomes active; its title bar is drawn active on the screen.
    EXPECT_EQ(activeWindow(), b.windowRec());
    EXPECT_EQ(b.windowRec()->bitmap[5 * 300 + 30], screen->pen(5));
    // Exactly what c covered changed: from b where b lies, else from a; the
    // part that no window covers keeps c's old pixels.
    std::vector<uint8_t> after = frame();
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            int expected = before[y * 640 + x];
            if (inside(x, y, 100, 80, 300, 200))
                expected = b.windowRec()->bitmap[(y - 80) * 300 + (x - 100)];
            else if (inside(x, y, 0, 0, 400, 300) && inside(x, y, 250, 150, 300, 200))
                expected = a.windowRec()->bitmap[y * 400 + x];
            wrong += after[y * 640 + x] != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(at(500, 320), before[320 * 640 + 500]);

    // Opening it again brings it to the front with a fresh bitmap, drawn at once.
    c.openAgain();
    EXPECT_EQ(screen->screenRec()->windows, c.windowRec());
    EXPECT_EQ(at(260, 175), screen->pen(0));
}

TEST_F(WindowTest, CentringPutsTheOddPixelRightAndBelow) {
    struct Case {
        int width, height, x, y;
    };
    const Case cases[] = {
        {100, 50, 270, 175}, // even differences
        {101, 51, 269, 174}, // odd: one pixel more to the right and below
        {640, 400, 0, 0},    //
        {642, 403, -1, -1},  // larger than the screen
    };
    for (const Case& c : cases) {
        Window w(screen.get(), c.width, c.height, "Centred", false, 7, 9, 0);
        EXPECT_EQ(w.x(), 7);
        w.windowRec()->flags |= kWindowCentre | kWindowActive;
        w.openAgain();
        EXPECT_EQ(w.x(), c.x) << c.width;
        EXPECT_EQ(w.y(), c.y) << c.height;
        if (c.width < 640) {
            EXPECT_EQ(640 - w.x() - c.width - w.x(), c.width % 2);
        }
        // State bit 1 before opening makes it the active window.
        EXPECT_EQ(activeWindow(), w.windowRec());
        EXPECT_EQ(w.windowRec()->bitmap[5 * c.width + 25], screen->pen(5));
    }
}

TEST_F(WindowTest, ActivationByThePointerOrAClickDoesNotRaise) {
    RecordingWindow& back = open(0, 0, 300, 200, "Back");
    RecordingWindow& front = open(200, 100, 300, 200, "Front");
    pattern(back, 1);
    pattern(front, 2);
    move(50, 50);
    steps();
    EXPECT_EQ(activeWindow(), back.windowRec());
    EXPECT_EQ(back.take(true), (Log{"activated"}));
    move(60, 120);
    press();
    steps();
    release();
    steps();
    EXPECT_EQ(back.take(), (Log{"down 1 60,120", "up 1 60,120"}));
    EXPECT_EQ(screen->screenRec()->windows, front.windowRec());
    EXPECT_EQ(screen->screenRec()->windows->next, back.windowRec());
    // The overlap still shows the front window; the title bars show who is active.
    std::vector<uint8_t> now = frame();
    EXPECT_EQ(now, composite(now));
    EXPECT_EQ(at(250, 150), front.windowRec()->bitmap[50 * 300 + 50]);
    EXPECT_EQ(at(150, 10), screen->pen(5));
    EXPECT_FALSE(front.windowRec()->flags & kWindowActive);
}

TEST_F(WindowTest, TitleBarHeightFollowsTheScreenFont) {
    struct Case {
        int fontHeight, titleHeight, refreshHeight;
    };
    const Case cases[] = {{8, 20, 16}, {10, 20, 16}, {11, 21, 17}, {14, 24, 20}};
    Font* builtin = screen->screenRec()->font;
    for (const Case& c : cases) {
        std::vector<GlyphBitmap> glyphs(fontfile::kGlyphCount);
        std::vector<uint8_t> image = FontSheet::pack(c.fontHeight, glyphs).encode();
        Font font;
        ASSERT_EQ(fontAttachEmbedded(&font, image.data(), static_cast<long>(image.size())),
                  kFontOk);
        screen->screenRec()->font = &font;
        Window w(screen.get(), 100, 60, "T", true, 10, 10, 0);
        WindowRec* r = w.windowRec();
        EXPECT_EQ(windowTitleHeight(r), c.titleHeight) << c.fontHeight;
        // The title bar fill: (3, 3) to (width - 4, title height - 3).
        int inactive = screen->pen(3);
        r->flags &= ~kWindowActive;
        windowDrawTitleBar(r);
        EXPECT_EQ(r->bitmap[3 * 100 + 3], inactive);
        EXPECT_EQ(r->bitmap[(c.titleHeight - 3) * 100 + 96], inactive);
        EXPECT_NE(r->bitmap[(c.titleHeight - 2) * 100 + 50], inactive);
        // Its refresh: (2, 2) and width - 5 by 16, or font height + 6.
        fillWindowBitmap(w, 99);
        clearFrameBuffer(*screen, 0);
        windowRefreshTitleBar(r);
        int changed = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) changed += at(x, y) == 99;
        EXPECT_EQ(changed, 95 * c.refreshHeight) << c.fontHeight;
        EXPECT_EQ(at(12, 12), 99);
        EXPECT_EQ(at(12 + 94, 12 + c.refreshHeight - 1), 99);
        w.close();
    }
    screen->screenRec()->font = builtin;
}

TEST_F(WindowTest, ActiveWindowInstallsItsPointerImage) {
    RecordingWindow& a = open(0, 0, 200, 200);
    RecordingWindow& b = open(300, 0, 200, 200);
    static uint8_t cross[9] = {0, 10, 0, 10, 10, 10, 0, 10, 0};
    GuiImage image;
    image.pitch = image.height = image.visibleWidth = image.visibleHeight = 3;
    image.pixels = cross;
    b.setPointerImage(&image, 1, 1);
    MouseState& mouse = windowSystem().mouse();

    move(10, 10);
    steps();
    EXPECT_EQ(mouse.image.pixels, Window::windowArrow().pixels);
    EXPECT_EQ(mouse.hotX, 0);
    // The window arrow differs from the standard arrow in its second row.
    EXPECT_EQ(Window::windowArrow().pixels[16 + 1], 0);
    EXPECT_EQ(MouseState::arrow().pixels[16 + 1], 7);

    move(350, 10);
    steps();
    EXPECT_EQ(mouse.image.pixels, cross);
    EXPECT_EQ(mouse.hotX, 1);
    EXPECT_EQ(mouse.hotY, 1);
    (void)a;
}

// The title-bar drag, fed as the desktop would: press on the bar, moves,
// release. Each button change ends one pump of the drag loop, so a right
// press or release between moves makes the drag see every position.
class DragTest : public WindowTest {
protected:
    void grab(int x, int y) {
        move(x, y);
        press();
    }
    void drag(const std::vector<std::pair<int, int>>& points) {
        bool right = false;
        for (auto [x, y] : points) {
            move(x, y);
            right = !right;
            dev->injectButton(1, right);
        }
        if (right) dev->injectButton(1, false);
        release();
        steps();
    }
};

TEST_F(DragTest, RefreshesExactlyTheUncoveredStrips) {
    RecordingWindow& back = open(0, 0, 640, 400);
    RecordingWindow& dragged = open(200, 150, 200, 100, "Drag");
    RecordingWindow& front = open(350, 100, 100, 100);
    pattern(back, 1);
    pattern(dragged, 2);
    pattern(front, 3);
    steps();
    std::vector<uint8_t> before = frame();
    // The back window changes without a refresh: only what the drag uncovers shows it.
    pattern(back, 77);

    grab(220, 160);
    move(260, 190);
    release();
    steps();
    EXPECT_EQ(dragged.x(), 240);
    EXPECT_EQ(dragged.y(), 180);
    std::vector<uint8_t> after = frame();
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            int expected = before[y * 640 + x];
            if (inside(x, y, 350, 100, 100, 100))
                ; // the window in front stays on top
            else if (inside(x, y, 240, 180, 200, 100))
                expected = dragged.windowRec()->bitmap[(y - 180) * 200 + (x - 240)];
            else if (inside(x, y, 200, 150, 200, 100))
                expected = back.windowRec()->bitmap[y * 640 + x];
            wrong += after[y * 640 + x] != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DragTest, EveryDirectionAndOffTheScreenLeavesNoStalePixels) {
    RecordingWindow& back = open(0, 0, 640, 400);
    RecordingWindow& dragged = open(200, 150, 200, 100, "Drag");
    RecordingWindow& front = open(350, 100, 100, 100);
    pattern(back, 1);
    pattern(dragged, 2);
    pattern(front, 3);
    steps();
    grab(210, 160); // grab offset (10, 10)
    drag({{260, 200}, {150, 120}, {20, 300}, {-50, 395}, {500, 10}, {600, 380}, {330, 250}});
    EXPECT_EQ(dragged.x(), 320);
    EXPECT_EQ(dragged.y(), 240);
    std::vector<uint8_t> now = frame();
    EXPECT_EQ(now, composite(now));
    EXPECT_EQ(screen->screenRec()->windows, front.windowRec());
}

TEST_F(DragTest, OnlyInsideTheTitleBarStartsADrag) {
    RecordingWindow& w = open(100, 100, 200, 100, "Title");
    struct Case {
        int x, y;
        bool drags;
    };
    // Strictly inside: x0+3 < px < x0+width-4 and y0+3 < py < y0+title height.
    const Case cases[] = {{104, 104, true},  {103, 110, false}, {295, 110, true}, {296, 110, false},
                          {150, 103, false}, {150, 119, true},  {150, 120, false}};
    for (const Case& c : cases) {
        grab(c.x, c.y);
        move(c.x + 5, c.y + 5);
        release();
        steps(3); // without a drag the move and the release reach later polls
        bool moved = w.x() != 100 || w.y() != 100;
        EXPECT_EQ(moved, c.drags) << c.x << "," << c.y;
        w.windowRec()->x = 100;
        w.windowRec()->y = 100;
    }
}

std::vector<std::string> keysSeen;

void recordKey(uint8_t qualifier, uint8_t prefix, uint8_t scanCode) {
    char text[32];
    std::snprintf(text, sizeof text, "%02x %02x %02x", qualifier, prefix, scanCode);
    keysSeen.push_back(text);
}

TEST_F(WindowTest, ToolWindowSpansTheScreenJoinsThePanelsAndPassesKeysOn) {
    PanelStack panels(screen.get());
    {
        ToolWindow tools(screen.get(), &panels, 105, "Tools", true, 0, 295);
        EXPECT_EQ(tools.width(), 640);
        EXPECT_EQ(tools.height(), 105);
        EXPECT_EQ(tools.id(), -1);
        EXPECT_EQ(tools.panelStack(), &panels);
        ASSERT_EQ(panels.count(), 1);
        EXPECT_EQ(panels.panel(0), &tools);

        keysSeen.clear();
        ToolWindow::setKeyHandler(recordKey);
        move(100, 350);
        // The qualifier is the state at the poll that takes the key.
        for (uint8_t b : {0x2A, 0x1E, 0x9E}) dev->injectScanByte(b);
        steps(2);
        for (uint8_t b : {0xAA, 0x3B}) dev->injectScanByte(b);
        steps(2);
        EXPECT_EQ(keysSeen, (std::vector<std::string>{"40 00 2a", "40 ff 1e", "00 00 3b"}));
        ToolWindow::setKeyHandler(nullptr);
        dev->injectScanByte(0x3B);
        steps();
        EXPECT_EQ(keysSeen.size(), 3u);
    }
    EXPECT_EQ(panels.count(), 0);
}

// Overlapping titled windows, one active, and a framed window, for a person to look at.
TEST_F(WindowTest, Screenshot) {
    RecordingWindow& back = open(0, 0, 640, 400);
    fillWindowBitmap(back, static_cast<uint8_t>(screen->pen(3)));
    open(40, 40, 300, 180, "Inactive window");
    RecordingWindow& framed = open(380, 60, 200, 120);
    windowSunkenBox(framed.windowRec(), 20, 20, 160, 80);
    framed.refresh();
    open(160, 150, 320, 200, "Active window");
    move(300, 300);
    steps(2);
    shot("window_stack.png");
}

TEST_F(WindowTest, AWindowThatCannotOpenThrowsFatalError) {
    try {
        Window w(screen.get(), INT_MAX, INT_MAX, "no memory for this", true, 0, 0, 0);
        ADD_FAILURE() << "opened";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.text(), "Can't open window\n");
        EXPECT_EQ(e.exitStatus(), 1);
    }
    EXPECT_TRUE(screen->windows().isEmpty());
    EXPECT_EQ(screen->screenRec()->windows, nullptr);
}

} // namespace
