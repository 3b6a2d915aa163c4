// The gadget classes: when their actions run, what they show, and the lists
// and scrollers built from them.

#include "GadgetTestSupport.h"

#include "base/Error.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/Scroller.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/gadget/ToolButton.h"
#include "platform/ProgramPath.h"

#include <cstdio>
#include <string>

namespace {

// A 500 x 300 window at (50, 50), so window point (x, y) is screen point (x + 50, y + 50).
class ClassesTest : public WindowGadgetTest {
protected:
    ClassesTest() : WindowGadgetTest(500, 300, "Classes", 50, 50) {}
    void SetUp() override {
        WindowGadgetTest::SetUp();
        // Parks the pointer inside the window and steps once before any test moves it.
        move(300, 200);
        steps();
    }
    // Clicks at (x, y) in window coordinates.
    void clickAt(int x, int y, int button = 0) { click(window->x() + x, window->y() + y, button); }
};

TEST_F(ClassesTest, ButtonActsOncePerClickOnRelease) {
    Button& b = make<Button>(window.get(), 10, 30, 60, 15);
    ActionCounter count;
    b.setAction(ActionCounter::count, &count);
    // Window point (20, 35) lies inside the button's 10..69 by 30..44.
    move(window->x() + 20, window->y() + 35);
    steps();
    press();
    steps(3);
    EXPECT_EQ(count.calls, 0) << "nothing at the press";
    release();
    steps(3);
    EXPECT_EQ(count.calls, 1);
    EXPECT_EQ(count.last, &b);
    // The click that acted was a left one.
    EXPECT_FALSE(b.lastClickWasRight());

    // Right clicks count only when enabled, and only inside the button.
    clickAt(20, 35, 1);
    EXPECT_EQ(count.calls, 1);
    b.enableRightClick();
    clickAt(20, 35, 1);
    EXPECT_EQ(count.calls, 2);
    EXPECT_TRUE(b.lastClickWasRight());
    clickAt(70, 35, 1); // x + width is outside
    EXPECT_EQ(count.calls, 2);
    clickAt(20, 35);
    EXPECT_EQ(count.calls, 3);
    EXPECT_FALSE(b.lastClickWasRight());

    // A disabled button ignores left and right clicks alike.
    b.disable();
    clickAt(20, 35);
    clickAt(20, 35, 1);
    EXPECT_EQ(count.calls, 3) << "a disabled button does nothing";
    b.enable();
    clickAt(20, 35);
    EXPECT_EQ(count.calls, 4);
}

TEST_F(ClassesTest, RepeatButtonActsAtThePressAndEveryRepeat) {
    // The extra argument 1 makes this a repeating button.
    Button& b = make<Button>(window.get(), 10, 30, 20, 20, 1);
    ActionCounter count;
    b.setAction(ActionCounter::count, &count);
    // Frozen time: ticks move only through setTick, at 19 per second rounded up, e.g. tick 1 is
    // (10^9 + 18) / 19 = 52631579 ns.
    useFakeClock();
    setTick(0);
    move(window->x() + 15, window->y() + 35);
    steps();
    press();
    steps(3);
    EXPECT_EQ(count.calls, 1);
    // One step per tick, so each repeat tick is seen exactly once.
    for (int t = 1; t <= 11; ++t) {
        setTick(t);
        steps();
    }
    release();
    // The clock stays at tick 11, so these steps add no repeat.
    steps(6);
    EXPECT_EQ(count.calls, 1 + 3) << "repeats at ticks 9, 10 and 11";
}

// Clicking in and clicking out each call the action.
TEST_F(ClassesTest, ToggleButtonActsWhenItGoesInAndOut) {
    ToggleButton& t = make<ToggleButton>(window.get(), 10, 30, 20, 10);
    ActionCounter count;
    t.setAction(ActionCounter::count, &count);
    clickAt(15, 35);
    EXPECT_TRUE(t.isSelected());
    EXPECT_EQ(count.calls, 1);
    clickAt(15, 35);
    EXPECT_FALSE(t.isSelected());
    EXPECT_EQ(count.calls, 2);
    t.select();
    EXPECT_TRUE(t.isSelected());
    EXPECT_EQ(count.calls, 2) << "select from the program calls nothing";
}

TEST_F(ClassesTest, IntegerEntryClampsBeforeItsActionRuns) {
    IntegerEntry& e = make<IntegerEntry>(window.get(), 10, 30, 60, 16, 5, 10, 10);
    // The range is 1..255.
    e.setMaximum(255);
    e.setMinimum(1);
    // Seen records text and value from inside the action, so the checks prove the clamped value is
    // in place when the action runs.
    struct Seen {
        IntegerEntry* entry;
        std::string text;
        int value = 0;
        int calls = 0;
    } seen{&e, "", 0, 0};
    e.setAction(
        [](GuiObject*, void* data) {
            auto* s = static_cast<Seen*>(data);
            s->text = s->entry->text();
            s->value = s->entry->value();
            ++s->calls;
        },
        &seen);
    // Each pass clicks into the field, deletes with six Delete presses (E0h 53h), types, and hits
    // Enter (1Ch): 300 clamps to 255, 0 to 1, and 77 stays.
    for (auto [typed, value] : {std::pair{"300", 255}, {"0", 1}, {"77", 77}}) {
        clickAt(13, 38);
        for (int i = 0; i < 6; ++i) key({0xE0, 0x53});
        type(typed);
        key({0x1C});
        EXPECT_EQ(seen.value, value) << typed;
        EXPECT_EQ(seen.text, std::to_string(value)) << "shown before the action runs";
    }
    EXPECT_EQ(seen.calls, 3);

    // setValue clamps as well: 1000 becomes the maximum, 255.
    e.setValue(1000);
    EXPECT_EQ(e.value(), 255);
    EXPECT_STREQ(e.text(), "255");
    // Base 16 shows the value with '$': 31 gives "$1F".
    IntegerEntry& hex = make<IntegerEntry>(window.get(), 10, 60, 60, 16, 5, 31, 16);
    EXPECT_STREQ(hex.text(), "$1F");
}

TEST_F(ClassesTest, TextEntryKeepsAtMostItsLimit) {
    // Limit 4 cuts "abcdefg" to "abcd".
    TextEntry& e = make<TextEntry>(window.get(), 10, 30, 100, 16, 4, "abcdefg", 0);
    EXPECT_STREQ(e.text(), "abcd");
    e.setText("xy");
    EXPECT_STREQ(e.text(), "xy");
    e.setText(nullptr);
    EXPECT_STREQ(e.text(), "");
    ActionCounter count;
    e.setAction(ActionCounter::count, &count);
    clickAt(20, 38);
    EXPECT_TRUE(e.isEditing());
    type("hi");
    key({0x01}); // Escape: no action
    EXPECT_EQ(count.calls, 0);
    // Escape kept the typed "hi": Enter with no new typing leaves it and runs the action once.
    clickAt(20, 38);
    key({0x1C});
    EXPECT_EQ(count.calls, 1);
    EXPECT_STREQ(e.text(), "hi");
}

TEST_F(ClassesTest, SliderActsWhileItsKnobMoves) {
    // Travel is 300 - 16 = 284 pixels over positions 0..63, so position 10 gives 2840 / 63 = 45.
    Slider& s = make<Slider>(window.get(), 10, 30, 300, 16, 16, 16, 64, 1, 10, 0);
    EXPECT_EQ(s.prop().knobX, 10 * 284 / 63);
    ActionCounter count;
    s.setAction(ActionCounter::count, &count);
    // Grabs the knob 4 pixels in, at the middle of its 16-pixel height.
    int kx = window->x() + 10 + s.prop().knobX + 4, ky = window->y() + 38;
    move(kx, ky);
    steps();
    press();
    steps();
    move(kx + 40, ky);
    steps(3);
    release();
    steps(3);
    // A drag that ends in a release calls the action once.
    EXPECT_EQ(count.calls, 1);
    // Pixels map back rounded to nearest, e.g. a knob at 85 gives (10710 + 284) / 568 = 19.
    EXPECT_EQ(s.horizontalPosition(), (s.prop().knobX * 63 * 2 + 284) / (2 * 284));
    s.setHorizontalPosition(63);
    EXPECT_EQ(s.prop().knobX, 284);
    // 99 is past the last position, so it clamps to 63.
    s.setHorizontalPosition(99);
    EXPECT_EQ(s.horizontalPosition(), 63);
}

TEST_F(ClassesTest, ScrollerArrowsStepThePosition) {
    // Vertical: knob lower than the scroller.
    Scroller& v = make<Scroller>(window.get(), 400, 20, 15, 120, 15, 15, 1, 5, 0, 0);
    ASSERT_NE(v.upArrow(), nullptr);
    ASSERT_EQ(v.leftArrow(), nullptr);
    EXPECT_EQ(v.gadgetRec()->height, 90);
    EXPECT_EQ(v.upArrow()->gadgetRec()->y, 20 + 120 - 30);
    EXPECT_EQ(v.downArrow()->gadgetRec()->y, 20 + 120 - 15);
    ActionCounter count;
    v.setAction(ActionCounter::count, &count);
    // y 132 is in the down arrow (125..139), and y 118 is in the up arrow.
    clickAt(405, 20 + 120 - 8); // down
    clickAt(405, 20 + 120 - 8);
    EXPECT_EQ(v.verticalPosition(), 2);
    EXPECT_EQ(count.calls, 2);
    for (int i = 0; i < 4; ++i) clickAt(405, 20 + 120 - 22); // up, past the top
    EXPECT_EQ(v.verticalPosition(), 0);
    // Each of the four up clicks runs the action even though only two moved the position: 2 + 4 =
    // 6.
    EXPECT_EQ(count.calls, 6);

    // Horizontal: knob narrower than the scroller.
    Scroller& h = make<Scroller>(window.get(), 50, 200, 300, 16, 32, 16, 469, 1, 0, 0);
    ASSERT_NE(h.rightArrow(), nullptr);
    ASSERT_EQ(h.upArrow(), nullptr);
    EXPECT_EQ(h.gadgetRec()->width, 300 - 64);
    EXPECT_EQ(h.leftArrow()->gadgetRec()->x, 50 + 300 - 64);
    clickAt(50 + 300 - 10, 205);
    EXPECT_EQ(h.horizontalPosition(), 1);

    v.setKnobHeightPercent(50);
    // A percentage of the 90-pixel area: 50 gives 45, and 250 clamps to 90.
    EXPECT_EQ(v.prop().knobHeight, 45);
    v.setKnobHeightPercent(250);
    EXPECT_EQ(v.prop().knobHeight, 90);
}

class ScrollListTest : public ClassesTest {
protected:
    // 100 high with row spacing 2: rows of 10 pixels, 9 visible.
    ScrollList& list(int entries) {
        // contentsChanged after the appends lets the scroller pick up the new count.
        ScrollList& l = make<ScrollList>(window.get(), 20, 30, 200, 100, 2);
        for (int i = 0; i < entries; ++i) l.appendEntry(("entry " + std::to_string(i)).c_str());
        l.contentsChanged();
        return l;
    }
    // Clicks row r of the list (window coordinates).
    void clickRow(int r) { clickAt(40, 30 + 2 + r * 10 + 5); }
};

TEST_F(ScrollListTest, FewerEntriesThanRows) {
    ScrollList& l = list(3);
    ASSERT_EQ(l.rowHeight(), 10);
    ASSERT_EQ(l.visibleRows(), 9);
    EXPECT_EQ(l.scroller().verticalPositions(), 1);
    // 100 - 30 = 70, the whole knob area.
    EXPECT_EQ(l.scroller().prop().knobHeight, 100 - 30) << "a full-height knob";

    ActionCounter count;
    l.setAction(ActionCounter::count, &count);
    // Row 5 holds no entry: no action and no selection.
    clickRow(5); // below the last entry
    EXPECT_EQ(count.calls, 0);
    EXPECT_EQ(l.selectedIndex(), -1);
    clickRow(1);
    EXPECT_EQ(count.calls, 1);
    EXPECT_EQ(l.selectedIndex(), 1);
    // Picking row 0 after select(2) leaves only entry 0 selected.
    l.select(2);
    clickRow(0);
    EXPECT_EQ(l.selectedIndex(), 0);
    EXPECT_FALSE(l.isSelected(2)) << "the picked entry is the only selected one";

    // An empty list also gets the full 70.
    ScrollList& empty = make<ScrollList>(window.get(), 250, 30, 100, 100, 2);
    EXPECT_EQ(empty.scroller().prop().knobHeight, 70);
}

TEST_F(ScrollListTest, ScrollingMovesTheFirstVisibleEntry) {
    ScrollList& l = list(20);
    // 20 entries in 9 rows give first rows 0..11, that is 12 positions.
    EXPECT_EQ(l.scroller().verticalPositions(), 20 - 9 + 1);
    // 9 of 20 is 45%, and 70 * 45 / 100 = 31.
    EXPECT_EQ(l.scroller().prop().knobHeight, 70 * (9 * 100 / 20) / 100);
    // The scroller's down arrow at the bottom right.
    clickAt(20 + 200 - 8, 30 + 100 - 8);
    clickAt(20 + 200 - 8, 30 + 100 - 8);
    EXPECT_EQ(l.firstVisible(), 2);
    ActionCounter count;
    l.setAction(ActionCounter::count, &count);
    // After scrolling by 2, row 0 shows entry 2.
    clickRow(0);
    EXPECT_EQ(l.selectedIndex(), 2);
    EXPECT_STREQ(l.text(2), "entry 2");

    // Clamps to the last first row, 20 - 9 = 11, and the scroller follows.
    l.setFirstVisible(50);
    EXPECT_EQ(l.firstVisible(), 11);
    EXPECT_EQ(l.scroller().verticalPosition(), 11);

    l.insertEntry(0, "first");
    // An index past the end appends, here with text pen 5.
    l.insertEntry(99, "last", 5);
    EXPECT_EQ(l.count(), 22);
    EXPECT_STREQ(l.text(0), "first");
    EXPECT_STREQ(l.text(21), "last");
    EXPECT_EQ(l.textPen(21), 5);
    l.clear();
    // Clearing resets the first visible row and the selection.
    l.contentsChanged();
    EXPECT_EQ(l.firstVisible(), 0);
    EXPECT_EQ(l.selectedIndex(), -1);
}

TEST_F(ClassesTest, ToolButtonsInARadioGroup) {
    RadioGroup& group = make<RadioGroup>(window.get());
    ToolButton& a = make<ToolButton>(&group, 10, 30, 30, 30);
    ToolButton& b = make<ToolButton>(&group, 42, 30, 30, 30);
    uint8_t one[4] = {1, 1, 1, 1}, two[4] = {2, 2, 2, 2}, three[4] = {3, 3, 3, 3};
    // Three looks of 2 x 2 pixels, numbered 0..2, so clicks on a cycle 1, 2, 0.
    a.addLooks(0, one, 2, 2);
    a.addLooks(1, two, 2, 2);
    a.addLooks(2, three, 2, 2);
    a.select();
    ActionCounter ca, cb;
    a.setAction(ActionCounter::count, &ca);
    b.setAction(ActionCounter::count, &cb);

    // Clicks on the selected button advance its looks; it stays selected.
    for (int look : {1, 2, 0}) {
        clickAt(20, 40);
        EXPECT_EQ(a.normalLook(), look);
        EXPECT_EQ(a.selectedLook(), look);
        EXPECT_TRUE(a.isSelected());
    }
    EXPECT_EQ(ca.calls, 3);

    // A click on the other one selects it alone, without advancing.
    clickAt(50, 40);
    EXPECT_TRUE(b.isSelected());
    EXPECT_FALSE(a.isSelected());
    EXPECT_EQ(cb.calls, 1);
    EXPECT_EQ(group.selected(), &b);
    clickAt(20, 40);
    EXPECT_EQ(a.normalLook(), 0) << "selecting does not advance";
    EXPECT_FALSE(b.isSelected());

    // A right press calls the action with the flag and selects nothing.
    clickAt(50, 40, 1);
    EXPECT_EQ(cb.calls, 2);
    EXPECT_TRUE(b.lastClickWasRight());
    EXPECT_FALSE(b.isSelected());
    EXPECT_TRUE(a.isSelected());

    b.disable();
    clickAt(50, 40);
    EXPECT_EQ(cb.calls, 2);
    EXPECT_TRUE(a.isSelected());

    // setLooks sets a look directly, without a click.
    a.setLooks(2);
    EXPECT_EQ(a.normalLook(), 2);
    group.unselectAll();
    EXPECT_EQ(group.selected(), nullptr);
}

TEST_F(ClassesTest, ButtonImageFromAFileInTheProgramDirectory) {
    std::string name = "gadget_test_image.raw";
    std::string path = platform::executableDirectory(nullptr) + name;
    // setImageFromFile takes the name relative to the executable's directory, so the raw 3 x 2
    // image is written there.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    std::fwrite(pixels, 1, sizeof pixels, f);
    std::fclose(f);
    Button& b = make<Button>(window.get(), 10, 30, 13, 12);
    b.setImageFromFile(name.c_str(), 3, 2);
    // The file is gone after this line, so the image was read during setImageFromFile.
    std::remove(path.c_str());
    // Centred: (13 - 3) / 2 = 5, (12 - 2) / 2 = 5.
    EXPECT_EQ(bitmapPixel(*window, 15, 35), 1);
    // (17, 36) is the image's last pixel, row 1 column 2, index 5.
    EXPECT_EQ(bitmapPixel(*window, 17, 36), 6);

    // A missing file is fatal; its name is printed as it stands, '%' and all.
    try {
        // A FatalError with exit status 1 is expected.
        b.setImageFromFile("no_such_image_%s.raw", 3, 2);
        ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(),
                  "File '" + platform::executableDirectory(nullptr) + "no_such_image_%s.raw' not found\n");
        EXPECT_EQ(e.exitStatus(), 1);
    }
}

} // namespace

// Outside the anonymous namespace. The window goes before its buttons, the reverse of TearDown's
// order, and TearDown then finds both already gone.
TEST_F(ClassesTest, GadgetsMayOutliveTheirWindow) {
    // The sanitizer build catches any reach into the destroyed window.
    make<Button>(window.get(), 10, 30, 60, 15);
    make<Button>(window.get(), 10, 60, 60, 15);
    window.reset();
    objects.clear();
}
