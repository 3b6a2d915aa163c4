/*
 * Tests the drawing shapes and rectangle geometry by drawing each shape through a Plotter and
 * checking the result. Some tests draw onto a recording area, which lists every stamped pixel in
 * order; others draw onto a picture built from digit rows. The test then compares the pixel
 * sequence, the rows or the shape's bounds with hand-worked values. Recorder bundles the settings,
 * area and plotter so that one call builds and draws a shape. The line, ellipse and curve cases
 * pin down exact pixel order and rounding, while the flood-fill cases pin down connectivity and
 * the box of filled pixels.
 */
#include "DrawFixtures.h"

#include "base/draw/CurveShape.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/EllipseShape.h"
#include "base/draw/FloodFillShape.h"
#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"
#include "base/draw/PointShape.h"
#include "base/draw/RectShape.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace fixtures;
using Points = std::vector<Point>;

namespace {

// A brushless plotter on a recording area: every stamp is one recorded setPixel.
struct Recorder {
    // Members are built in declaration order, so settings and area exist before plotter takes
    // their addresses; 64x64 suits the small cases, and the large tests pass their own size.
    Recorder(int w = 64, int h = 64) : area(w, h), plotter(&settings, &area) {}
    // The recorded points accumulate across draws, which is why every test makes a fresh Recorder
    // for each shape it checks.
    template <typename S, typename... Args> Points draw(Args... args) {
        S shape(&plotter, args...);
        EXPECT_EQ(shape.draw(), 1);
        return area.points;
    }
    DrawSettings settings;
    RecordingArea area;
    Plotter plotter;
};

} // namespace

TEST(Geometry, NormaliseMovesNegativeSizes) {
    // A negative size moves the origin by that size: {5,5,-3,2} starts at x = 5 - 3 = 2 with width
    // 3.
    EXPECT_EQ((Rect{5, 5, -3, 2}.normalised()), (Rect{2, 5, 3, 2}));
    EXPECT_EQ((Rect{5, 5, 3, -2}.normalised()), (Rect{5, 3, 3, 2}));
    EXPECT_EQ((Rect{1, 1, 0, 0}.normalised()), (Rect{1, 1, 0, 0}));
    // The union reaches the far edges of both: right 3 + 1 = 4, bottom 1 + 4 = 5.
    EXPECT_EQ((Rect{0, 0, 2, 2}.united(Rect{3, 1, 1, 4})), (Rect{0, 0, 4, 5}));
    // A zero-width rectangle contributes nothing to the union, even though it lies far outside.
    EXPECT_EQ((Rect{0, 0, 2, 2}.united(Rect{9, 9, 0, 1})), (Rect{0, 0, 2, 2}));
}

TEST(LineShape, PointSequences) {
    struct Case {
        Rect line;
        Points expected;
    };
    // The rect holds a start point and the offset to the end point, with both ends stamped, so
    // {0,0,10,5} gives 11 points; at x = 1 the exact y is 0.5, which rounds up to 1. In the
    // y-major case, x at y = 2 is 0.8, giving 1. In the negative case, y at x = 3 is -0.75, giving
    // -1.
    const Case cases[] = {
        {{3, 4, 0, 0}, {{3, 4}}},
        {{0, 0, 10, 5},
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 5}, {10, 5}}},
        {{0, 3, -10, 0},
         {{0, 3},
          {-1, 3},
          {-2, 3},
          {-3, 3},
          {-4, 3},
          {-5, 3},
          {-6, 3},
          {-7, 3},
          {-8, 3},
          {-9, 3},
          {-10, 3}}},
        // y-major
        {{0, 0, 2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        // negative minor steps round half up too (-0.5 becomes 0)
        {{0, 0, 4, -1}, {{0, 0}, {1, 0}, {2, 0}, {3, -1}, {4, -1}}},
        {{5, 5, -2, -2}, {{5, 5}, {4, 4}, {3, 3}}},
    };
    for (const Case& c : cases) {
        Recorder r;
        EXPECT_EQ(r.draw<LineShape>(c.line), c.expected) << c.line;
    }
}

TEST(RectShape, FourLinesWithCornersTwice) {
    Recorder r;
    // The shape draws four lines, top, right, bottom and left, and each line stamps both of its
    // ends, so every corner appears twice.
    Points expected = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1},
                       {2, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 0}};
    EXPECT_EQ(r.draw<RectShape>(Rect{0, 0, 2, 1}), expected);
}

