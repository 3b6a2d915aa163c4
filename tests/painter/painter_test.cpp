#include "base/DrawArea.h"
#include "base/Error.h"
#include "base/draw/Brush.h"
#include "base/draw/DrawSettings.h"
#include "base/store/BufferSet.h"
#include "base/store/PictureSource.h"
#include "palette/ColorRange.h"
#include "palette/Palette.h"
#include "tests/tools/ToolFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace toolfixture;

namespace {

class PainterTest : public PainterFixture {};

// Renders its text as one pixel of colour 3 per character, 2 rows high; no font files.
class FakeTextMaker : public TextBrushMaker {
public:
    // Accepts any name: the assignment sets font to true and returns it.
    bool loadFont(const char*) override { return font = true; }
    bool hasFont() const override { return font; }
    // Returns null without a font or with null or empty text, which the painter treats as nothing
    // to change; otherwise the area is one pixel per byte of text by 2 rows, so "Tessil" gives 6 x
    // 2.
    std::unique_ptr<DrawArea> render() const override {
        const char* t = text();
        if (!font || !t || !*t) return nullptr;
        auto area = std::make_unique<DrawArea>(static_cast<int>(std::string(t).size()), 2);
        area->fill(3);
        return area;
    }
    // Starts false, so makeTextBrush changes nothing until loadFont has been called.
    bool font = false;
};

} // namespace

// The fixture's starting picture is 24 x 16, with one buffer of one frame.
TEST_F(PainterTest, StartsWithFreehandColourOneAndAOnePixelBrush) {
    EXPECT_STREQ("Nonconnected Draw", p->toolName());
    EXPECT_EQ(1, p->fg());
    EXPECT_EQ(0, p->bg());
    EXPECT_EQ(DrawMode::kColor, p->drawMode());
    EXPECT_EQ(1, p->brushWidth());
    EXPECT_EQ(1, p->brushHeight());
    EXPECT_EQ(0, p->handleX());
    EXPECT_EQ(1, p->settings().brush()->image()->getPixel(0, 0));
    EXPECT_EQ(24, p->width());
    EXPECT_EQ(16, p->height());
    EXPECT_EQ(1, p->bufferCount());
    EXPECT_EQ(1, p->frameCount());

    // The undo buffer follows the preferences' "Use".
    prefs->setUndoBufferSize(7);
    prefs->use();
    // The preference is in kilobytes, so 7 becomes a limit of 7 * 1024.
    EXPECT_EQ(7 * 1024, p->undoBuffer().limit());
}

TEST_F(PainterTest, ToolSelectionNamesEveryTool) {
    // Each tool kind with the display name toolName must return once it is selected.
    const std::pair<ToolKind, const char*> tools[] = {
        {ToolKind::kConnectedDraw, "Connected Draw"},
        {ToolKind::kFreehand, "Nonconnected Draw"},
        {ToolKind::kLine, "Line"},
        {ToolKind::kRectangle, "Rectangle"},
        {ToolKind::kCircle, "Circle"},
        {ToolKind::kFilledCircle, "Filled circle"},
        {ToolKind::kFilledRectangle, "Filled rectangle"},
        {ToolKind::kFilledArea, "Filled area"},
        {ToolKind::kFloodFill, "Floodfill"},
        {ToolKind::kPickColor, "Pick color"},
        {ToolKind::kBrushRectangle, "Get brushrectangle"},
        {ToolKind::kBrushArea, "Get brusharea"},
        {ToolKind::kCurve, "Curve"},
    };
    for (const auto& [kind, name] : tools) {
        p->selectTool(kind);
        EXPECT_STREQ(name, p->toolName());
        EXPECT_EQ(kind, p->toolKind());
        ASSERT_NE(nullptr, p->tool());
    }
}

// The primary flag reads true after a right press too, and after the button comes up.
TEST_F(PainterTest, PrimaryFlagIsOnBetweenEvents) {
    p->rightDown(2, 2);
    EXPECT_TRUE(p->settings().primary);
    p->upOrMove(2, 2);
    EXPECT_TRUE(p->settings().primary);
    p->leftDown(3, 3);
    EXPECT_TRUE(p->settings().primary);
}

