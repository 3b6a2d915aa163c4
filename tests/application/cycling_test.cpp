// Colour cycling in a running application: Tab and the range editor's button start and stop
// it, the screen's palette rotates by the tick timer's time while the picture's palette, pixels
// and history stay as they were, the GUI pens keep off the moving entries, and stopping shows
// the stored palette again exactly.

#include "AppTestSupport.h"

#include "app/ColorCycling.h"
#include "app/RangeEditor.h"
#include "base/store/UndoBuffer.h"
#include "gui/WindowSystem.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/gadget/ToolButton.h"
#include "gui/panel/PanelStack.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <array>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int64_t kSecond = 1000000000;
const std::string kPointerAway = "move 400 10\nsteps 2\n";
const std::string kTab = "key 0f\nsteps 2\n";

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
    return (std::filesystem::path(dir && *dir ? dir : ".") / name).string();
}

using Entry = std::array<int, 3>;

} // namespace

class CyclingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The tick timer runs on a clock that moves only when told.
        windowSystem().useClock(platform::TickClock([this] { return now_; }));
        windowSystem().clock().install();
        re = application->rangeEditor();
        ASSERT_NE(re, nullptr);
        panelStack->showPanel(re);
    }
    void TearDown() override {
        windowSystem().useClock(platform::TickClock());
        AppTest::TearDown();
    }

    // Lets the clock run for n ticks of 1/19 s, then runs a step.
    void ticks(int n) {
        now_ += n * kSecond / 19;
        run("steps 1\n");
    }
    bool cycling() const { return application->cycling()->running(); }
    Entry shown(int i) const {
        const uint8_t* e = screen->paletteEntry(i);
        return {e[0], e[1], e[2]};
    }
    Entry stored(int i) const {
        const Color c = painter->palette()->colorAt(i);
        return {c.red() >> 8, c.green() >> 8, c.blue() >> 8};
    }
    std::vector<Entry> screenPalette() const {
        std::vector<Entry> all;
        for (int i = 0; i < 256; ++i) all.push_back(shown(i));
        return all;
    }
    void setCycle(int n, int low, int high, int rate, CycleDirection direction) {
        ColorRange& r = painter->ranges().range(n);
        r.clear();
        r.set_run(0, low, high);
        r.setRate(rate);
        r.setDirection(direction);
        re->redraw(); // the editor shows the range as set here
    }
    std::string editorClick(int x, int y) const { return click(re->x() + x, re->y() + y); }

    RangeEditor* re = nullptr;
    int64_t now_ = 0;
};

// The case: 8 colours at 30 steps a second, 19 ticks (one second) later, are 30 steps
// (6 places) on; the picture's palette did not move; Tab again shows it exactly.
TEST_F(CyclingTest, TabRotatesTheScreenPaletteByTheTicksAndStopRestoresIt) {
    setCycle(0, 40, 47, 8192, CycleDirection::kForward);
    const Palette before = *painter->palette();
    const std::vector<Entry> screenBefore = screenPalette();
    const uint8_t* device = screen->device().palette();
    const std::vector<uint8_t> deviceBefore(device, device + 768);

    run(kTab);
    ASSERT_TRUE(cycling());
    EXPECT_EQ(re->cycleButton()->gadgetRec()->label, std::string("Stop"));
    ticks(19);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shown(40 + i), stored(40 + (i + 2) % 8)) << i;
    EXPECT_EQ(shown(39), stored(39));
    EXPECT_EQ(shown(48), stored(48));
    EXPECT_EQ(*painter->palette(), before);
    // The display shows what the screen's palette says.
    EXPECT_EQ(device[40 * 3], shown(40)[0]);
    EXPECT_TRUE(screen->device().writePng(shotPath("cycling_running.png")));

    ticks(1); // 1/19 s more: one more step (31 in all)
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shown(40 + i), stored(40 + (i + 1) % 8)) << i;

    run(kTab);
    EXPECT_FALSE(cycling());
    EXPECT_EQ(screenPalette(), screenBefore);
    EXPECT_EQ(std::vector<uint8_t>(device, device + 768), deviceBefore);
    EXPECT_EQ(re->cycleButton()->gadgetRec()->label, std::string("Cycle"));
    ticks(19);
    EXPECT_EQ(screenPalette(), screenBefore);
}

// Between palette steps the loop may sleep until the next one, never longer.
TEST_F(CyclingTest, LoopWaitsUntilTheNextStep) {
    setCycle(2, 10, 20, 16384, CycleDirection::kBackward);
    ColorCycling& c = *application->cycling();
    EXPECT_EQ(c.pulse(now_), -1); // stopped: no wish
    c.start();
    EXPECT_EQ(c.pulse(now_), kSecond / 60 + 1);
    EXPECT_EQ(c.pulse(now_ + kSecond / 120), kSecond / 120 + 1);
    painter->ranges().range(2).setDirection(CycleDirection::kOff);
    EXPECT_EQ(c.pulse(now_), -1); // nothing moves
    c.stop();
}

