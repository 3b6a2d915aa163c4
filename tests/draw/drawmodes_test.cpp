#include "DrawFixtures.h"

#include "base/draw/DrawSettings.h"
#include "base/draw/LineShape.h"
#include "base/draw/NearestColour.h"
#include "base/draw/Plotter.h"
#include "base/draw/RectShape.h"
#include "palette/ColorRange.h"
#include "palette/DefaultPalette.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fixtures;

namespace {

// Entry k is grey level k: (k * 256, k * 256, k * 256).
Palette greyRamp() {
    Palette palette(256);
    for (int k = 0; k < 256; ++k) palette.setColor(k, Color(k * 256, k * 256, k * 256));
    return palette;
}

// One plotter on a picture, with settings that the test adjusts before stamping.
struct Bench {
    explicit Bench(const Rows& picture) : area(areaOf(picture)), plotter(&settings, area.get()) {
        settings.drawMode = DrawMode::kColor;
        range.set_run(0, 10, 13); // a b c d
        settings.range = &range;
    }
    Rows rows() const { return rowsOf(*area); }

    ColorRange range;
    DrawSettings settings;
    std::unique_ptr<DrawArea> area;
    Plotter plotter;
};

struct ModeCase {
    const char* name;
    DrawMode mode;
    bool primary;
    bool replace;
    Rows expected;
};

} // namespace

TEST(DrawSettings, InitialValuesAndBrushOwnership) {
    DrawSettings settings;
    EXPECT_EQ(settings.fg, 1);
    EXPECT_EQ(settings.bg, 0);
    EXPECT_EQ(settings.brush(), nullptr);
    EXPECT_EQ(settings.drawMode, DrawMode::kMatte);
    EXPECT_EQ(settings.range, nullptr);
    EXPECT_TRUE(settings.primary);
    EXPECT_FALSE(settings.replace);
    EXPECT_EQ(settings.previewLevel, PreviewLevel::kNone);
    EXPECT_EQ(settings.fillStyle, FillStyle::kPlain);

    settings.setBrush(brushOf({"1"}, {"1"}));
    settings.setBrush(brushOf({"2"}, {"1"})); // the first brush is deleted
    {
        // A preview copy shares the brush and leaves it to the original.
        DrawSettings copy(settings);
        copy.previewLevel = PreviewLevel::kBrush;
        EXPECT_EQ(copy.brush(), settings.brush());
        EXPECT_FALSE(copy.ownsBrush());
        DrawSettings assigned;
        assigned = settings;
        EXPECT_EQ(assigned.brush(), settings.brush());
        EXPECT_FALSE(assigned.ownsBrush());
        // A brush set on a copy is the copy's own; the original keeps its brush.
        assigned.setBrush(brushOf({"3"}, {"1"}));
        EXPECT_TRUE(assigned.ownsBrush());
        EXPECT_EQ(rowsOf(*settings.brush()->image()), (Rows{"2"}));
        // Taking a borrowed brush gives a copy; taking an owned one gives the brush itself.
        std::unique_ptr<Brush> taken = copy.takeBrush();
        ASSERT_NE(taken, nullptr);
        EXPECT_NE(taken.get(), settings.brush());
        EXPECT_EQ(rowsOf(*taken->image()), (Rows{"2"}));
        EXPECT_EQ(copy.brush(), nullptr);
        const Brush* own = assigned.brush();
        EXPECT_EQ(assigned.takeBrush().get(), own);
        EXPECT_EQ(assigned.brush(), nullptr);
        EXPECT_FALSE(assigned.ownsBrush());
    }
    EXPECT_TRUE(settings.ownsBrush());
    EXPECT_EQ(rowsOf(*settings.brush()->image()), (Rows{"2"}));
}