TEST_F(PainterTest, ModesAndStylesRefuseUnknownValues) {
    // 7 is left out of the list; these numbers convert and round-trip through setDrawMode.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 8}) {
        p->setDrawMode(*drawModeFromNumber(n));
        EXPECT_EQ(n, static_cast<int>(p->drawMode()));
    }
    // The complement mode is the tools' own: the painter keeps the mode it had.
    p->setDrawMode(DrawMode::kComplement);
    // kSmear is the mode set last in the loop, number 8, which setting kComplement leaves in
    // place.
    EXPECT_EQ(DrawMode::kSmear, p->drawMode());
    for (int bad : {9, -1, 255}) EXPECT_FALSE(drawModeFromNumber(bad)) << bad;
    for (int n : {0, 1, 2}) EXPECT_EQ(n, static_cast<int>(*fillStyleFromNumber(n)));
    for (int bad : {3, -1}) EXPECT_FALSE(fillStyleFromNumber(bad)) << bad;
    p->setFillStyle(FillStyle::kPattern);
    EXPECT_EQ(FillStyle::kPattern, p->fillStyle());
    p->replaceOn();
    EXPECT_TRUE(p->replace());
    p->replaceOff();
    EXPECT_FALSE(p->replace());
}

TEST_F(PainterTest, BuiltInBrushes) {
    // A round brush of radius r comes out 2r - 1 square with its handle at r - 1 (r = 8 gives 15 x
    // 15, handle 7); a square brush of a x b puts its handle at a/2, b/2 by integer division (4 x
    // 2 gives 2, 1; 19 x 19 gives 9, 9).
    struct Case {
        bool round;
        int a, b;
        int width, height, hx, hy;
    } cases[] = {
        {true, 1, 0, 1, 1, 0, 0},  {true, 2, 0, 3, 3, 1, 1},  {true, 8, 0, 15, 15, 7, 7},
        {false, 4, 2, 4, 2, 2, 1}, {false, 1, 1, 1, 1, 0, 0}, {false, 19, 19, 19, 19, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.round ? "round " : "square ") << c.a << "," << c.b);
        if (c.round)
            p->roundBrush(c.a);
        else
            p->squareBrush(c.a, c.b);
        EXPECT_EQ(c.width, p->brushWidth());
        EXPECT_EQ(c.height, p->brushHeight());
        EXPECT_EQ(c.hx, p->handleX());
        EXPECT_EQ(c.hy, p->handleY());
    }
}

TEST_F(PainterTest, RoundBrushNeedsARadius) {
    // The death message must match the assertion text, so renaming the assertion expression breaks
    // this test.
    EXPECT_DEATH(p->roundBrush(0), "Assertion failed: radius>=1, file painter");
    EXPECT_DEATH(p->squareBrush(0, 3), "Assertion failed: width>=1 && height>=1, file painter");
}

TEST_F(PainterTest, TransformsWorkOnTheBaseAndRestore) {
    p->squareBrush(3, 2);
    // Scale factors count 4096 as 1, so 8192 doubles the width and 4096 leaves the height: 3
    // becomes 6.
    p->scaleBrush(8192, 4096);
    EXPECT_EQ(6, p->brushWidth());
    p->scaleBrush(8192, 4096); // the matrix accumulates: 4 times the base
    EXPECT_EQ(12, p->brushWidth());
    // Restoring returns to the 3 x 2 base, whatever transforms were stacked on it.
    p->restoreBrush();
    EXPECT_EQ(3, p->brushWidth());
    EXPECT_EQ(2, p->brushHeight());
    p->rotateBrush90();
    EXPECT_EQ(2, p->brushWidth());
    EXPECT_EQ(3, p->brushHeight());

    // The handle is taken as given, even outside the 2 x 3 brush: x of -1 and y of 5 are both
    // kept.
    p->setHandleX(-1);
    p->setHandleY(5);
    EXPECT_EQ(-1, p->handleX());
    EXPECT_EQ(5, p->handleY());
}

TEST_F(PainterTest, BrushStoreExchangesWithTheCurrentBrush) {
    EXPECT_EQ(nullptr, p->storedBrush(0));
    p->roundBrush(3);
    // A round brush of radius 3 is 5 wide, which the stored copy must match.
    p->exchangeBrush(0); // empty slot: stores a copy, the brush stays
    ASSERT_NE(nullptr, p->storedBrush(0));
    EXPECT_EQ(5, p->storedBrush(0)->Width());
    EXPECT_EQ(5, p->brushWidth());

    p->squareBrush(2, 2);
    p->exchangeBrush(0); // filled slot: swaps
    EXPECT_EQ(5, p->brushWidth());
    EXPECT_EQ(2, p->storedBrush(0)->Width());
    // The brush from the slot is the transforms' base.
    p->scaleBrush(8192, 8192);
    // 5 doubled: the base is the brush that came out of the slot, not the 2 x 2 one before the
    // swap.
    EXPECT_EQ(10, p->brushWidth());
    // Slot 6 does not exist, so the brush stays 10 wide.
    p->exchangeBrush(6); // no such slot
    EXPECT_EQ(10, p->brushWidth());
}