// The GUI colours themselves in a cycling range: the pens move to still entries while it runs
// (the windows stay readable), and come back when it stops.
TEST_F(CyclingTest, PensKeepOffMovingEntries) {
    int before[6];
    std::copy(guiPenIndices, guiPenIndices + 6, before);
    // The default palette's pens: black at 0, grey 99 at 14, the others at 250..255.
    EXPECT_EQ(std::vector<int>(before, before + 6), (std::vector<int>{250, 0, 252, 14, 254, 255}));
    auto moving = [](int i) { return i <= 20 || i >= 245; };
    setCycle(0, 245, 255, 16384, CycleDirection::kForward);
    painter->ranges().range(0).set_run(20, 0, 20);
    run(kTab);
    ticks(3);
    for (int t = 0; t < 6; ++t) {
        EXPECT_FALSE(moving(guiPenIndices[t])) << t << ": " << guiPenIndices[t];
        // Still the entry nearest to the pen's colour among those that stay.
        EXPECT_EQ(shown(guiPenIndices[t]), stored(guiPenIndices[t]));
    }
    EXPECT_EQ(screen->pen(2), guiPenIndices[2]);
    EXPECT_TRUE(screen->device().writePng(shotPath("cycling_gui_colours.png")));

    // A range edited while cycling: the entries it gave up show their stored colours again.
    painter->ranges().range(0).setDirection(CycleDirection::kOff);
    ticks(1);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(guiPenIndices[t], before[t]);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(shown(i), stored(i)) << i;
    painter->ranges().range(0).setDirection(CycleDirection::kForward);
    ticks(1);
    EXPECT_FALSE(moving(guiPenIndices[0]));

    run(kTab);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(guiPenIndices[t], before[t]);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(shown(i), stored(i)) << i;
}

// Painting goes on while the colours flow; undo works as ever.
TEST_F(CyclingTest, PaintingWorksWhileCycling) {
    setCycle(0, 40, 47, 16384, CycleDirection::kForward);
    painter->setFg(42);
    run(kTab + "key 20\nsteps 2\n"); // d: freehand
    ticks(5);
    run(drag(100, 100, 100, 100) + kPointerAway);
    ticks(5);
    EXPECT_EQ(picturePixel(100, 100), 42);
    EXPECT_EQ(screenPixel(100, 100), 42); // the screen's pixel; its colour is what moves
    run("key 16\nsteps 2\n");             // u: undo
    EXPECT_EQ(picturePixel(100, 100), 0);
    EXPECT_TRUE(cycling());
    run(kTab);
}

// The range editor's new row: direction buttons, rate field and slider, and the button that
// starts and stops cycling.
TEST_F(CyclingTest, RangeEditorEditsDirectionAndRateAndStartsCycling) {
    setCycle(0, 40, 47, 0, CycleDirection::kOff);
    re->refreshRange();
    EXPECT_TRUE(re->directionButton(CycleDirection::kOff)->isSelected());

    run(editorClick(182 + 46 + 6, 62 + 5) + kPointerAway); // Fwd
    ColorRange& range = painter->currentRange();
    EXPECT_EQ(range.direction(), CycleDirection::kForward);
    EXPECT_TRUE(re->directionButton(CycleDirection::kForward)->isSelected());
    EXPECT_FALSE(re->directionButton(CycleDirection::kOff)->isSelected());
    run(editorClick(182 + 92 + 6, 62 + 5) + kPointerAway); // Back
    EXPECT_EQ(range.direction(), CycleDirection::kBackward);

    // The rate field in steps a second: 30 is 8192; more than 60 is 60.
    const std::string typeRate =
        editorClick(360 + 15, 68) + "key e0 4f\nsteps 2\n" + "key 0e\nsteps 2\nkey 0e\nsteps 2\n";
    run(typeRate + "key 04\nsteps 2\nkey 0b\nsteps 2\nkey 1c\nsteps 4\n" + kPointerAway);
    EXPECT_EQ(range.rate(), 8192);
    EXPECT_EQ(re->rateSlider()->horizontalPosition(), 30);
    run(typeRate + "key 0a\nsteps 2\nkey 0a\nsteps 2\nkey 1c\nsteps 4\n" + kPointerAway);
    EXPECT_EQ(range.rate(), 16384);
    EXPECT_EQ(re->rateField()->value(), 60);
    // The slider: its left end is 0 steps.
    run(drag(re->x() + 394 + 116, re->y() + 67, re->x() + 394, re->y() + 67) + kPointerAway);
    EXPECT_EQ(range.rate(), 0);
    EXPECT_EQ(re->rateField()->value(), 0);
    // A rate read from a file stays as it is while its whole steps are not changed.
    range.setRate(2730);
    re->refreshRange();
    EXPECT_EQ(re->rateField()->value(), 10);
    re->setStepsPerSecond(10);
    EXPECT_EQ(range.rate(), 2730);
    re->setStepsPerSecond(15);
    EXPECT_EQ(range.rate(), 4096);

    // Another range shows its own settings.
    re->chooseRange(1);
    EXPECT_TRUE(re->directionButton(CycleDirection::kOff)->isSelected());
    EXPECT_EQ(re->rateField()->value(), 0);
    re->chooseRange(0);
    EXPECT_TRUE(re->directionButton(CycleDirection::kBackward)->isSelected());

    run(editorClick(522 + 30, 60 + 7) + kPointerAway); // Cycle
    EXPECT_TRUE(cycling());
    ticks(19);
    EXPECT_EQ(shown(40), stored(40 + 7)); // 15 steps backward round 8 colours
    EXPECT_TRUE(screen->device().writePng(shotPath("range_editor_cycling.png")));
    run(editorClick(522 + 30, 60 + 7) + kPointerAway); // Stop
    EXPECT_FALSE(cycling());
    EXPECT_EQ(shown(40), stored(40));
}