// A 2 x 2 brush, image 5 6 / 7 8 with its top-right pixel transparent, stamped with its handle
// (0, 0) at (1, 1) over the pixels b d / 2 c. FG is 1, BG 3, the range holds a b c d.
TEST(DrawModes, EveryModeWithBothButtonsAndReplace) {
    const Rows picture = {"aaaa", "abda", "a2ca", "aaaa"};
    const ModeCase cases[] = {
        {"Color", DrawMode::kColor, 1, 0, {"aaaa", "a1da", "a11a", "aaaa"}},
        {"Color right", DrawMode::kColor, 0, 0, {"aaaa", "a3da", "a33a", "aaaa"}},
        {"Color Replace", DrawMode::kColor, 1, 1, {"aaaa", "a11a", "a11a", "aaaa"}},
        {"Matte", DrawMode::kMatte, 1, 0, {"aaaa", "a5da", "a78a", "aaaa"}},
        {"Matte Replace", DrawMode::kMatte, 1, 1, {"aaaa", "a56a", "a78a", "aaaa"}},
        {"Matte right", DrawMode::kMatte, 0, 0, {"aaaa", "a3da", "a33a", "aaaa"}},
        {"Matte right Replace", DrawMode::kMatte, 0, 1, {"aaaa", "a33a", "a33a", "aaaa"}},
        // next and previous without wrap: d is the last colour, a the first, 2 is not held
        {"Range Replace", DrawMode::kRange, 1, 1, {"aaaa", "acda", "a2da", "aaaa"}},
        {"Range right Replace", DrawMode::kRange, 0, 1, {"aaaa", "aaca", "a2ba", "aaaa"}},
        {"Range right", DrawMode::kRange, 0, 0, {"aaaa", "aada", "a2ba", "aaaa"}},
        {"Smooth right", DrawMode::kSmooth, 0, 0, {"aaaa", "a3da", "a33a", "aaaa"}},
        {"Smooth2 right", DrawMode::kSmooth2, 0, 0, {"aaaa", "a3da", "a33a", "aaaa"}},
        {"Colorize right", DrawMode::kColorize, 0, 0, {"aaaa", "a3da", "a33a", "aaaa"}},
        {"Cycle", DrawMode::kCycle, 1, 0, {"aaaa", "a1da", "a11a", "aaaa"}},
        {"Cycle right uses FG", DrawMode::kCycle, 0, 0, {"aaaa", "a1da", "a11a", "aaaa"}},
        {"Complement", DrawMode::kComplement, 1, 1, picture},
    };
    for (const ModeCase& c : cases) {
        Bench b(picture);
        b.settings.fg = 1;
        b.settings.bg = 3;
        b.settings.setBrush(brushOf({"56", "78"}, {"10", "11"}));
        b.settings.drawMode = c.mode;
        b.settings.primary = c.primary;
        b.settings.replace = c.replace;
        b.plotter.stamp(1, 1);
        EXPECT_EQ(b.rows(), c.expected) << c.name;
    }
}

TEST(DrawModes, CycleStepsTheForegroundThroughTheRange) {
    struct Case {
        int fg;
        bool primary;
        int fgAfter;
    };
    const Case cases[] = {
        {11, true, 12}, {13, true, 10},  // wraps from the last colour to the first
        {11, false, 10}, {10, false, 13}, // and back
        {2, true, 2},                     // a colour outside the range stays
    };
    for (const Case& c : cases) {
        Bench b({"000", "000"});
        b.settings.setBrush(brushOf({"1"}, {"1"}));
        b.settings.drawMode = DrawMode::kCycle;
        b.settings.fg = c.fg;
        b.settings.primary = c.primary;
        b.plotter.stamp(1, 0);
        EXPECT_EQ(b.area->getPixel(1, 0), c.fg);
        EXPECT_EQ(b.settings.fg, c.fgAfter) << c.fg << " " << c.primary;
    }
}