TEST(EllipseShape, PointSequences) {
    struct Case {
        Rect ellipse;
        Points quadrant; // each expands to its four mirror images
    };
    // x and y give the centre and w and h the radii. Each quadrant walks from (0, ry) to (rx, 0),
    // so the four cases with ry > 0 start on the vertical axis.
    const Case cases[] = {
        {{10, 10, 3, 2}, {{0, 2}, {1, 2}, {2, 1}, {3, 0}}},
        {{10, 10, 2, 3}, {{0, 3}, {1, 2}, {2, 1}, {2, 0}}},
        {{10, 10, -2, -3}, {{0, 3}, {1, 2}, {2, 1}, {2, 0}}}, // radii taken as absolute values
        {{10, 10, 5, 0}, {{0, 0}}},                           // only the centre, four times
        {{10, 10, 0, 3}, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}},   // a vertical line
        {{10, 10, 0, 1}, {{0, 1}, {0, 0}}},                   // even the shortest one
    };
    // Each quadrant point is mirrored in a fixed order (+x+y, -x+y, +x-y, -x-y), and points on an
    // axis are stamped again rather than deduplicated.
    for (const Case& c : cases) {
        Points expected;
        for (Point q : c.quadrant) {
            expected.push_back({10 + q.x, 10 + q.y});
            expected.push_back({10 - q.x, 10 + q.y});
            expected.push_back({10 + q.x, 10 - q.y});
            expected.push_back({10 - q.x, 10 - q.y});
        }
        Recorder r;
        EXPECT_EQ(r.draw<EllipseShape>(c.ellipse), expected) << c.ellipse;
    }
}

// With rx = 1000 and ry = 700, rx²·ry² is about 4.9e11. The four axis extremes must appear, and
// every point must satisfy the ellipse equation to within 1%.
TEST(EllipseShape, LargeRadiiStayClosedAndSymmetric) {
    // The walk's terms exceed 32 bits here; the outline must still reach both axes.
    Recorder r(2100, 2100);
    Points points = r.draw<EllipseShape>(Rect{1050, 1050, 1000, 700});
    std::set<std::pair<int, int>> seen;
    for (Point p : points) seen.insert({p.x, p.y});
    EXPECT_TRUE(seen.count({2050, 1050}));
    EXPECT_TRUE(seen.count({50, 1050}));
    EXPECT_TRUE(seen.count({1050, 350}));
    EXPECT_TRUE(seen.count({1050, 1750}));
    for (Point p : points) {
        double u = (p.x - 1050) / 1000.0, v = (p.y - 1050) / 700.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 0.01) << p;
    }
}

// Centre (4,3) with radii 2 and 3 gives seven rows whose spans are 1, 3, 5, 5, 5, 3 and 1 pixels
// wide.
TEST(FilledEllipseShape, MaskOfSpans) {
    DrawSettings settings;
    auto area = areaOf({"000000000", "000000000", "000000000", "000000000", "000000000",
                        "000000000", "000000000"});
    Plotter plotter(&settings, area.get());
    FilledEllipseShape(&plotter, Rect{4, 3, 2, 3}).draw();
    EXPECT_EQ(rowsOf(*area), (Rows{"000010000", "000111000", "001111100", "001111100", "001111100",
                                   "000111000", "000010000"}));
}

// Corners (3,2) and (1,1) are both included whichever way the signs point, so the bounds are 3
// wide and 2 high, filled in fg 7.
TEST(FilledRectShape, CoversBothCornersWhateverTheSigns) {
    DrawSettings settings;
    settings.fg = 7;
    auto area = areaOf({"00000", "00000", "00000", "00000"});
    Plotter plotter(&settings, area.get());
    FilledRectShape shape(&plotter, Rect{3, 2, -2, -1});
    EXPECT_EQ(shape.bounds(), (Rect{1, 1, 3, 2}));
    shape.draw();
    EXPECT_EQ(rowsOf(*area), (Rows{"00000", "07770", "07770", "00000"}));
}

// Without a brush a point covers 1x1, and the line from (10,10) by (-4,2) spans x 6..10 and y
// 10..12; a curve reports the whole 20x20 area whatever its points.
TEST(ShapeBounds, WidenedByTheBrushExtent) {
    DrawSettings settings;
    DrawArea area(20, 20);
    Plotter plotter(&settings, &area);
    EXPECT_EQ(PointShape(&plotter, 5, 5).bounds(), (Rect{5, 5, 1, 1}));
    EXPECT_EQ(LineShape(&plotter, Rect{10, 10, -4, 2}).bounds(), (Rect{6, 10, 5, 3}));
    EXPECT_EQ(EllipseShape(&plotter, Rect{10, 10, 3, 2}).bounds(), (Rect{7, 8, 7, 5}));
    EXPECT_EQ(CurveShape(&plotter, {1, 1}, {2, 2}, {3, 3}).bounds(), (Rect{0, 0, 20, 20}));

    // With this brush the bounds grow by one pixel left and up and by two right and one down, as
    // both the point and the rect results show.
    settings.setBrush(brushOf({"111", "111"}, {"111", "111"}, 1, 1));
    EXPECT_EQ(PointShape(&plotter, 5, 5).bounds(), (Rect{4, 4, 4, 3}));
    EXPECT_EQ(RectShape(&plotter, Rect{10, 10, -4, 2}).bounds(), (Rect{5, 9, 8, 5}));
}

