// The gadget engine driven through the real event loop on the headless
// display: buttons, repeat buttons, toggles, knobs and entries, and the
// messages they post.

#include "GadgetTestSupport.h"

#include "gui/gadget/Gadget.h"

#include <cstring>

namespace {

class EngineTest : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        // Each test gets a fresh window, a MessageLog that records the classes of messages posted
        // for each gadget, and an empty gadget list.
        window = std::make_unique<Window>(screen.get(), 400, 200, "Gadgets", true, 100, 100, 0);
        log = std::make_unique<MessageLog>(window.get());
        // Parks the pointer and runs the loop before any gadget exists, so a test's first move
        // starts from a known position.
        move(300, 250);
        steps();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of construction, because the gadgets and the log were
        // built with this window's pointer.
        gadgets.clear();
        log.reset();
        window.reset();
        GadgetTest::TearDown();
    }
    // A raw gadget at (x, y) in the window.
    GadgetRec* add(int x, int y, int width, int height, int32_t kind, uint8_t activation) {
        // The vector owns each Gadget through a unique_ptr, so the returned GadgetRec pointer
        // stays valid when the vector grows and moves its elements; it stays valid until teardown
        // clears the vector.
        gadgets.push_back(std::make_unique<Gadget>(window.get(), x, y, width, height, kind, -1));
        GadgetRec* g = gadgets.back()->gadgetRec();
        // The activation flags are set after construction, so they replace whatever the Gadget
        // constructor chose.
        g->activation = activation;
        return g;
    }
    // Screen position of a point inside a gadget.
    int sx(const GadgetRec* g, int dx = 2) { return window->x() + g->x + dx; }
    // The default offset of 2 lands just inside the top-left corner; e.g. a gadget at (10, 30) in
    // a window at x 100 gives sx 100 + 10 + 2 = 112.
    int sy(const GadgetRec* g, int dy = 2) { return window->y() + g->y + dy; }

    std::unique_ptr<Window> window;
    std::unique_ptr<MessageLog> log;
    std::vector<std::unique_ptr<Gadget>> gadgets;
};

using Classes = std::vector<int>;
// A bevelled gadget that reports both the press and the release, shared by most of the tests
// below.
constexpr uint8_t kPressAndRelease = kGadgetBevelled | kGadgetReportsDown | kGadgetReportsUp;

TEST_F(EngineTest, ButtonReportsReleaseOnlyOverItself) {
    GadgetRec* b = add(10, 30, 60, 15, kGadgetButton, kPressAndRelease);

    // Pressed, dragged off, released outside: only the press.
    move(sx(b), sy(b));
    press();
    steps();
    EXPECT_TRUE(b->state & kGadgetSelected);
    EXPECT_EQ(window->windowRec()->activeGadget, b);
    // An offset of 100 lies past the right edge of the 60-pixel button.
    move(sx(b, 100), sy(b));
    steps();
    EXPECT_FALSE(b->state & kGadgetSelected) << "unselected when the pointer leaves";
    release();
    steps(4);
    // take() drains what was logged for the gadget, so each check sees only the messages posted
    // since the previous take.
    EXPECT_EQ(log->take(b), (Classes{GADGET_DOWN}));
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);

    // Dragged off and back before the release: GADGET_UP.
    move(sx(b), sy(b));
    press();
    steps();
    move(sx(b, 100), sy(b));
    steps();
    // (59, 14) is the bottom-right pixel of the 60x15 button, so re-entry is tested at the edge.
    move(sx(b, 59), sy(b, 14));
    steps();
    EXPECT_TRUE(b->state & kGadgetSelected);
    release();
    steps(4);
    EXPECT_EQ(log->take(b), (Classes{GADGET_DOWN, GADGET_UP}));
    EXPECT_FALSE(b->state & kGadgetSelected);
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);
}