TEST(DrawModes, NoBrushSetsSingleForegroundPixels) {
    for (int n = 0; n <= static_cast<int>(DrawMode::kSmear); ++n) {
        const DrawMode mode = *drawModeFromNumber(n);
        Bench b({"000", "050"});
        b.settings.fg = 4;
        b.settings.bg = 3;
        b.settings.primary = false;
        b.settings.drawMode = mode;
        b.plotter.stamp(1, 1);
        int expected = mode == DrawMode::kComplement ? 255 - 5 : 4;
        EXPECT_EQ(b.area->getPixel(1, 1), expected) << "mode " << n;
        EXPECT_EQ(b.area->getPixel(0, 1), 0);
    }
}

TEST(DrawModes, OneChangedRectanglePerStamp) {
    DrawSettings settings;
    settings.drawMode = DrawMode::kColor;
    settings.setBrush(brushOf({"111", "111"}, {"101", "111"}, 1, 1));
    RecordingArea area(8, 8);
    Plotter plotter(&settings, &area);
    plotter.stamp(0, 0); // partly outside: the unclipped brush rectangle is reported
    EXPECT_EQ(area.changes, (std::vector<Rect>{{-1, -1, 3, 2}}));
    EXPECT_EQ(area.begins, 1);
    EXPECT_EQ(area.ends, 1);
    EXPECT_TRUE(area.points.empty()); // plot, not setPixel
    EXPECT_EQ(rowsOf(area)[0], "11000000");
}

TEST(DrawModes, SmoothBlendsTheSnapshotNotItsOwnOutput) {
    // One pixel of grey 100 in black: the centre becomes 88/256 of it (34.375 -> 34), the edge
    // neighbours 32/256 (12.5: a tie, the lower entry wins) and the corners 10/256 (3.9 -> 4).
    Bench b({"00000", "00000", "00000", "00000", "00000"});
    Palette grey = greyRamp();
    b.area->set_palette(&grey);
    b.area->setPixel(2, 2, 100);
    b.settings.setBrush(brushOf({"111", "111", "111"}, {"111", "111", "111"}, 1, 1));
    b.settings.drawMode = DrawMode::kSmooth;
    b.plotter.stamp(2, 2);
    EXPECT_EQ(b.area->getPixel(2, 2), 34);
    EXPECT_EQ(b.area->getPixel(1, 2), 12);
    EXPECT_EQ(b.area->getPixel(2, 3), 12);
    EXPECT_EQ(b.area->getPixel(1, 1), 4);
    EXPECT_EQ(b.area->getPixel(3, 3), 4);
    EXPECT_EQ(b.area->getPixel(0, 0), 0); // outside the brush
}

TEST(NearestColour, AgreesWithThePalette) {
    Palette duplicates(256);
    for (int k = 0; k < 256; ++k)
        duplicates.setColor(k, Color((k % 7) * 9000, (k % 5) * 13000, (k % 3) * 30000));
    const Palette palettes[] = {defaultPalette(), greyRamp(), duplicates, Palette(3)};
    uint32_t random = 7;
    auto next = [&] {
        random = random * 1103515245 + 12345;
        return static_cast<int>((random >> 8) & 0xFFFF);
    };
    for (const Palette& palette : palettes) {
        NearestColour nearest(palette);
        for (int i = 0; i < 5000; ++i) {
            int r = next(), g = next(), b = next();
            if (i % 4 == 0) g = b = r; // greys meet the ramp's ties
            ASSERT_EQ(nearest.find(r, g, b), palette.nearest(Color(r, g, b)))
                << r << " " << g << " " << b;
        }
        for (int k = 0; k < palette.count(); ++k) {
            Color c = palette.colorAt(k);
            ASSERT_EQ(nearest.find(c.red(), c.green(), c.blue()), palette.nearest(c));
        }
    }
    EXPECT_EQ(NearestColour(Palette(0)).find(1, 2, 3), -1);
}