// A curve of three equal points stamps a single pixel instead of one per step.
TEST(CurveShape, ThreeEqualPointsStampOnce) {
    Recorder r;
    EXPECT_EQ(r.draw<CurveShape>(Point{7, 8}, Point{7, 8}, Point{7, 8}), (Points{{7, 8}}));
}

// At u = 1/2 the formula gives exactly (2,1), the middle point, so the curve passes through it.
TEST(CurveShape, PassesThroughTheMiddlePoint) {
    // Control point (2, 2): x = 4u, y = 4u(1 - u), rounded.
    Recorder r;
    EXPECT_EQ(r.draw<CurveShape>(Point{0, 0}, Point{2, 1}, Point{4, 0}),
              (Points{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {4, 0}}));
}

TEST(CurveShape, GapsAreJoinedByLines) {
    // 1000 pixels in 683 steps: jumps of two are bridged by lines that stamp both ends. The
    // parameter never reaches 1, so the curve stops one pixel short of the end point.
    Recorder r(1100, 10);
    Points points = r.draw<CurveShape>(Point{0, 5}, Point{500, 5}, Point{1000, 5});
    std::set<int> xs;
    // Consecutive stamps never differ by more than one column, so the bridging lines keep the
    // trace connected.
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].y, 5);
        xs.insert(points[i].x);
        if (i > 0) {
            EXPECT_LE(std::abs(points[i].x - points[i - 1].x), 1);
        }
    }
    // Every column from 0 to 999 is hit, and 1000 itself is not.
    EXPECT_EQ(xs.size(), 1000u);
    EXPECT_EQ(*xs.begin(), 0);
    EXPECT_EQ(*xs.rbegin(), 999);
    EXPECT_GT(points.size(), 1000u); // line ends stamped again
}

TEST(FloodFillShape, Fills4ConnectedRegions) {
    struct Case {
        Rows picture;
        Point seed;
        Rows expected;
        Rect filled;
    };
    const Case cases[] = {
        // a pixel whose colour encloses nothing else
        {{"111", "121", "111"}, {1, 1}, {"111", "191", "111"}, {1, 1, 1, 1}},
        // no leak through a diagonal gap
        {{"0010", "0001", "1000", "0100"}, {0, 0}, {"9910", "9991", "1999", "0199"}, {0, 0, 4, 4}},
        {{"0010", "0101", "1000", "0100"}, {0, 0}, {"9910", "9101", "1000", "0100"}, {0, 0, 2, 2}},
        // runs that go back up and left around an obstacle
        {{"00000", "01110", "01010", "00010", "11110"},
         {2, 2},
         {"99999", "91119", "91919", "99919", "11119"},
         {0, 0, 5, 5}},
        // the fill colour equals the seed colour: every pixel is still visited once
        {{"000", "010"}, {2, 1}, {"999", "919"}, {0, 0, 3, 2}},
    };
    // Each case gets fresh settings and a fresh area; fg 9 marks filled pixels apart from the
    // digits used in the pictures.
    for (const Case& c : cases) {
        DrawSettings settings;
        settings.fg = 9;
        auto area = areaOf(c.picture);
        Plotter plotter(&settings, area.get());
        FloodFillShape fill(&plotter, c.seed.x, c.seed.y);
        fill.draw();
        EXPECT_EQ(rowsOf(*area), c.expected) << c.seed;
        // bounds() is the box around the pixels that were filled, not around the whole picture.
        EXPECT_EQ(fill.bounds(), c.filled) << c.seed;
    }
}

TEST(FloodFillShape, SameColourAsFillAndSeedOutside) {
    DrawSettings settings;
    settings.fg = 0; // filling with the seed colour terminates and changes nothing
    auto area = areaOf({"000", "010"});
    Plotter plotter(&settings, area.get());
    FloodFillShape same(&plotter, 0, 0);
    same.draw();
    EXPECT_EQ(rowsOf(*area), (Rows{"000", "010"}));
    // Nothing changed colour, yet the bounds still cover the whole 3x2 region of the seed's
    // colour.
    EXPECT_EQ(same.bounds(), (Rect{0, 0, 3, 2}));

    settings.fg = 5;
    // x = 3 lies outside a 3-wide area; drawing there leaves every pixel as it was.
    FloodFillShape outside(&plotter, 3, 1); // right of the last column
    outside.draw();
    EXPECT_EQ(rowsOf(*area), (Rows{"000", "010"}));
}