TEST_F(EngineTest, RepeatButtonHeldTwentyTicksPostsThePressAndTwelveRepeats) {
    GadgetRec* r = add(10, 30, 20, 20, kGadgetRepeat, kPressAndRelease);
    // With the fake clock, time moves only through setTick, so repeats can be counted tick by
    // tick.
    useFakeClock();
    setTick(0);
    move(sx(r), sy(r));
    steps();
    press();
    steps();
    for (int t = 1; t <= 20; ++t) {
        setTick(t);
        steps();
        // After tick 9 every tick brings one repeat.
        if (t == 8) {
            EXPECT_EQ(log->take(r), (Classes{GADGET_DOWN})) << "only the press so far";
        }
    }
    // Loop steps without a tick change add nothing, which shows that repeats follow ticks rather
    // than loop iterations.
    steps(20); // no more ticks: nothing more
    // Parentheses matter here: Classes(12, GADGET_DOWN) is twelve copies, whereas braces would
    // make a two-element list; the repeats arrive as GADGET_DOWN.
    EXPECT_EQ(log->take(r), Classes(12, GADGET_DOWN));
    release();
    steps(3);
    EXPECT_EQ(log->take(r), Classes{}) << "a repeat button posts nothing at the release";
    EXPECT_FALSE(r->state & kGadgetSelected);
}

TEST_F(EngineTest, ToggleFlipsAtThePress) {
    GadgetRec* t = add(10, 30, 20, 20, kGadgetToggle, kPressAndRelease);
    // The toggle starts selected, so the first press unselects it; the class posted reflects the
    // new state, UP here and DOWN below.
    t->state |= kGadgetSelected;
    move(sx(t), sy(t));
    steps();
    press();
    steps();
    EXPECT_FALSE(t->state & kGadgetSelected) << "unselected at the press, not the release";
    steps(3);
    EXPECT_EQ(log->take(t), (Classes{GADGET_UP}));
    release();
    steps(3);
    EXPECT_EQ(log->take(t), Classes{});

    // An unselected toggle is selected at the press and reports it.
    press();
    steps(3);
    EXPECT_TRUE(t->state & kGadgetSelected);
    EXPECT_EQ(log->take(t), (Classes{GADGET_DOWN}));
    release();
    steps(3);
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);
}

TEST_F(EngineTest, DisabledGadgetsAndMaskedClassesPostNothing) {
    GadgetRec* b = add(10, 30, 60, 15, kGadgetButton, kPressAndRelease);
    b->state |= kGadgetDisabled;
    click(sx(b), sy(b));
    EXPECT_EQ(log->take(b), Classes{});
    EXPECT_FALSE(b->state & kGadgetSelected);

    b->state &= ~kGadgetDisabled;
    // Masking the down class suppresses only that message: the release still posts GADGET_UP.
    window->windowRec()->mask &= ~kMaskGadgetDown;
    click(sx(b), sy(b));
    EXPECT_EQ(log->take(b), (Classes{GADGET_UP}));
}

TEST_F(EngineTest, PressOutsideEveryGadgetIsConsumed) {
    GadgetRec* b = add(10, 30, 60, 15, kGadgetButton, kPressAndRelease);
    move(sx(b, 100), sy(b));
    steps();
    press();
    steps();
    // gadgetState stays 1 while a press that hit no gadget is held, and no gadget can be pressed
    // until the release returns it to 0.
    EXPECT_EQ(window->windowRec()->gadgetState, 1);
    move(sx(b), sy(b)); // sliding onto the button does not press it
    steps(2);
    EXPECT_FALSE(b->state & kGadgetSelected);
    release();
    steps(3);
    EXPECT_EQ(window->windowRec()->gadgetState, 0);
    EXPECT_EQ(log->take(b), Classes{});
}