TEST(DrawModes, SmoothLeavesAUniformAreaAlone) {
    Bench b({"7777", "7777", "7777"});
    Palette grey = greyRamp();
    b.area->set_palette(&grey);
    b.settings.setBrush(brushOf({"111", "111", "111"}, {"111", "111", "111"}, 1, 1));
    b.settings.drawMode = DrawMode::kSmooth;
    b.plotter.stamp(1, 1); // includes pixels on the picture's edge, where outside reads 0
    EXPECT_EQ(b.area->getPixel(1, 1), 7);
    EXPECT_EQ(b.area->getPixel(2, 1), 7);
    EXPECT_LT(b.area->getPixel(0, 0), 7);
}

TEST(DrawModes, Smooth2BlendsRangePositions) {
    // Range a b c d e (10..14) at positions 0..4; 2 is outside the range.
    const Rows picture = {"aaaaa", "aeeaa", "aeea2", "aaaaa"};
    struct Case {
        Point at;
        int expected;
    };
    const Case cases[] = {
        {{1, 1}, 13}, // (10*4 + 32*8 + 88*4 + 128) >> 8 = 3 -> d
        {{3, 2}, 11}, // (10*4 + 32*(4 - 1) + 0 + 128) >> 8 = 1 -> b
        {{4, 2}, 2},  // the centre is not in the range: left alone
        {{0, 0}, 10}, // outside reads colour 0, which is not in the range (-1)
    };
    for (const Case& c : cases) {
        Bench b(picture);
        b.range.set_run(0, 10, 14);
        b.settings.setBrush(brushOf({"1"}, {"1"}));
        b.settings.drawMode = DrawMode::kSmooth2;
        b.plotter.stamp(c.at.x, c.at.y);
        EXPECT_EQ(b.area->getPixel(c.at.x, c.at.y), c.expected) << c.at;
    }
}

TEST(DrawModes, ColorizeTakesTheRangeColourOfNearestBrightness) {
    Bench b({"0000"});
    Palette grey = greyRamp();
    b.area->set_palette(&grey);
    b.range.clear();
    b.range.setSlot(0, 0);
    b.range.setSlot(1, 100);
    b.range.setSlot(2, 200);
    b.area->setPixel(0, 0, 60);
    b.area->setPixel(1, 0, 40);
    b.area->setPixel(2, 0, 170);
    b.area->setPixel(3, 0, 255);
    b.settings.setBrush(brushOf({"1111"}, {"1111"}));
    b.settings.drawMode = DrawMode::kColorize;
    b.plotter.stamp(0, 0);
    EXPECT_EQ(b.area->getPixel(0, 0), 100);
    EXPECT_EQ(b.area->getPixel(1, 0), 0);
    EXPECT_EQ(b.area->getPixel(2, 0), 200);
    EXPECT_EQ(b.area->getPixel(3, 0), 200);

    b.range.clear(); // an empty range leaves the pixels alone
    b.plotter.stamp(0, 0);
    EXPECT_EQ(b.area->getPixel(0, 0), 100);
}

TEST(DrawModes, SmearCarriesThePreviousPickUp) {
    Bench b({"1200", "3400", "0000"});
    b.settings.setBrush(brushOf({"99", "99"}, {"11", "10"}));
    b.settings.drawMode = DrawMode::kSmear;
    b.settings.replace = true; // plays no part in Smear
    b.plotter.stamp(0, 0);  // the first stamp only picks up
    EXPECT_EQ(b.rows(), (Rows{"1200", "3400", "0000"}));
    b.plotter.stamp(0, 0); // the same place again changes nothing
    EXPECT_EQ(b.rows(), (Rows{"1200", "3400", "0000"}));
    b.plotter.stamp(2, 1); // lays 1 2 / 3 down through the brush mask
    EXPECT_EQ(b.rows(), (Rows{"1200", "3412", "0030"}));

    b.plotter.clearSmear(); // a new stroke starts by picking up again
    b.plotter.stamp(0, 1);
    EXPECT_EQ(b.rows(), (Rows{"1200", "3412", "0030"}));
}

