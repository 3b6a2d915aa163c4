/*
 * Tests brush making, storing, capturing and transforming. Each check turns a brush into a Look
 * (image rows, mask rows and handle), so one comparison covers the whole brush and a failure
 * prints all of it. The BrushStore and BrushCapture tests share DrawSettings and a
 * BrushTransformer, and they check which object holds the current brush after each call. The
 * transformer tests set a base with setBaseAndSaved, apply operations one after another, and
 * expect restore to return the brush as it was set.
 */
#include "DrawFixtures.h"

#include "base/draw/BrushCapture.h"
#include "base/draw/BrushMaker.h"
#include "base/draw/BrushStore.h"
#include "base/draw/BrushTransformer.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/Plotter.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace fixtures;

namespace {

// The defaulted operator== compares image rows, mask rows and both handle coordinates together, so
// a test fails on any one of them.
struct Look {
    Rows image;
    Rows mask;
    int hx, hy;
    bool operator==(const Look&) const = default;
};

// Writes the image rows, a slash, then the mask rows and the handle, so a failed EXPECT_EQ shows
// the whole brush on one line.
std::ostream& operator<<(std::ostream& os, const Look& look) {
    for (const auto& row : look.image) os << row << " ";
    os << "/ ";
    for (const auto& row : look.mask) os << row << " ";
    return os << "handle " << look.hx << "," << look.hy;
}

// Dereferences both image and mask, so it is only called on brushes that have both; an empty Brush
// would not work here.
Look lookOf(const Brush& brush) {
    return Look{rowsOf(*brush.image()), rowsOf(*brush.mask()), brush.handleX(), brush.handleY()};
}

// Looks at a brush returned by the transformer.
Look take(const std::unique_ptr<Brush>& brush) {
    // EXPECT rather than ASSERT lets the test go on: a null brush gives a value-initialised Look,
    // which then fails the comparison instead of crashing.
    EXPECT_NE(brush, nullptr);
    if (!brush) return Look{};
    return lookOf(*brush);
}

} // namespace

// The Brush constructor takes colour 0 as transparent, so the mask is 1 wherever the pixel differs
// from 0 ("102" gives "101"). The copy is taken after the handle moves to (2, -1), before the
// original's pixel changes to 9. The copy keeps "102", its negative handle and colour 3 of the
// palette.
TEST(Brush, MaskFollowsTheTransparentColourAndCopiesAreDeep) {
    auto area = areaOf({"102", "030"});
    Palette palette(256);
    palette.setColor(3, Color(1, 2, 3));
    area->set_palette(&palette);
    Brush brush(*area, 0);
    EXPECT_EQ(brush.width(), 3);
    EXPECT_EQ(brush.height(), 2);
    EXPECT_EQ(lookOf(brush), (Look{{"102", "030"}, {"101", "010"}, 0, 0}));

    brush.setHandle(2, -1);
    Brush copy(brush);
    brush.image()->setPixel(0, 0, 9);
    EXPECT_EQ(lookOf(copy), (Look{{"102", "030"}, {"101", "010"}, 2, -1}));
    ASSERT_NE(copy.image()->palette(), nullptr);
    EXPECT_EQ(copy.image()->palette()->colorAt(3), Color(1, 2, 3));

    // A default Brush has no image and width 0, and copying it must still work.
    Brush empty;
    Brush emptyCopy(empty);
    EXPECT_EQ(emptyCopy.image(), nullptr);
    EXPECT_EQ(emptyCopy.width(), 0);
}