// Horizontal knob: 100 pixels wide, knob 20, 5 positions.
TEST_F(EngineTest, KnobPlacementAndRoundingWhileDragging) {
    GadgetRec* g =
        add(10, 30, 100, 12, kGadgetProp, kGadgetBevelled | kGadgetReportsMove | kGadgetReportsUp);
    g->direction = kPropHorizontal;
    PropInfo p;
    p.knobWidth = 20;
    p.knobHeight = 12;
    p.positionsX = 5;
    p.positionsY = 1;
    g->info = &p;

    // There is 100 - 20 = 80 pixels of travel over 4 steps, so each position moves the knob 20
    // pixels: 0, 20, 40, 60, 80.
    for (int pos = 0; pos < 5; ++pos) {
        p.positionX = pos;
        gadgetPrepare(g, 1);
        EXPECT_EQ(p.knobX, pos * 20);
    }
    // Clamping: positions, and the knob to at least 10 and at most the gadget.
    p.positionX = 9;
    p.knobWidth = 3;
    gadgetPrepare(g, 1);
    EXPECT_EQ(p.positionX, 4);
    EXPECT_EQ(p.knobWidth, 10);
    EXPECT_EQ(p.knobX, 90);
    p.positionX = -3;
    p.knobWidth = 500;
    gadgetPrepare(g, 1);
    EXPECT_EQ(p.positionX, 0);
    EXPECT_EQ(p.knobWidth, 100);

    // Restores a 20-pixel knob at 0 for the drag; the redraw shows it there before the pointer
    // tests.
    p.knobWidth = 20;
    p.positionX = 0;
    gadgetPrepare(g, 1);
    window->redraw();
    // Grab the knob 5 pixels from its left edge; a press beside it does nothing.
    move(sx(g, 50), sy(g));
    steps();
    press();
    steps();
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);
    release();
    steps(2);
    move(sx(g, 5), sy(g));
    steps();
    press();
    steps();
    EXPECT_EQ(window->windowRec()->activeGadget, g);
    // The knob follows the pointer less the 5-pixel grab offset, and the position rounds to the
    // nearest 20-pixel step with halves going up: 29 gives 1.45, so 1, while 30 gives 1.5, so 2.
    struct Case {
        int knobX, position;
    };
    for (Case c : {Case{29, 1}, Case{30, 2}, Case{9, 0}, Case{10, 1}, Case{69, 3}, Case{70, 4},
                   Case{80, 4}}) {
        // An offset of 20 lies below the 12-pixel gadget, yet the drag still tracks.
        move(sx(g, c.knobX + 5), sy(g, 20)); // vertical motion does not matter
        steps();
        EXPECT_EQ(p.knobX, c.knobX);
        EXPECT_EQ(p.positionX, c.position) << "knob at " << c.knobX;
    }
    // The knob is clamped to 100 - 20 = 80, the same place as the last case, so no move is posted.
    move(sx(g, 500), sy(g));
    steps();
    EXPECT_EQ(p.knobX, 80) << "clamped to the gadget";
    move(sx(g, -500), sy(g));
    steps();
    EXPECT_EQ(p.knobX, 0);
    EXPECT_EQ(p.positionX, 0);
    release();
    steps(12);
    std::vector<int> got = log->take(g);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), GADGET_UP);
    got.pop_back();
    // Each of the seven cases moves the knob from where it was, and the drag to -500 moves it once
    // more, giving 7 + 1 = 8 moves.
    EXPECT_EQ(got, Classes(8, GADGET_MOVE)) << "one per knob motion (the clamp at 80 is none)";
}

// Adds entry gadgets backed by StringInfo records and character buffers that the fixture owns for
// the whole test.
class EntryTest : public EngineTest {
protected:
    GadgetRec* entry(int32_t kind, int limit, const char* text = "") {
        GadgetRec* g = add(10, 30, 120, 16, kind, kGadgetBevelled | kGadgetReportsUp);
        // The buffer holds limit + 1 zeroed chars and strncpy copies at most limit of them, so the
        // text is always terminated; moving an inner vector keeps its storage, so the pointer
        // survives growth of the outer vector.
        buffers.push_back(std::vector<char>(static_cast<size_t>(limit) + 1, '\0'));
        std::strncpy(buffers.back().data(), text, static_cast<size_t>(limit));
        infos.push_back(std::make_unique<StringInfo>());
        StringInfo* s = infos.back().get();
        s->buffer = buffers.back().data();
        s->limit = limit;
        g->info = s;
        // Prepares the entry from its StringInfo; for integer entries this writes the value into
        // the buffer, which later checks rely on.
        gadgetPrepare(g, 1);
        return g;
    }
    static StringInfo* info(GadgetRec* g) { return stringInfo(g); }
    void startEditing(GadgetRec* g) {
        // The text is drawn 3 pixels in, so x 3 lies at the start of the text and puts the cursor
        // at 0.
        click(sx(g, 3), sy(g, 8));
        // An ASSERT in a helper returns only from the helper; the calling test goes on after a
        // failure.
        ASSERT_EQ(window->windowRec()->activeGadget, g);
    }

    std::vector<std::vector<char>> buffers;
    std::vector<std::unique_ptr<StringInfo>> infos;
};