TEST(DrawModes, PreviewsUseColorForTheExpensiveModes) {
    const DrawMode modes[] = {DrawMode::kSmooth, DrawMode::kRange, DrawMode::kSmooth2,
                              DrawMode::kColorize, DrawMode::kSmear};
    for (PreviewLevel level : {PreviewLevel::kBrush, PreviewLevel::kRubberBand}) {
        for (DrawMode mode : modes) {
            for (bool primary : {true, false}) {
                Bench b({"aaa", "aaa"});
                b.settings.fg = 1;
                b.settings.bg = 3;
                b.settings.setBrush(brushOf({"5"}, {"1"}));
                b.settings.drawMode = mode;
                b.settings.previewLevel = level;
                b.settings.primary = primary;
                b.plotter.stamp(1, 1);
                EXPECT_EQ(b.area->getPixel(1, 1), primary ? 1 : 3) << static_cast<int>(mode) << " " << static_cast<int>(level);
            }
        }
    }
    // Matte stays Matte in a preview.
    Bench b({"aaa", "aaa"});
    b.settings.setBrush(brushOf({"5"}, {"1"}));
    b.settings.drawMode = DrawMode::kMatte;
    b.settings.previewLevel = PreviewLevel::kBrush;
    b.plotter.stamp(1, 1);
    EXPECT_EQ(b.area->getPixel(1, 1), 5);
}

TEST(DrawModes, RubberBandsDrawHugeBrushesAsSinglePixels) {
    // The default maximum brush size is 10: a brush wider and taller than that is one pixel.
    struct Case {
        int w, h;
        PreviewLevel level;
        bool single;
    };
    const Case cases[] = {
        {11, 11, PreviewLevel::kRubberBand, true},
        {11, 10, PreviewLevel::kRubberBand, false},
        {11, 11, PreviewLevel::kBrush, false},
        {11, 11, PreviewLevel::kNone, false},
    };
    for (const Case& c : cases) {
        Bench b(Rows(30, std::string(30, '0')));
        b.settings.fg = 4;
        b.settings.bg = 3;
        b.settings.primary = false; // the single pixel is FG whatever the button
        b.settings.previewLevel = c.level;
        b.settings.setBrush(
            brushOf(Rows(c.h, std::string(c.w, '7')), Rows(c.h, std::string(c.w, '1'))));
        b.plotter.stamp(15, 15);
        EXPECT_EQ(b.area->getPixel(15, 15), c.single ? 4 : 3);
        EXPECT_EQ(b.area->getPixel(16, 15), c.single ? 0 : 3);
        // mode 7 inverts the single pixel
        b.settings.drawMode = DrawMode::kComplement;
        b.plotter.stamp(20, 20);
        EXPECT_EQ(b.area->getPixel(20, 20), c.single ? 255 : 3);
    }
}

TEST(StampMask, PlainUsesTheButtonColour) {
    Bench b({"0000", "0000"});
    b.settings.fg = 1;
    b.settings.bg = 2;
    auto mask = areaOf({"101", "011"});
    b.plotter.stamp_mask(*mask, 2, 0); // clipped at the right edge
    EXPECT_EQ(b.rows(), (Rows{"0010", "0001"}));
    b.settings.primary = false;
    b.plotter.stamp_mask(*mask, -1, 0); // clipped at the left edge
    EXPECT_EQ(b.rows(), (Rows{"0210", "2201"}));
}