TEST_F(PainterTest, TextBrushComesFromTheRenderedText) {
    // The old painter is destroyed first; the new one owns the maker, and fake stays valid only
    // while p holds it.
    p.reset();
    auto maker = std::make_unique<FakeTextMaker>();
    FakeTextMaker* fake = maker.get();
    p = std::make_unique<Painter>(std::move(maker));

    p->setText("Tessil");
    p->makeTextBrush(); // no font: nothing changes
    EXPECT_EQ(1, p->brushWidth());
    EXPECT_FALSE(p->hasFont());

    EXPECT_TRUE(p->loadFont("any.fnt"));
    EXPECT_TRUE(fake->hasFont());
    p->makeTextBrush();
    // Six characters of "Tessil" at 1 pixel each by 2 rows.
    EXPECT_EQ(6, p->brushWidth());
    EXPECT_EQ(2, p->brushHeight());
    // The handle sits at the centre: 6/2 and 2/2.
    EXPECT_EQ(3, p->handleX());
    EXPECT_EQ(1, p->handleY());
    // The width factor 4096 leaves 6 as it is and 8192 doubles the height from 2 to 4.
    p->scaleBrush(4096, 8192);
    EXPECT_EQ(4, p->brushHeight());
}

// The painter's own text maker keeps the text, but loading "any.fnt" fails, so makeTextBrush
// leaves the 1-pixel brush.
TEST_F(PainterTest, OwnTextMakerKeepsTheTextWithoutFonts) {
    p->setText("abc");
    EXPECT_STREQ("abc", p->textBrushMaker().text());
    EXPECT_FALSE(p->loadFont("any.fnt"));
    EXPECT_FALSE(p->hasFont());
    p->makeTextBrush();
    EXPECT_EQ(1, p->brushWidth());
}

// Four frames, numbered 0..3: stepping back from 0 wraps to 3 and forward from 3 wraps to 0, while
// goToFrame clamps, taking 10 to 3 and -2 to 0.
TEST_F(PainterTest, FrameArithmeticWraps) {
    p->addFrame();
    p->addFrame();
    p->addFrame();
    ASSERT_EQ(4, p->frameCount());

    p->goToFrame(0);
    p->previousFrame();
    EXPECT_EQ(3, p->currentFrame());
    p->nextFrame();
    EXPECT_EQ(0, p->currentFrame());
    p->nextFrame();
    EXPECT_EQ(1, p->currentFrame());
    p->goToFrame(10);
    EXPECT_EQ(3, p->currentFrame());
    p->goToFrame(-2);
    EXPECT_EQ(0, p->currentFrame());
}

TEST_F(PainterTest, BuffersAreAddedInTheBackgroundColour) {
    p->setBg(4);
    // The new buffer is filled with background colour 4 and becomes the current one, number 1;
    // buffer 0 keeps its colour 0.
    p->addBuffer();
    EXPECT_EQ(2, p->bufferCount());
    EXPECT_EQ(1, p->currentBuffer());
    EXPECT_EQ(4, working().getPixel(0, 0));
    p->swapBuffer();
    EXPECT_EQ(0, p->currentBuffer());
    EXPECT_EQ(0, working().getPixel(0, 0));
    EXPECT_NE(nullptr, p->bufferName(1));
    // Names exist only for buffers 0..1, so index 2 gives null.
    EXPECT_EQ(nullptr, p->bufferName(2));

    p->squareBrush(3, 5);
    // The buffer made from the 3 x 5 brush takes the brush's size and becomes current.
    p->addBufferFromBrush();
    EXPECT_EQ(3, p->bufferCount());
    EXPECT_EQ(3, p->width());
    EXPECT_EQ(5, p->height());
    p->deleteBuffer();
    EXPECT_EQ(2, p->bufferCount());
}

// Once kMaxBuffers exist, adding one more throws Error with this text and the count stays at the
// maximum.
TEST_F(PainterTest, TooManyBuffersIsAnError) {
    while (p->bufferCount() < BufferSet::kMaxBuffers) p->addBuffer();
    try {
        p->addBuffer();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ("Maximum number of buffers exceeded", e.text());
    }
    EXPECT_EQ(BufferSet::kMaxBuffers, p->bufferCount());
}

