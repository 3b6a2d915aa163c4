// Requesters: layout, blocking the other windows, the answer through the
// completion function, and keys that do nothing.

#include "GadgetTestSupport.h"

#include "gui/gadget/Button.h"
#include "gui/requester/Requester.h"

namespace {

// Records how many times a requester's completion function ran and the result it read then. The
// result starts at -2, which differs from the -1 a showing requester reports, so a record that was
// never touched can be told apart.
struct Answer {
    int calls = 0;
    int result = -2;
    // This is the callback shape that setCompletion takes. The second argument is the pointer
    // registered with it, cast back to an Answer. The result is read from the requester at the
    // moment of the call.
    static void done(Requester* r, void* self) {
        auto* a = static_cast<Answer*>(self);
        ++a->calls;
        a->result = r->result();
    }
};

class RequesterTest : public GadgetTest {
protected:
    // Clicks button i of a showing requester.
    void clickButton(Requester& r, int i) {
        // Button positions are relative to the requester window, so the window's screen origin is
        // added. The offsets 30 and 7 land inside a 60x15 button. For example, button 1 at x 130
        // in a window at x 160 is clicked at 160 + 130 + 30 = 320.
        GadgetRec* g = r.button(i).gadgetRec();
        click(r.window().x() + g->x + 30, r.window().y() + g->y + 7);
    }
};

TEST_F(RequesterTest, LayoutOfButtonsLinesAndImage) {
    const char* lines2[] = {"Terminate TESSIL?", "Really?", nullptr};
    const char* three[] = {"Yes", "No", "Maybe", nullptr};
    // The height of 95 and the centring on the 640x400 screen place this requester at (160, 152),
    // since (400 - 95) / 2 rounds down to 152.
    Requester r(screen.get(), 320, "TESSIL CORE REQUEST", lines2, three);
    EXPECT_EQ(r.height(), 95);
    EXPECT_FALSE(r.window().isOpen()) << "created closed";
    EXPECT_EQ(r.window().x(), (640 - 320) / 2);
    EXPECT_EQ(r.window().y(), (400 - 95) / 2);
    ASSERT_EQ(r.buttonCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The buttons are spaced 100 apart from x 30 in a single row at y 75, which is 20 above
        // the bottom of the 95-high window.
        EXPECT_EQ(r.button(i).gadgetRec()->x, 30 + 100 * i);
        EXPECT_EQ(r.button(i).gadgetRec()->y, 75);
        EXPECT_EQ(r.button(i).gadgetRec()->width, 60);
        EXPECT_EQ(r.button(i).gadgetRec()->height, 15);
    }
    EXPECT_STREQ(r.button(1).gadgetRec()->label, "No");

    const char* lines1[] = {"One line", nullptr};
    const char* ok[] = {"Ok", nullptr};
    uint8_t pixels[26 * 26] = {};
    GuiImage image;
    image.pitch = image.visibleWidth = image.height = image.visibleHeight = 26;
    image.mode = kCopyPens;
    image.pixels = pixels;
    Requester withImage(screen.get(), 320, "TESSIL CORE REQUEST", lines1, ok, &image);
    // One line plus a 26-high image gives 15 + 26 + 75 = 116. The single button is centred in a
    // 300-wide span that starts at x 10, so it sits at 10 + 120 = 130.
    EXPECT_EQ(withImage.height(), 15 + 26 + 75);
    EXPECT_EQ(withImage.button(0).gadgetRec()->x, 10 + (300 - 60) / 2);
}

TEST_F(RequesterTest, ShowBlocksOthersUntilAButtonAnswers) {
    // The full-screen window behind the requester carries a button whose counter shows whether
    // clicks still reach it.
    Window behind(screen.get(), 640, 400, nullptr, true, 0, 0, 0);
    Button other(&behind, 10, 10, 60, 15);
    ActionCounter otherCount;
    other.setAction(ActionCounter::count, &otherCount);

    const char* lines[] = {"Terminate TESSIL?", nullptr};
    const char* labels[] = {"Yes", "No", nullptr};
    Requester r(screen.get(), 320, "TESSIL CORE REQUEST", lines, labels);
    Answer answer;
    r.setCompletion(Answer::done, &answer);
    r.show();
    EXPECT_TRUE(r.window().isOpen());
    EXPECT_EQ(screen->screenRec()->windows, r.window().windowRec()) << "in front";
    EXPECT_EQ(r.result(), -1);
    EXPECT_TRUE(behind.isBlocked());

    // Screen point (20, 15) lies inside the button's rectangle, 10..69 by 10..24. While the
    // requester shows, the click must not run the button's action.
    click(20, 15); // the other window's button
    EXPECT_EQ(otherCount.calls, 0);

    // Keys do nothing in a requester.
    move(r.window().x() + 100, r.window().y() + 40);
    steps();
    // The pointer rests over the requester. None of these keys may close it or call the
    // completion.
    for (uint8_t code : {0x1C, 0x01, 0x39, 0x15, 0x31}) key({code});
    EXPECT_TRUE(r.window().isOpen());
    EXPECT_EQ(answer.calls, 0);

    // Clicking button 1 answers with that button's index. The completion runs once, the window
    // closes and the block lifts, after which the other window's button works again.
    clickButton(r, 1);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result, 1);
    EXPECT_EQ(r.result(), 1);
    EXPECT_FALSE(r.window().isOpen());
    EXPECT_FALSE(behind.isBlocked());
    click(20, 15);
    EXPECT_EQ(otherCount.calls, 1);

    // Shown again, with new lines, answered by the other button.
    const char* newLines[] = {"Error loading!", nullptr};
    // setLines changes the text of the same requester. Showing it again resets the result to -1
    // until a new answer arrives.
    r.setLines(newLines);
    r.show();
    EXPECT_EQ(r.result(), -1);
    clickButton(r, 0);
    EXPECT_EQ(answer.calls, 2);
    EXPECT_EQ(r.result(), 0);
}

// The later requester also blocks the earlier one. Answering it unblocks every window, and the
// first requester stays open and can still be answered.
TEST_F(RequesterTest, ASecondRequesterBlocksTheFirstAndEitherAnswerUnblocksAll) {
    Window behind(screen.get(), 640, 400, nullptr, true, 0, 0, 0);
    const char* lines[] = {"first", nullptr};
    const char* ok[] = {"Ok", nullptr};
    Requester first(screen.get(), 200, "A", lines, ok);
    Requester second(screen.get(), 300, "B", lines, ok);
    first.show();
    second.show();
    EXPECT_TRUE(first.window().isBlocked());
    clickButton(second, 0);
    EXPECT_FALSE(first.window().isBlocked());
    EXPECT_FALSE(behind.isBlocked());
    EXPECT_TRUE(first.window().isOpen());
    clickButton(first, 0);
    EXPECT_EQ(first.result(), 0);
}

} // namespace