// Round radius r gives a (2r-1)-wide diamond with its handle at (r-1, r-1), e.g. radius 3 is 5x5
// with handle (2, 2); square 3x2 puts its handle at (1, 1).
TEST(BrushMaker, BuiltInBrushes) {
    struct Case {
        const char* name;
        std::unique_ptr<Brush> brush;
        Look expected;
    };
    const Case cases[] = {
        {"start", BrushMaker::startBrush(), {{"1"}, {"1"}, 0, 0}},
        {"round 1", BrushMaker::roundBrush(1), {{"1"}, {"1"}, 0, 0}},
        {"round 2",
         BrushMaker::roundBrush(2),
         {{"010", "111", "010"}, {"010", "111", "010"}, 1, 1}},
        {"round 3",
         BrushMaker::roundBrush(3),
         {{"00100", "01110", "11111", "01110", "00100"},
          {"00100", "01110", "11111", "01110", "00100"},
          2,
          2}},
        {"square 3x2", BrushMaker::squareBrush(3, 2), {{"111", "111"}, {"111", "111"}, 1, 1}},
        {"square 1x1", BrushMaker::squareBrush(1, 1), {{"1"}, {"1"}, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(lookOf(*c.brush), c.expected) << c.name;
}

TEST(BrushMakerDeathTest, SizesBelowOneAreFatal) {
    // EXPECT_DEATH matches these strings as patterns against the assertion output, so they must
    // follow its exact wording.
    EXPECT_DEATH(BrushMaker::roundBrush(0), "Assertion failed: radius>=1, file painter, line");
    EXPECT_DEATH(BrushMaker::squareBrush(3, 0),
                 "Assertion failed: width>=1 && height>=1, file painter, line");
}

TEST(BrushMaker, TextBrushAndHandlePositions) {
    auto text = areaOf({"0110", "1001", "0110"});
    std::unique_ptr<Brush> brush = BrushMaker::textBrush(*text);
    // The text brush keeps the text as image and mask, and puts its handle at (2, 1) for a 4x3
    // area.
    EXPECT_EQ(lookOf(*brush), (Look{{"0110", "1001", "0110"}, {"0110", "1001", "0110"}, 2, 1}));

    struct Case {
        HandlePosition position;
        int w, h, hx, hy;
    };
    // The corner positions put the handle on the extreme pixel: right is width-1 and bottom is
    // height-1, so 4x3 gives x 3 and y 2.
    const Case cases[] = {
        {HandlePosition::kCenter, 5, 5, 1, 1},     {HandlePosition::kCenter, 4, 3, 1, 0},
        {HandlePosition::kCenter, 1, 3, 0, 0},     {HandlePosition::kCenter, 6, 1, 2, 0},
        {HandlePosition::kTopLeft, 4, 3, 0, 0},    {HandlePosition::kTopRight, 4, 3, 3, 0},
        {HandlePosition::kBottomLeft, 4, 3, 0, 2}, {HandlePosition::kBottomRight, 4, 3, 3, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Brush> b = BrushMaker::squareBrush(c.w, c.h);
        BrushMaker::setHandlePosition(b.get(), c.position);
        EXPECT_EQ(b->handleX(), c.hx);
        EXPECT_EQ(b->handleY(), c.hy);
    }
    // A null brush must be accepted without effect.
    BrushMaker::setHandlePosition(nullptr, HandlePosition::kCenter); // nothing happens
}

TEST(BrushStore, PressingSlotsStoresAndSwaps) {
    DrawSettings settings;
    BrushTransformer transformer;
    BrushStore store(&settings, &transformer);
    // Slots 0 and 6 both answer null while empty, and slot -1 must be ignored without error.
    EXPECT_EQ(store.imageOf(0), nullptr);
    EXPECT_EQ(store.imageOf(6), nullptr);
    store.exchange(-1); // ignored
    store.exchange(2);  // no current brush, empty slot: nothing
    EXPECT_EQ(settings.brush(), nullptr);
    EXPECT_EQ(store.imageOf(2), nullptr);

    settings.setBrush(BrushMaker::squareBrush(2, 1));
    Brush* first = settings.brush();
    store.exchange(0); // empty slot: keeps the current brush, stores a copy
    EXPECT_EQ(settings.brush(), first);
    ASSERT_NE(store.imageOf(0), nullptr);
    EXPECT_EQ(rowsOf(*store.imageOf(0)), (Rows{"11"}));

    store.exchange(0); // again: the same brush swaps back, no visible change
    EXPECT_EQ(lookOf(*settings.brush()), (Look{{"11"}, {"11"}, 1, 0}));
    EXPECT_EQ(rowsOf(*store.imageOf(0)), (Rows{"11"}));

    settings.setBrush(brushOf({"22"}, {"11"}));
    const DrawArea* currentImage = settings.brush()->image();
    // A filled slot and the current brush trade places. The current brush moves into the slot as
    // the same object, and the brush that comes out also becomes the transformer's base.
    store.exchange(0); // a filled slot swaps with the current brush, which moves in uncopied
    EXPECT_EQ(rowsOf(*settings.brush()->image()), (Rows{"11"}));
    EXPECT_EQ(store.imageOf(0), currentImage);
    ASSERT_NE(transformer.base(), nullptr); // the brush taken out is the transformer's base
    EXPECT_EQ(rowsOf(*transformer.base()->image()), (Rows{"11"}));

    settings.setBrush(nullptr);
    // With no current brush the stored one is handed over, not copied, leaving the slot null.
    store.exchange(0); // no current brush: the stored one comes out and the slot empties
    ASSERT_NE(settings.brush(), nullptr);
    EXPECT_EQ(rowsOf(*settings.brush()->image()), (Rows{"22"}));
    EXPECT_EQ(store.imageOf(0), nullptr);
}

TEST(BrushCapture, RectangleMasksTheBackgroundColour) {
    auto picture = areaOf({"5555", "5125", "5355"});
    // The two corners may come in either order. Pixels equal to background 5 are masked out, so
    // the lower row "35" gets mask "10".
    std::unique_ptr<Brush> brush = BrushCapture::rectangle(*picture, Point{2, 2}, Point{1, 1}, 5);
    EXPECT_EQ(lookOf(*brush), (Look{{"12", "35"}, {"11", "10"}, 0, 0}));

    // A single background pixel gives an empty mask: Color stamps nothing unless Replace.
    DrawSettings settings;
    settings.drawMode = DrawMode::kColor;
    settings.fg = 7;
    auto target = areaOf({"000"});
    Plotter plotter(&settings, target.get());
    settings.setBrush(BrushCapture::rectangle(*picture, Point{0, 0}, Point{0, 0}, 5));
    EXPECT_EQ(rowsOf(*settings.brush()->mask()), (Rows{"0"}));
    // The handle is (0, 0), so stamping at x 1 hits only the middle target pixel.
    plotter.stamp(1, 0);
    EXPECT_EQ(rowsOf(*target), (Rows{"000"}));
    settings.replace = true;
    plotter.stamp(1, 0);
    EXPECT_EQ(rowsOf(*target), (Rows{"070"}));
}

TEST(BrushCapture, RightButtonCutsTheBrushOut) {
    auto picture = areaOf({"5555", "5125", "5355"});
    DrawSettings settings;
    settings.drawMode = DrawMode::kColor;
    // With primary false, makeCurrent erases the captured area with BG 5 through the plotter. It
    // returns the changed rectangle and also gives the transformer a copy of the brush as its
    // base.
    settings.bg = 5;
    settings.primary = false;
    Plotter plotter(&settings, picture.get());
    BrushTransformer transformer;
    std::unique_ptr<Brush> brush =
        BrushCapture::rectangle(*picture, Point{1, 1}, Point{2, 2}, settings.bg);
    const Brush* captured = brush.get();
    Rect cut = BrushCapture::makeCurrent(plotter, std::move(brush), Point{1, 1}, &transformer);
    EXPECT_EQ(cut, (Rect{1, 1, 3, 3}));
    EXPECT_EQ(rowsOf(*picture), (Rows{"5555", "5555", "5555"}));
    EXPECT_EQ(settings.brush(), captured);
    // makeCurrent sets the handle to (1, 1), for the capture started at Point{1, 1}.
    EXPECT_EQ(lookOf(*captured), (Look{{"12", "35"}, {"11", "10"}, 1, 1}));
    ASSERT_NE(transformer.base(), nullptr);
    EXPECT_EQ(lookOf(*transformer.base()), lookOf(*captured));

    // The left button leaves the picture alone.
    auto other = areaOf({"5125"});
    settings.primary = true;
    Plotter left(&settings, other.get());
    std::unique_ptr<Brush> copy = BrushCapture::rectangle(*other, Point{1, 0}, Point{2, 0}, 5);
    // With the left button the returned rectangle is empty, and a null transformer is accepted.
    EXPECT_TRUE(BrushCapture::makeCurrent(left, std::move(copy), Point{1, 0}, nullptr).isEmpty());
    EXPECT_EQ(rowsOf(*other), (Rows{"5125"}));
}

TEST(BrushCapture, OutlineTakesThePixelsInsideThePolygon) {
    auto picture = areaOf({"77777", "70777", "77777", "77777", "77777"});
    TyList<Point> open;
    open.append({0, 0});
    open.append({4, 0});
    open.append({0, 4});
    // Closing the list by repeating the first point must give the same brush as the open list.
    TyList<Point> closed = open;
    closed.append({0, 0});
    // Pixels outside the triangle are 0 in both image and mask. The 0 inside at (1, 1) is also
    // transparent, since 0 is the transparent colour passed to outline.
    const Look expected{{"77770", "70700", "77000", "70000", "00000"},
                        {"11110", "10100", "11000", "10000", "00000"},
                        0,
                        0};
    for (const TyList<Point>* outline : {&open, &closed}) {
        std::unique_ptr<Brush> brush = BrushCapture::outline(*picture, *outline, 0);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(lookOf(*brush), expected);
    }
    // An empty outline yields no brush at all.
    EXPECT_EQ(BrushCapture::outline(*picture, TyList<Point>(), 0), nullptr);
}

TEST(BrushTransformer, ScalesAndFlipsResampleTheBase) {
    BrushTransformer t;
    EXPECT_EQ(t.transform(), nullptr); // no base yet
    EXPECT_EQ(t.scale(8192, 4096), nullptr);
    std::unique_ptr<Brush> base = brushOf({"123", "456"}, {"110", "111"}, 1, 0);
    t.setBaseAndSaved(*base);

    // Scale factors use 4096 as 1: 8192 doubles the width, and a negative value flips. The second
    // call doubles again to 12 columns, so scales accumulate on the base; the handle goes 1, 2, 4.
    EXPECT_EQ(take(t.scale(8192, 4096)), (Look{{"112233", "445566"}, {"111100", "111111"}, 2, 0}));
    EXPECT_EQ(take(t.scale(8192, 4096)),
              (Look{{"111122223333", "444455556666"}, {"111111110000", "111111111111"}, 4, 0}));
    EXPECT_EQ(take(t.restore()), lookOf(*base));

    // Flips keep every column and row; the handle stays on its (mirrored) pixel.
    EXPECT_EQ(take(t.scale(-4096, 4096)), (Look{{"321", "654"}, {"011", "111"}, 1, 0}));
    EXPECT_EQ(take(t.scale(-4096, 4096)), lookOf(*base)); // flipping twice is the identity
    // A vertical flip moves the handle from row 0 to row 1, keeping it on the same mirrored pixel.
    EXPECT_EQ(take(t.scale(4096, -4096)), (Look{{"456", "123"}, {"111", "110"}, 1, 1}));
    EXPECT_EQ(take(t.scale(4096, -4096)), lookOf(*base));
}

TEST(BrushTransformer, HalveAndRotateSizes) {
    BrushTransformer t;
    std::unique_ptr<Brush> line = brushOf({"5", "6"}, {"1", "1"});
    t.setBaseAndSaved(*line);
    // Halving a one-pixel-wide brush keeps one column rather than producing width 0.
    EXPECT_EQ(take(t.scale(2048, 4096)), (Look{{"5", "6"}, {"1", "1"}, 0, 0}));

    std::unique_ptr<Brush> wide = BrushMaker::squareBrush(5, 3);
    t.setBaseAndSaved(*wide);
    // rotate90 swaps width and height, and two quarter turns give 5x3 back.
    std::unique_ptr<Brush> turned = t.rotate90();
    EXPECT_EQ(turned->width(), 3);
    EXPECT_EQ(turned->height(), 5);
    turned = t.rotate90();
    EXPECT_EQ(turned->width(), 5);
    EXPECT_EQ(turned->height(), 3);
    // A quarter turn keeps every pixel: 12 / 34 becomes 31 / 42, the handle on pixel 1 (the
    // 2) moves with it.
    std::unique_ptr<Brush> square = brushOf({"12", "34"}, {"11", "11"}, 1, 0);
    t.setBaseAndSaved(*square);
    EXPECT_EQ(take(t.rotate90()), (Look{{"31", "42"}, {"11", "11"}, 1, 1}));
    t.setBaseAndSaved(*wide);
    // restore clears the earlier turns so that rotate starts from the base. 90 << 16 gives the
    // same sizes as rotate90.
    t.restore();
    turned = t.rotate(90 << 16);
    EXPECT_EQ(turned->width(), 3);
    EXPECT_EQ(turned->height(), 5);
}

TEST(BrushTransformer, OutlineTrimAndRestore) {
    BrushTransformer t;
    std::unique_ptr<Brush> dot = brushOf({"5"}, {"1"});
    t.setBaseAndSaved(*dot);
    // outline(9) grows the brush by one pixel on each side. It paints 9 on the four neighbours of
    // each masked pixel and shifts the handle from (0, 0) to (1, 1).
    EXPECT_EQ(take(t.outline(9)), (Look{{"090", "959", "090"}, {"010", "111", "010"}, 1, 1}));
    // The outlined brush is the new base: doubling now samples it.
    EXPECT_EQ(take(t.scale(8192, 4096)),
              (Look{{"009900", "995599", "009900"}, {"001100", "111111", "001100"}, 2, 1}));
    EXPECT_EQ(take(t.restore()), lookOf(*dot));

    std::unique_ptr<Brush> line = brushOf({"55555"}, {"11111"}, 2, 0);
    t.setBaseAndSaved(*line);
    // Trim makes the brush one pixel larger on every side (5x1 becomes 7x3, handle 2,0 becomes
    // 3,1) but drops pixels at the edge of the mask, so a one-pixel line vanishes completely.
    EXPECT_EQ(take(t.trim()),
              (Look{{"0000000", "0000000", "0000000"}, {"0000000", "0000000", "0000000"}, 3, 1}));

    // Trim keeps the inside of a solid block.
    std::unique_ptr<Brush> block = BrushMaker::squareBrush(3, 3);
    t.setBaseAndSaved(*block);
    EXPECT_EQ(take(t.trim()), (Look{{"00000", "00000", "00100", "00000", "00000"},
                                    {"00000", "00000", "00100", "00000", "00000"},
                                    2,
                                    2}));
    // Restore after a sequence gives back the brush as it was made current.
    take(t.scale(8192, 8192));
    // A 30-degree turn is not a quarter turn. Restore must still undo it together with the scale.
    take(t.rotate(30 << 16));
    EXPECT_EQ(take(t.restore()), lookOf(*block));
    // After restore the first four matrix entries form the identity, 1 0 0 1.
    const float* m = t.matrix();
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    EXPECT_EQ(m[2], 0.0f);
    EXPECT_EQ(m[3], 1.0f);
}