TEST_F(PainterTest, PaletteEditsReachTheScreenHook) {
    struct Shown {
        int first, count;
    };
    std::vector<Shown> shownEntries;
    // The hook records each range of entries the painter reports as changed, in order.
    p->setScreenPaletteHook([&](const Palette&, int first, int count) {
        shownEntries.push_back({first, count});
    });

    p->setFg(9);
    p->setRed(10 * 1024);
    p->setGreen(70000); // beyond 16 bits: clamped
    p->setBlue(0);
    EXPECT_EQ(10 * 1024, p->red());
    EXPECT_EQ(65535, p->green());
    EXPECT_EQ(0, p->blue());
    EXPECT_EQ(10 * 1024, p->palette()->colorAt(9).red());
    // The view's palette follows the edit too.
    EXPECT_EQ(10 * 1024, view().palette()->colorAt(9).red());

    p->spread(20, 10);
    p->copyColour(9, 40);
    EXPECT_EQ(p->palette()->colorAt(9), p->palette()->colorAt(40));
    p->exchangeEntries(1, 2);
    // setRed, setGreen and setBlue each report entry 9 alone; spread(20, 10) reports 11 entries
    // from 10; copyColour reports only the target 40; exchangeEntries reports 1 and 2 separately.
    const std::vector<std::pair<int, int>> expected = {{9, 1},  {9, 1}, {9, 1}, {10, 11},
                                                       {40, 1}, {1, 1}, {2, 1}};
    ASSERT_EQ(expected.size(), shownEntries.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, shownEntries[i].first) << i;
        EXPECT_EQ(expected[i].second, shownEntries[i].count) << i;
    }
}

TEST_F(PainterTest, WholeFrameOperationsAreOneUndoStepWithoutPreviews) {
    // A round brush of radius 2 is 3 x 3; hover only previews it in the view.
    p->roundBrush(2);
    hover({5, 5}); // the brush preview shows in colour 1 under the pointer
    ASSERT_EQ(1, view().getPixel(5, 5));
    // The blank picture is all colour 0, so (5, 5) turning 9 shows that the preview's 1 was never
    // written into the picture.
    p->replaceColour(0, 9);
    EXPECT_EQ(9, working().getPixel(5, 5)); // the preview was not committed
    EXPECT_EQ(1, undoSteps());

    p->setBg(6);
    p->clear();
    EXPECT_EQ(6, working().getPixel(0, 0));
    p->exchangeColours(6, 2);
    EXPECT_EQ(2, working().getPixel(23, 15));
    // replaceColour, clear and exchangeColours give three steps; hovering added none.
    EXPECT_EQ(3, undoSteps());

    EXPECT_TRUE(p->undo());
    EXPECT_TRUE(p->undo());
    // Two undos go back past exchangeColours and clear to the picture of 9s; redo brings back the
    // clear in colour 6.
    EXPECT_EQ(9, working().getPixel(0, 0));
    EXPECT_TRUE(p->redo());
    EXPECT_EQ(6, working().getPixel(0, 0));
    // Nothing of the preview remains on screen after undo and redo.
    EXPECT_EQ(committed(), shown());
}

TEST_F(PainterTest, RangesOfTheCurrentBuffer) {
    p->selectRange(5);
    EXPECT_EQ(5, p->rangeNumber());
    EXPECT_EQ(&p->currentRange(), p->settings().range);
    p->selectRange(99);
    // Range numbers above the last are clamped to 15.
    EXPECT_EQ(15, p->rangeNumber());
}

namespace {

// A picture file of 10 x 8 pixels of colour 9, or its palette.
class PictureOfNines : public PictureSource {
public:
    // A 10 x 8 picture of colour 9 with a 256-entry palette.
    std::unique_ptr<DrawArea> loadPicture() override {
        auto area = std::make_unique<DrawArea>(10, 8);
        area->fill(9);
        Palette palette(256);
        area->set_palette(&palette);
        return area;
    }
    std::unique_ptr<Palette> loadPalette() override { return std::make_unique<Palette>(256); }
    const char* name() const override { return "nines.pcx"; }
};

// Compares size and pixels only; palettes are not looked at.
bool sameArea(const DrawArea& a, const DrawArea& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y)) return false;
    return true;
}

} // namespace