TEST(StampMask, BrushWrapStretchesTheBrushOverEachRun) {
    Bench b({"00000", "00000", "00000"});
    b.settings.fillStyle = FillStyle::kBrushWrap;
    b.settings.setBrush(brushOf({"12", "34"}, {"11", "01"}));
    auto mask = areaOf({"1111", "0110", "1001"});
    b.plotter.stamp_mask(*mask, 1, 0);
    // row 0: brush row 0 over 4 pixels; row 1: brush row 0 (1*2/3) over 2 pixels; row 2: brush
    // row 1 over two runs of 1 pixel, whose only column is transparent.
    EXPECT_EQ(b.rows(), (Rows{"01122", "00120", "00000"}));

    b.settings.previewLevel = PreviewLevel::kBrush; // previews fill plain
    b.plotter.stamp_mask(*mask, 1, 0);
    EXPECT_EQ(b.rows(), (Rows{"01111", "00110", "01001"}));
}

TEST(StampMask, PatternTilesFromThePictureOrigin) {
    // Two touching filled rectangles continue one pattern; the brush mask is not used.
    Bench b({"000000", "000000", "000000"});
    b.settings.fillStyle = FillStyle::kPattern;
    b.settings.setBrush(brushOf({"123", "456"}, {"101", "010"}));
    FilledRectShape(&b.plotter, Rect{0, 0, 1, 2}).draw();
    FilledRectShape(&b.plotter, Rect{2, 1, 3, 1}).draw();
    EXPECT_EQ(b.rows(), (Rows{"120000", "456456", "123123"}));
}

TEST(StampMask, BrushStylesWithoutBrushFillPlain) {
    Bench b({"000"});
    b.settings.fillStyle = FillStyle::kPattern;
    b.settings.fg = 7;
    auto mask = areaOf({"110"});
    b.plotter.stamp_mask(*mask, 0, 0);
    EXPECT_EQ(b.rows(), (Rows{"770"}));
}

namespace {

TyList<Point> outline(std::initializer_list<Point> points) {
    TyList<Point> list;
    for (Point p : points) list.append(p);
    list.append(*points.begin());
    return list;
}

} // namespace

TEST(FillPolygon, LocalTopsAndBottomsAddNoUnpairedCrossing) {
    struct Case {
        const char* name;
        TyList<Point> vertices;
        Rows expected;
    };
    const Case cases[] = {
        {"diamond",
         outline({{2, 0}, {4, 2}, {2, 4}, {0, 2}}),
         {"00000", "01100", "11110", "01100", "00000"}},
        // two local tops on row 0, a local bottom at (2, 2) between two crossings
        {"notch",
         outline({{0, 0}, {2, 2}, {4, 0}, {4, 4}, {0, 4}}),
         {"00000", "10010", "11110", "11110", "00000"}},
        // a horizontal top edge: its left end counts, and so does its right end
        {"square",
         outline({{1, 1}, {3, 1}, {3, 3}, {1, 3}}),
         {"00000", "01100", "01100", "00000", "00000"}},
    };
    for (const Case& c : cases) {
        Bench b(Rows(5, "00000"));
        b.plotter.fill_polygon(c.vertices);
        EXPECT_EQ(b.rows(), c.expected) << c.name;
    }
}

TEST(FillPolygon, PatternAndBrushWrap) {
    Bench b(Rows(3, "000000"));
    b.settings.fillStyle = FillStyle::kPattern;
    b.settings.setBrush(brushOf({"12", "34"}, {"11", "11"}));
    b.plotter.fill_polygon(outline({{1, 0}, {5, 0}, {5, 3}, {1, 3}}));
    EXPECT_EQ(b.rows(), (Rows{"021210", "043430", "021210"}));

    Bench w(Rows(3, "000000"));
    w.settings.fillStyle = FillStyle::kBrushWrap;
    w.settings.setBrush(brushOf({"12", "34"}, {"11", "11"}));
    // 4 rows tall (0..3): brush rows 0, 0, 1 for rows 0..2
    w.plotter.fill_polygon(outline({{1, 0}, {5, 0}, {5, 3}, {1, 3}}));
    EXPECT_EQ(w.rows(), (Rows{"011220", "011220", "033440"}));
}
