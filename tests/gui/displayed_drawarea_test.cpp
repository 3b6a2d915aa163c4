// The draw area that tells a display object about every change.

#include "base/Display.h"
#include "base/DisplayedDrawArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// This display either lends its own memory or refuses to. It logs each notification as a text
// line, so tests can compare exact sequences.
class RecordingDisplay : public Display {
public:
    explicit RecordingDisplay(bool provide) : provide_(provide) {}

    // When it provides memory, the rows are three bytes wider than asked and prefilled with 0xEE.
    // Tests can then see which bytes the draw area clears and that rows step by the pitch, not the
    // width. For example, width 4 gives pitch 7.
    bool providePixels(int width, int height, uint8_t*& pixels, int& pitch) override {
        if (!provide_) return false;
        memory.assign(static_cast<size_t>(width + 3) * height, 0xEE);
        pixels = memory.data();
        pitch = width + 3;
        return true;
    }
    void pixelChanged(int x, int y, int colour) override {
        log.push_back("pixel " + std::to_string(x) + "," + std::to_string(y) + "=" +
                      std::to_string(colour));
    }
    void areaChanged(const uint8_t* pixels, int pitch, int x, int y, int width,
                      int height) override {
        lastPixels = pixels;
        lastPitch = pitch;
        log.push_back("area " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::to_string(width) + "x" + std::to_string(height));
    }
    void beginUpdate() override { log.push_back("begin"); }
    void endUpdate() override { log.push_back("end"); }

    // Swapping with an empty vector hands back the log so far and empties it. Each check therefore
    // sees only the notifications since the previous take.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<uint8_t> memory;
    std::vector<std::string> log;
    const uint8_t* lastPixels = nullptr;
    int lastPitch = 0;

private:
    bool provide_;
};

using Log = std::vector<std::string>;

TEST(DisplayedDrawArea, UsesTheDisplaysMemoryAndReportsTheWholeAreaAtFirst) {
    RecordingDisplay display(true);
    // On lent memory the area clears only its 4 pixels per row, not the 3 padding bytes, and then
    // reports the whole area once.
    DisplayedDrawArea area(4, 3, &display);
    EXPECT_EQ(area.pixels(), display.memory.data());
    EXPECT_EQ(area.stride(), 7);
    EXPECT_EQ(display.memory[0], 0) << "cleared";
    EXPECT_EQ(display.memory[4], 0xEE) << "the pitch's padding is left alone";
    EXPECT_EQ(display.take(), (Log{"area 0,0 4x3"}));
    EXPECT_EQ(display.lastPitch, 7);

    RecordingDisplay own(false);
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    // When no memory is offered, the bytes are copied into the area's own memory with stride equal
    // to the width. Pixel (2,1) is byte 1*3 + 2 = 5, which holds 6.
    DisplayedDrawArea copy(bytes, 3, 2, &own);
    EXPECT_EQ(copy.getPixel(2, 1), 6);
    EXPECT_EQ(copy.stride(), 3);
    EXPECT_EQ(own.take(), (Log{"area 0,0 3x2"}));
}