TEST_F(EntryTest, TypingEditingAndTheKeysOfAnEntry) {
    // Limit 5 means "abcde" fills the entry and any further character is dropped.
    GadgetRec* g = entry(kGadgetText, 5, "abc");
    StringInfo* s = info(g);
    startEditing(g);
    EXPECT_EQ(s->cursor, 0) << "a click left of the text puts the cursor first";

    key({0xE0, 0x4F}); // End
    EXPECT_EQ(s->cursor, 3);
    type("de");
    EXPECT_STREQ(s->buffer, "abcde");
    type("f"); // full: nothing
    EXPECT_STREQ(s->buffer, "abcde");
    EXPECT_EQ(s->length, 5);
    EXPECT_EQ(s->cursor, 5);
    key({0xE0, 0x4D}); // Right at the end: stays
    EXPECT_EQ(s->cursor, 5);
    key({0xE0, 0x4B}); // Left
    key({0xE0, 0x4B});
    // After two Lefts the cursor is at 3; Backspace deletes the character before it, index 2, and
    // moves back to 2.
    key({0x0E}); // Backspace removes the c
    EXPECT_STREQ(s->buffer, "abde");
    EXPECT_EQ(s->cursor, 2);
    // Delete removes the character at the cursor and leaves the cursor in place.
    key({0xE0, 0x53}); // Delete removes the d
    EXPECT_STREQ(s->buffer, "abe");
    key({0xE0, 0x47}); // Home
    EXPECT_EQ(s->cursor, 0);
    key({0x0E});       // Backspace at 0: nothing
    key({0xE0, 0x4B}); // Left at 0: nothing
    EXPECT_STREQ(s->buffer, "abe");
    EXPECT_EQ(s->cursor, 0);
    type("x");
    EXPECT_STREQ(s->buffer, "xabe");
    key({0x3B}); // F1: no character, nothing
    EXPECT_STREQ(s->buffer, "xabe");
    EXPECT_EQ(log->take(g), Classes{});

    key({0x1C}); // Enter
    // A cursor of -1 marks an entry that is not being edited.
    EXPECT_EQ(s->cursor, -1);
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);
    EXPECT_EQ(log->take(g), (Classes{GADGET_UP}));
    // Keys reach the window again.
    type("q");
    EXPECT_STREQ(s->buffer, "xabe");
}

TEST_F(EntryTest, IntegerEntryReadsDecimalAndDollarHex) {
    GadgetRec* g = entry(kGadgetInteger, 8);
    StringInfo* s = info(g);
    struct Case {
        const char* typed;
        int value;
        const char* shown; // after Enter, in base 10
    };
    for (Case c : {Case{"$1f", 31, "31"}, Case{"12ab", 12, "12"}, Case{"ab", 0, "0"},
                   Case{"$", 0, "0"}, Case{"99999999", 99999999, "99999999"}}) {
        // The value is reset each round; up to ten Deletes at cursor 0 clear anything the
        // 8-character entry can hold.
        s->value = 7;
        startEditing(g);
        for (int i = 0; i < 10; ++i) key({0xE0, 0x53}); // delete what is shown
        type(c.typed);
        key({0x1C});
        EXPECT_EQ(s->value, c.value) << c.typed;
        EXPECT_STREQ(s->buffer, c.shown) << c.typed;
        EXPECT_EQ(log->take(g), (Classes{GADGET_UP}));
    }

    // Base 16 shows "$", upper case.
    s->base = 16;
    s->value = 255;
    gadgetPrepare(g, 1);
    EXPECT_STREQ(s->buffer, "$FF");
}

TEST_F(EntryTest, KeypadPlusAndMinusStepTheValueAndReport) {
    GadgetRec* g = entry(kGadgetInteger, 5);
    StringInfo* s = info(g);
    s->value = 10;
    gadgetPrepare(g, 1);
    startEditing(g);
    // 10 + 1 + 1 - 1 = 11, so 0x4E raises the value and 0x4A lowers it; each step reports
    // GADGET_UP without ending the edit.
    key({0x4E});
    key({0x4E});
    key({0x4A});
    EXPECT_EQ(s->value, 11);
    EXPECT_STREQ(s->buffer, "11");
    EXPECT_EQ(window->windowRec()->activeGadget, g) << "still editing";
    EXPECT_EQ(log->take(g), (Classes{GADGET_UP, GADGET_UP, GADGET_UP}));
}