// Whatever gesture a tool is in the middle of, an operation that gives the view a new picture
// leaves the view showing the picture and nothing else, and finishing the gesture afterwards
// commits nothing of it.
TEST_F(PainterTest, OperationsAfterAHalfFinishedGestureLeaveNoTrace) {
    // Every operation here gives the view a new picture or new colours while a gesture may still
    // be open.
    const std::pair<const char*, std::function<void(Painter&)>> operations[] = {
        {"next frame", [](Painter& q) { q.nextFrame(); }},
        {"previous frame", [](Painter& q) { q.previousFrame(); }},
        {"go to frame", [](Painter& q) { q.goToFrame(1); }},
        {"add frame", [](Painter& q) { q.addFrame(); }},
        {"delete frame", [](Painter& q) { q.deleteFrame(); }},
        {"go to buffer", [](Painter& q) { q.goToBuffer(1); }},
        {"swap buffer", [](Painter& q) { q.swapBuffer(); }},
        {"add buffer", [](Painter& q) { q.addBuffer(); }},
        {"buffer from brush", [](Painter& q) { q.addBufferFromBrush(); }},
        {"delete buffer", [](Painter& q) { q.deleteBuffer(); }},
        {"resize", [](Painter& q) { q.resize(20, 12, 0); }},
        {"copy colour", [](Painter& q) { q.copyColour(3, 4); }},
        {"spread", [](Painter& q) { q.spread(10, 20); }},
        {"exchange entries", [](Painter& q) { q.exchangeEntries(3, 4); }},
        {"load picture", [](Painter& q) {
             PictureOfNines file;
             q.loadPicture(file);
         }},
        {"load palette", [](Painter& q) {
             PictureOfNines file;
             q.loadPalette(file);
         }},
        {"clear", [](Painter& q) { q.clear(); }},
        {"undo", [](Painter& q) { q.undo(); }},
        {"redo", [](Painter& q) { q.redo(); }},
        {"replace colour", [](Painter& q) { q.replaceColour(0, 6); }},
        {"exchange colours", [](Painter& q) { q.exchangeColours(0, 7); }},
    };
    // Walks every tool kind from 0 up to kCurve.
    for (int k = 0; k <= static_cast<int>(ToolKind::kCurve); ++k) {
        const auto kind = static_cast<ToolKind>(k);
        for (bool right : {false, true}) {
            for (const auto& [name, operation] : operations) {
                SCOPED_TRACE(std::string(Painter::toolName(kind)) + (right ? ", right: " : ", left: ") +
                             name);
                // Each case starts from a fresh fixture, so no case inherits another's frames,
                // buffers or gesture.
                reset();
                // Two buffers, the first with two frames (but for resizing) and a stroke to undo; a 3 x 3 brush.
                fillRect(2, 2, 8, 6, 7);
                p->addBuffer();
                p->goToBuffer(0);
                if (std::string(name) != "resize") p->addFrame(); // resizing takes one frame
                p->selectFreehand();
                // A freehand stroke gives undo something to take back and redo something to
                // restore.
                drag({{1, 12}, {6, 12}});
                p->squareBrush(3, 3);
                p->setFg(5);
                p->selectTool(kind);

                // Two presses open the gesture: the first at (3, 3), the second at (12, 9) with no
                // release between them.
                auto down = [&](int x, int y) { right ? p->rightDown(x, y) : p->leftDown(x, y); };
                down(3, 3);
                down(12, 9);
                if (kind == ToolKind::kCurve) {
                    p->upOrMove(12, 9); // the chord is laid: now bending
                    p->upOrMove(8, 2);
                }
                operation(*p);
                // Right after the operation the view must show the picture and no preview.
                EXPECT_TRUE(sameArea(view(), working()));

                // The button comes up somewhere else; the previews that may follow are removed.
                const DrawArea after(working());
                p->upOrMove(14, 10);
                p->cancel();
                EXPECT_TRUE(sameArea(view(), working()));
                EXPECT_TRUE(sameArea(working(), after));
            }
        }
    }
}

// A rubber band drawn with a brush larger than the preferences' limit sets single pixels at
// the shape's points; with the handle far outside the brush those pixels still lie inside
// the rectangle the next preview restores.
TEST_F(PainterTest, RubberBandOfALargeBrushWithItsHandleOutsideLeavesNoTrace) {
    // A maximum of 2 makes the 4 x 4 brush count as large, so the rubber band sets single pixels
    // at the points; the handle at (-3, 7) lies far outside the brush.
    prefs->setMaxBrushSize(2);
    prefs->use();
    p->squareBrush(4, 4);
    p->setHandleX(-3);
    p->setHandleY(7);
    for (ToolKind kind : {ToolKind::kLine, ToolKind::kRectangle, ToolKind::kCircle}) {
        SCOPED_TRACE(Painter::toolName(kind));
        p->selectTool(kind);
        p->leftDown(10, 8);
        p->leftDown(16, 12);
        // A third press moves the band again, so the preview before it must be taken away before
        // cancel.
        p->leftDown(12, 9);
        p->cancel();
        EXPECT_EQ(shown(), committed());
    }
}