TEST(DisplayedDrawArea, NotifiesEachOverriddenOperation) {
    RecordingDisplay d(false);
    DisplayedDrawArea area(10, 8, &d);
    DrawArea src(6, 6);
    src.fill(3);
    d.take();

    area.fill(1);
    // The source x of -2 is clipped to 0, which moves the destination from 7 to 9. Only column 9
    // fits in the 10-wide area and only rows 5..7 in the 8-high one, so the report is 1x3.
    area.copyRegion(src, -2, 0, 6, 6, 7, 5); // starts at source x 0, so lands at (9, 5)
    area.copyRect(src, Rect{0, 0, 2, 2}, 0, 0);
    // The report is clipped to the area: a 4x4 copy placed at (8,6) keeps only 2x2 inside 10x8.
    area.scaledCopy(src, 0, 0, 6, 6, 8, 6, 4, 4);
    // Placing the 6x6 copy at (-1,-1) keeps 5x5 starting from the origin.
    area.maskedCopy(src, src, 0, 0, 6, 6, -1, -1);
    EXPECT_EQ(d.take(), (Log{"area 0,0 10x8", "area 9,5 1x3", "area 0,0 2x2", "area 8,6 2x2",
                             "area 0,0 5x5"}));

    area.setPixel(3, 4, 9);
    area.setPixel(10, 4, 9); // outside: nothing
    area.setPixel(Point{1, 1}, 8);
    // The report carries the inverted byte: 9 becomes 255 - 9 = 246.
    area.invertPixel(3, 4);
    area.invertPixel(-1, 0);
    area.putUnchecked(2, 2, 7);
    area.plot(5, 5, 1); // never notifies
    // Pixels outside the area, at x 10 and x -1, are dropped without any report.
    EXPECT_EQ(d.take(), (Log{"pixel 3,4=9", "pixel 1,1=8", "pixel 3,4=246", "pixel 2,2=7"}));

    // Each writeCursor advances the cursor one column, so the two writes land at (4,6) and (5,6),
    // and each is reported as a pixel change.
    area.setCursor(4, 6);
    area.writeCursor(11);
    area.writeCursor(12);
    EXPECT_EQ(area.getPixel(4, 6), 11);
    EXPECT_EQ(area.getPixel(5, 6), 12);
    area.beginChanges();
    area.endChanges();
    EXPECT_EQ(d.take(), (Log{"pixel 4,6=11", "pixel 5,6=12", "begin", "end"}));

    area.flipX();
    area.flipY();
    area.exchangeColours(1, 2);
    area.replaceColour(1, 2);
    DrawArea same(10, 8);
    area.copyExcept(same, 0);
    area.fillWhere(same, 5);
    // Each of these six whole-area operations reports the full 10x8 area once.
    EXPECT_EQ(d.take(), Log(6, "area 0,0 10x8"));

    // changed clips the rectangle to the area before reporting. {-3,-3,5,5} keeps columns and rows
    // 0..1. {8,6,10,10} keeps 2x2. A rectangle wholly outside is not reported. A negative size
    // spans back from the corner, so {4,4,-2,-2} becomes 2,2 2x2.
    area.changed(Rect{-3, -3, 5, 5});
    area.changed(Rect{8, 6, 10, 10});
    area.changed(Rect{20, 0, 5, 5});
    area.changed(Rect{4, 4, -2, -2});
    EXPECT_EQ(d.take(), (Log{"area 0,0 2x2", "area 8,6 2x2", "area 2,2 2x2"}));
}

// The pixels follow the display: into the memory a new display offers, and back into the
// area's own memory when it offers none, so the old display can go away.
TEST(DisplayedDrawArea, MovingToAnotherDisplayKeepsThePixels) {
    RecordingDisplay plain(false);
    DisplayedDrawArea area(4, 3, &plain);
    area.setPixel(3, 2, 9);
    area.setCursor(1, 1);
    {
        RecordingDisplay offering(true);
        // The pixels are copied into the offered memory, so pixel (3,2) lands at byte 2*7 + 3 =
        // 17. The whole area is then reported.
        area.setDisplay(&offering);
        EXPECT_EQ(area.pixels(), offering.memory.data());
        EXPECT_EQ(area.stride(), 7);
        EXPECT_EQ(offering.memory[2 * 7 + 3], 9);
        EXPECT_EQ(offering.take(), (Log{"area 0,0 4x3"}));

        // Going back to a display that offers nothing moves the pixels into the area's own memory.
        // The offering display's memory is then overwritten and destroyed, and the later reads
        // show that nothing depends on it.
        area.setDisplay(&plain);
        EXPECT_NE(area.pixels(), offering.memory.data());
        std::fill(offering.memory.begin(), offering.memory.end(), uint8_t{0xEE});
    }
    EXPECT_EQ(area.stride(), 4);
    EXPECT_EQ(area.getPixel(3, 2), 9);
    // The cursor position set before the moves still applies.
    area.writeCursor(5);
    EXPECT_EQ(area.getPixel(1, 1), 5);

    area.setDisplay(nullptr);
    EXPECT_EQ(area.getPixel(3, 2), 9);
}

TEST(DisplayedDrawArea, WithoutADisplayItOnlyDraws) {
    // With a null display, drawing and changed still work on the pixels, and nothing is reported.
    DisplayedDrawArea area(5, 5, nullptr);
    area.fill(4);
    area.setPixel(1, 1, 2);
    area.changed(Rect{0, 0, 5, 5});
    EXPECT_EQ(area.getPixel(1, 1), 2);
    EXPECT_EQ(area.getPixel(0, 0), 4);
}

} // namespace