TEST_F(EntryTest, EscapeAndAClickOutsideLeaveWithoutChangingTheValue) {
    GadgetRec* g = entry(kGadgetInteger, 5);
    StringInfo* s = info(g);
    s->value = 42;
    gadgetPrepare(g, 1);

    startEditing(g);
    type("7");
    // The cursor starts at 0, so the 7 goes in front of "42".
    EXPECT_STREQ(s->buffer, "742");
    // Escape leaves the value as it was, rebuilds the text from it, and reports GADGET_LEAVE
    // rather than GADGET_UP.
    key({0x01}); // Escape
    EXPECT_EQ(s->value, 42);
    EXPECT_STREQ(s->buffer, "42");
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);
    EXPECT_EQ(log->take(g), (Classes{GADGET_LEAVE}));

    startEditing(g);
    type("9");
    // (200, 50) lies outside the 120x16 entry, so the click ends the edit the same way Escape
    // does.
    click(sx(g, 200), sy(g, 50));
    EXPECT_EQ(s->value, 42);
    EXPECT_STREQ(s->buffer, "42");
    EXPECT_EQ(s->cursor, -1);
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);
    EXPECT_EQ(log->take(g), (Classes{GADGET_LEAVE}));
}

TEST_F(EntryTest, TabMovesAlongTheChainAndShiftTabBack) {
    GadgetRec* a = entry(kGadgetText, 8, "one");
    GadgetRec* b = entry(kGadgetText, 8, "two");
    // Both entries are made at (10, 30); moving b down keeps them from overlapping.
    b->y = 60;
    // Only a's next and b's previous are linked, so Tab on b and Shift+Tab on a have nowhere to
    // go.
    info(a)->nextEntry = b;
    info(b)->previousEntry = a;
    startEditing(a);
    key({0x0F}); // Tab
    EXPECT_EQ(window->windowRec()->activeGadget, b);
    EXPECT_EQ(info(a)->cursor, -1);
    EXPECT_EQ(info(b)->cursor, 0);
    key({0x0F}); // the end of the chain: editing just ends
    EXPECT_EQ(window->windowRec()->activeGadget, nullptr);
    startEditing(b);
    // 0xAA is the release code of 0x2A (the top bit set), so Shift is held only around the Tab.
    dev->injectScanByte(0x2A); // Shift
    key({0x0F});
    dev->injectScanByte(0xAA);
    steps(2);
    EXPECT_EQ(window->windowRec()->activeGadget, a);
}

TEST_F(EntryTest, ClickPlacesTheCaretUnderThePointer) {
    GadgetRec* g = entry(kGadgetText, 20, "abcdef");
    StringInfo* s = info(g);
    // Where character i starts: the text is drawn 3 pixels in.
    auto at = [&](int i) {
        // at(i) adds the font's glyph widths of the first i characters to the 3-pixel indent.
        int x = 3;
        for (int k = 0; k < i; ++k) x += font.glyphWidth(static_cast<uint8_t>("abcdef"[k]));
        return x;
    };
    startEditing(g);
    // One pixel into character 2 puts the caret before that character, at index 2.
    click(sx(g, at(2) + 1), sy(g, 8));
    EXPECT_EQ(s->cursor, 2);
    click(sx(g, 110), sy(g, 8));
    EXPECT_EQ(s->cursor, 6) << "beyond the text: its end";
    // Dragging with the button held moves the caret.
    move(sx(g, at(4) + 1), sy(g, 8));
    steps();
    press();
    steps();
    // Pressing on character 4 and dragging to character 1 moves the caret while the button is
    // held; the release keeps the entry active.
    move(sx(g, at(1) + 1), sy(g, 8));
    steps(2);
    EXPECT_EQ(s->cursor, 1);
    release();
    steps(2);
    EXPECT_EQ(window->windowRec()->activeGadget, g);
}

TEST_F(EntryTest, ActivatingAnEntryFlushesTheKeysTyped) {
    GadgetRec* g = entry(kGadgetText, 8);
    move(sx(g, 3), sy(g, 8));
    steps();
    // Three keys and the press reach one poll: it posts the first key to the
    // window; the press then flushes the others.
    for (uint8_t code : {0x1E, 0x9E, 0x30, 0xB0, 0x2E, 0xAE}) dev->injectScanByte(code);
    press();
    steps();
    release();
    steps(4);
    EXPECT_EQ(window->windowRec()->activeGadget, g);
    EXPECT_STREQ(info(g)->buffer, "");
}

} // namespace
