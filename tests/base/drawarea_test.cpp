/*
 * Tests DrawArea, an 8-bit pixel buffer, covering construction, checked and unchecked pixel
 * access, the byte cursor, clipped block copies, masked and scaled copies, flips and colour
 * replacement. The numbered and pixelsOf helpers build and read areas row by row, so comparisons
 * never see the row stride. PaddedArea gives rows a stride wider than their width and fills the
 * gap with 0xCC, so any write past a row's width shows up. expectedBlockCopy is a per-pixel
 * reference that copyRegion and maskedCopy are checked against over many offsets. RecordingArea
 * counts which virtual calls the base class makes on itself.
 */
#include "base/DrawArea.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A w x h area whose pixel (x, y) holds first + y * w + x.
DrawArea numbered(int w, int h, int first = 1) {
    // The DrawArea(pointer, w, h) constructor copies the bytes, as the Constructors test checks,
    // so this local vector may be freed when the function returns.
    Bytes bytes(w * h);
    // The cast wraps values past 255. For example, numbered(16, 16) gives pixel 255 the value 256,
    // stored as 0.
    for (int i = 0; i < w * h; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return DrawArea(bytes.data(), w, h);
}

// Reads through getPixel, so the result is exactly Width() * Height() bytes in row order, with no
// stride padding, whatever the area's memory layout.
Bytes pixelsOf(const DrawArea& area) {
    Bytes out;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            out.push_back(static_cast<uint8_t>(area.getPixel(x, y)));
    return out;
}

// An area with a row stride wider than its width; the padding holds 0xCC.
class PaddedArea : public DrawArea {
public:
    // Sets the protected members directly to get stride_ = w + pad. The whole block is first
    // filled with 0xCC, and then only the w visible pixels of each row are set to 0, so the
    // padding alone keeps 0xCC. cursor_ starts at the first pixel.
    PaddedArea(int w, int h, int pad) {
        width_ = w;
        height_ = h;
        stride_ = w + pad;
        pixels_ = PixelBlock::allocate(stride_ * h, false);
        std::memset(pixels(), 0xCC, stride_ * h);
        cursor_ = pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) putUnchecked(x, y, 0);
    }
    // Checks only the bytes from width_ up to stride_ in each row, which no pixel operation should
    // touch.
    bool paddingIntact() const {
        for (int y = 0; y < height_; ++y)
            for (int x = width_; x < stride_; ++x)
                if (pixels()[y * stride_ + x] != 0xCC) return false;
        return true;
    }
};

// Checks that the default area has no pixels and no palette, and that DrawArea(3, 2) starts zeroed
// with stride equal to width. It also checks that the copy constructor is deep, since changing
// fromMemory later leaves copy alone, and that DrawArea(other, 7) takes only the size of other and
// fills every pixel with 7.
TEST(DrawArea, Constructors) {
    DrawArea empty;
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 0);
    EXPECT_EQ(empty.stride(), 0);
    EXPECT_EQ(empty.pixels(), nullptr);
    EXPECT_EQ(empty.palette(), nullptr);

    DrawArea blank(3, 2);
    EXPECT_EQ(blank.stride(), 3);
    EXPECT_EQ(pixelsOf(blank), Bytes(6, 0));
    EXPECT_EQ(blank.palette(), nullptr);

    Bytes source = {1, 2, 3, 4, 5, 6};
    DrawArea fromMemory(source.data(), 2, 3);
    source[0] = 99;
    EXPECT_EQ(fromMemory.Width(), 2);
    EXPECT_EQ(fromMemory.Height(), 3);
    EXPECT_EQ(pixelsOf(fromMemory), (Bytes{1, 2, 3, 4, 5, 6}));

    DrawArea copy(fromMemory);
    fromMemory.setPixel(0, 0, 50);
    EXPECT_EQ(pixelsOf(copy), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(copy.palette(), nullptr);

    DrawArea filled(fromMemory, 7);
    EXPECT_EQ(filled.Width(), 2);
    EXPECT_EQ(pixelsOf(filled), Bytes(6, 7));
}

// Pixels from the system for a large area (already cleared), and a loader's block taken over
// without a copy.
TEST(DrawArea, LargeAndTakenOverPixels) {
    // The area is 4096 x 1024, or 4 MiB. Checking the far corner after the copy shows that the
    // copy reaches the last byte.
    DrawArea large(4096, 1024);
    EXPECT_EQ(large.getPixel(0, 0), 0);
    EXPECT_EQ(large.getPixel(4095, 1023), 0);
    large.setPixel(4095, 1023, 7);
    DrawArea copy(large);
    EXPECT_EQ(copy.getPixel(4095, 1023), 7);
    EXPECT_EQ(copy.getPixel(0, 0), 0);

    auto block = std::make_unique<uint8_t[]>(6);
    block[5] = 3;
    const uint8_t* memory = block.get();
    // The address is saved before the move, because block is empty afterwards. Equal addresses
    // show that the pixels were adopted, not copied.
    DrawArea adopted(std::move(block), 3, 2);
    EXPECT_EQ(adopted.pixels(), memory);
    EXPECT_EQ(adopted.getPixel(2, 1), 3);
}

// The padded source has stride 3 + 5 = 8, but the copy has stride 3, so copying packs each row
// down to its width. The palette is copied as well: the pointers differ but the contents are
// equal.
TEST(DrawArea, CopyConstructorCopiesPaletteAndReadsStride) {
    PaddedArea padded(3, 2, 5);
    padded.setPixel(2, 1, 9);
    Palette palette(256);
    palette.setColor(9, Color(0x1100, 0x2200, 0x3300));
    padded.set_palette(&palette);

    DrawArea copy(padded);
    EXPECT_EQ(copy.stride(), 3);
    EXPECT_EQ(pixelsOf(copy), (Bytes{0, 0, 0, 0, 0, 9}));
    ASSERT_NE(copy.palette(), nullptr);
    EXPECT_NE(copy.palette(), padded.palette());
    EXPECT_EQ(*copy.palette(), palette);
}

TEST(DrawArea, CheckedPixelAccessIgnoresOutsideCoordinates) {
    DrawArea area = numbered(4, 3);
    const Bytes before = pixelsOf(area);
    // The coordinates include 1 << 30 on both axes, where y * stride would overflow an int. Every
    // call below must reject them before computing an offset, with reads returning -1 and writes
    // doing nothing.
    const int outside[][2] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-100000, 5}, {1 << 30, 1 << 30}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(area.getPixel(x, y), -1) << x << "," << y;
        EXPECT_EQ(area.getPixel(Point{x, y}), -1);
        area.setPixel(x, y, 0);
        area.setPixel(Point{x, y}, 0);
        area.plot(x, y, 0);
        area.invertPixel(x, y);
    }
    EXPECT_EQ(pixelsOf(area), before);

    // In numbered(4, 3), pixel (3, 2) is 1 + 2 * 4 + 3 = 12.
    EXPECT_EQ(area.getPixel(3, 2), 12);
    area.setPixel(3, 2, 200);
    area.setPixel(Point{0, 0}, 201);
    area.plot(1, 0, 202);
    EXPECT_EQ(area.getPixel(Point{3, 2}), 200);
    EXPECT_EQ(area.getUnchecked(0, 0), 201);
    EXPECT_EQ(area.getPixel(1, 0), 202);
    area.putUnchecked(2, 1, 77);
    EXPECT_EQ(area.getPixel(2, 1), 77);
}

// Inverting maps a byte v to 255 - v, so 0 becomes 255 and 1 becomes 254. Inverting again restores
// the value.
TEST(DrawArea, InvertPixelTwiceRestores) {
    DrawArea area = numbered(2, 1, 0);
    area.invertPixel(0, 0);
    area.invertPixel(1, 0);
    EXPECT_EQ(pixelsOf(area), (Bytes{255, 254}));
    area.invertPixel(0, 0);
    area.invertPixel(1, 0);
    EXPECT_EQ(pixelsOf(area), (Bytes{0, 1}));
}

// Without a palette, every colour reads as black and the default Color. numbered(2, 1, 4) gives
// the pixels 4 and 5, so (1, 0) uses entry 5. getRgb keeps the high byte of each 16-bit component,
// so 0x12ff becomes 0x12. Setting the area's own palette keeps it, and nullptr removes it.
TEST(DrawArea, ColoursComeFromTheOwnPalette) {
    DrawArea area = numbered(2, 1, 4);
    EXPECT_EQ(area.getRgb(0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(area.getColour(0, 0), Color());

    Palette palette(256);
    palette.setColor(5, Color(0x12ff, 0xab00, 0xffff));
    area.set_palette(&palette);
    palette.setColor(5, Color()); // the area keeps its own copy
    EXPECT_EQ(area.getRgb(1, 0), (Rgb{0x12, 0xab, 0xff}));
    EXPECT_EQ(area.getColour(1, 0), Color(0x12ff, 0xab00, 0xffff));
    EXPECT_EQ(area.getRgb(2, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(area.getColour(-1, 0), Color());

    area.set_palette(area.palette());
    EXPECT_EQ(area.getRgb(1, 0), (Rgb{0x12, 0xab, 0xff}));
    area.set_palette(nullptr);
    EXPECT_EQ(area.palette(), nullptr);
    EXPECT_EQ(area.getRgb(1, 0), (Rgb{0, 0, 0}));
}

// The stride is 3 + 2 = 5. Trace: the cursor writes 5 at (1, 1), moves right and writes 6 at (2,
// 1), moves down and writes 7 at (2, 2), then moves left and up twice and writes 8 at (1, 0).
// Because the padding stays intact, vertical steps must move by the stride, not the width.
TEST(DrawArea, CursorWalksByByteAndRow) {
    PaddedArea area(3, 3, 2);
    area.setCursor(1, 1);
    area.writeCursor(5);
    area.cursorRight();
    area.writeCursor(6);
    area.cursorDown();
    area.writeCursor(7);
    area.cursorLeft();
    area.cursorUp();
    area.cursorUp();
    area.writeCursor(8);
    EXPECT_EQ(area.readCursor(), 8);
    EXPECT_EQ(pixelsOf(area), (Bytes{0, 8, 0, 0, 5, 6, 0, 0, 7}));
    EXPECT_TRUE(area.paddingIntact());
}

// Reference for copyRegion and maskedCopy: pixel (i, j) of the w x h block is
// copied when both its source and its target lie inside their areas.
Bytes expectedBlockCopy(const DrawArea& src, const DrawArea* mask, const DrawArea& dst, int sx,
                        int sy, int w, int h, int dx, int dy) {
    // getPixel returns -1 outside an area, which gives the clipping on both sides. Any mask value
    // above 0 lets a pixel through, so mask values 2 and 255 count as well.
    Bytes out = pixelsOf(dst);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int x = sx + i, y = sy + j, tx = dx + i, ty = dy + j;
            if (src.getPixel(x, y) < 0 || dst.getPixel(tx, ty) < 0) continue;
            if (mask && mask->getPixel(x, y) <= 0) continue;
            out[ty * dst.Width() + tx] = static_cast<uint8_t>(src.getPixel(x, y));
        }
    return out;
}

// Runs 8 * 8 * 6 * 8 = 3072 cases, including zero and negative sizes, which must copy nothing. The
// destination offset is tied as (d, -d). A fill of 0xEE makes untouched pixels visible, and ASSERT
// stops at the first mismatch.
TEST(DrawArea, CopyRegionClipsAgainstBothAreas) {
    const DrawArea src = numbered(5, 3);
    const int offsets[] = {-7, -3, -1, 0, 1, 2, 4, 6};
    const int sizes[][2] = {{1, 1}, {2, 3}, {5, 3}, {9, 8}, {0, 2}, {-2, 2}};
    for (int sx : offsets)
        for (int sy : offsets)
            for (auto [w, h] : sizes)
                for (int d : offsets) {
                    DrawArea dst(4, 6);
                    dst.fill(0xEE);
                    Bytes expected = expectedBlockCopy(src, nullptr, dst, sx, sy, w, h, d, -d);
                    dst.copyRegion(src, sx, sy, w, h, d, -d);
                    ASSERT_EQ(pixelsOf(dst), expected)
                        << sx << "," << sy << " " << w << "x" << h << " -> " << d << "," << -d;
                }

    // A block starting left of and above the source lands at the matching offset.
    DrawArea dst(3, 3);
    // Destination (i, j) takes source (i - 1, j - 1), so only i, j >= 1 land: 1 and 2 in row 1,
    // and 6 and 7 in row 2. The other pixels keep 0.
    dst.copyRect(src, Rect{-1, -1, 3, 3}, 0, 0);
    EXPECT_EQ(pixelsOf(dst), (Bytes{0, 0, 0, 0, 1, 2, 0, 6, 7}));
}

// The expected result comes from a separate snapshot, so copying within one area must act as if
// the whole source were read before any write, for every direction of overlap.
TEST(DrawArea, CopyRegionWithinOneAreaOverlaps) {
    const int moves[][2] = {{1, 1}, {-1, -1}, {2, -1}, {-2, 1}, {0, 2}, {0, -2}};
    for (auto [mx, my] : moves) {
        DrawArea area = numbered(6, 5);
        DrawArea snapshot(area);
        DrawArea expected(area);
        expected.copyRegion(snapshot, 1, 1, 4, 3, 1 + mx, 1 + my);
        area.copyRegion(area, 1, 1, 4, 3, 1 + mx, 1 + my);
        EXPECT_EQ(pixelsOf(area), pixelsOf(expected)) << mx << "," << my;
    }
}

// The stride is 4 + 3 = 7. Destination (i, j) takes source (i - 1, j + 1), so column 0 stays 0,
// row 0 gets 5 6 7, row 1 gets 9 10 11, and row 2 stays 0. Copying back into an unpadded area
// checks that reads also follow the stride.
TEST(DrawArea, BlockCopiesHonourStrides) {
    PaddedArea padded(4, 3, 3);
    padded.copyRegion(numbered(4, 3), -1, 1, 5, 5, 0, 0);
    EXPECT_EQ(pixelsOf(padded), (Bytes{0, 5, 6, 7, 0, 9, 10, 11, 0, 0, 0, 0}));
    EXPECT_TRUE(padded.paddingIntact());

    DrawArea back(4, 3);
    back.copyRegion(padded, 0, 0, 4, 3, 0, 0);
    EXPECT_EQ(pixelsOf(back), pixelsOf(padded));

    padded.fill(3);
    EXPECT_EQ(pixelsOf(padded), Bytes(12, 3));
    EXPECT_TRUE(padded.paddingIntact());

    padded.flipX();
    padded.flipY();
    padded.exchangeColours(3, 4);
    EXPECT_TRUE(padded.paddingIntact());
}

// The mask bytes include 2 and 255 as well as 1. The cases cover partial clipping, a destination
// wholly to the right of the 3-wide target, and a zero width.
TEST(DrawArea, MaskedCopyWritesOnlyUnderTheMask) {
    const DrawArea src = numbered(4, 4, 10);
    Bytes bits = {1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 2, 0, 0, 255};
    const DrawArea mask(bits.data(), 4, 4);
    const int cases[][6] = {{0, 0, 4, 4, 0, 0},  {-1, 1, 4, 4, 1, -1}, {1, 1, 2, 2, 2, 2},
                            {2, 0, 9, 9, -1, 0}, {0, 0, 4, 4, 5, 0},   {0, 0, 0, 4, 0, 0}};
    for (auto [sx, sy, w, h, dx, dy] : cases) {
        DrawArea dst(3, 5);
        dst.fill(0xEE);
        Bytes expected = expectedBlockCopy(src, &mask, dst, sx, sy, w, h, dx, dy);
        dst.maskedCopy(src, mask, sx, sy, w, h, dx, dy);
        EXPECT_EQ(pixelsOf(dst), expected) << sx << "," << sy << " " << w << "x" << h;
    }

    // A mask smaller than the source limits the block.
    const DrawArea smallMask(bits.data(), 2, 2);
    DrawArea dst(4, 4);
    dst.maskedCopy(src, smallMask, 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(pixelsOf(dst), (Bytes{10, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(DrawArea, MaskedCopyVisitsColumnsRightToLeft) {
    // Shifting a row right within one area reads each source pixel before it is
    // overwritten only when columns go from right to left.
    Bytes row = {1, 2, 3, 4};
    DrawArea area(row.data(), 4, 1);
    // The mask is 4 x 1 with every pixel 1. Right to left gives 1 1 2 3; left to right would carry
    // the 1 along and give 1 1 1 1.
    const DrawArea mask(DrawArea(4, 1), 1);
    area.maskedCopy(area, mask, 0, 0, 3, 1, 1, 0);
    EXPECT_EQ(pixelsOf(area), (Bytes{1, 1, 2, 3}));
}

TEST(DrawArea, ScaledCopyPicksNearestPixels) {
    // Twice as wide: each source column twice.
    DrawArea wide(6, 2);
    // The source column is sx + i * sw / dw with integer division. Here i * 3 / 6 gives 0 0 1 1 2
    // 2. For the half-size copy, i * 4 / 2 gives columns and rows 0 and 2, which hold 1, 3, 9 and
    // 11.
    wide.scaledCopy(numbered(3, 2), 0, 0, 3, 2, 0, 0, 6, 2);
    EXPECT_EQ(pixelsOf(wide), (Bytes{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));

    // Half size: every other pixel.
    DrawArea half(2, 2);
    half.scaledCopy(numbered(4, 4), 0, 0, 4, 4, 0, 0, 2, 2);
    EXPECT_EQ(pixelsOf(half), (Bytes{1, 3, 9, 11}));

    // Against the per-pixel rule, with clipping on both sides.
    const DrawArea src = numbered(5, 4);
    // The cases include a negative source width, a zero destination width and a negative
    // destination height. The reference loops copy nothing for the last two. For sw = -5 and dw =
    // 7, the column is 4 + i * -5 / 7, which steps leftward: 4, 4, 3, and so on.
    const int cases[][8] = {
        {0, 0, 5, 4, 0, 0, 10, 8},  {-2, -1, 5, 4, -3, 2, 9, 7}, {3, 2, 4, 4, 1, 1, 3, 2},
        {0, 0, 5, 4, 4, 3, 12, 12}, {1, 1, 3, 2, -5, -4, 8, 8},  {4, 0, -5, 4, 0, 0, 7, 7},
        {0, 0, 5, 4, 0, 0, 0, 3},   {0, 0, 5, 4, 0, 0, 3, -3},
    };
    for (auto [sx, sy, sw, sh, dx, dy, dw, dh] : cases) {
        DrawArea dst(7, 6);
        dst.fill(0xEE);
        Bytes expected = pixelsOf(dst);
        for (int j = 0; j < dh; ++j)
            for (int i = 0; i < dw; ++i) {
                // Uses the same nearest-pixel rule as the cases above. Destination rows are
                // indexed with width 7.
                int v = src.getPixel(sx + i * sw / dw, sy + j * sh / dh);
                if (v >= 0 && dst.getPixel(dx + i, dy + j) >= 0)
                    expected[(dy + j) * 7 + dx + i] = static_cast<uint8_t>(v);
            }
        dst.scaledCopy(src, sx, sy, sw, sh, dx, dy, dw, dh);
        EXPECT_EQ(pixelsOf(dst), expected) << sx << "," << sy << " " << dw << "x" << dh;
    }
}

// With odd sizes the middle column and row stay in place. With even sizes every pixel moves.
TEST(DrawArea, FlipsMirrorTheArea) {
    DrawArea odd = numbered(3, 3);
    odd.flipX();
    EXPECT_EQ(pixelsOf(odd), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7}));
    odd.flipY();
    EXPECT_EQ(pixelsOf(odd), (Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1}));

    DrawArea even = numbered(2, 2);
    even.flipY();
    EXPECT_EQ(pixelsOf(even), (Bytes{3, 4, 1, 2}));
    even.flipX();
    EXPECT_EQ(pixelsOf(even), (Bytes{4, 3, 2, 1}));
}

// Exchanging a colour with itself changes nothing. Exchanging 1 and 3 swaps both ways. With 300,
// which no byte can hold, nothing changes, not even the 1s. replaceColour works one way only.
TEST(DrawArea, ColourReplacement) {
    Bytes bytes = {1, 2, 3, 1, 2, 3};
    DrawArea area(bytes.data(), 3, 2);
    area.exchangeColours(1, 1);
    EXPECT_EQ(pixelsOf(area), bytes);
    area.exchangeColours(1, 3);
    EXPECT_EQ(pixelsOf(area), (Bytes{3, 2, 1, 3, 2, 1}));
    area.exchangeColours(1, 300);
    EXPECT_EQ(pixelsOf(area), (Bytes{3, 2, 1, 3, 2, 1}));
    area.replaceColour(2, 9);
    EXPECT_EQ(pixelsOf(area), (Bytes{3, 9, 1, 3, 9, 1}));
    area.fill(4);
    EXPECT_EQ(pixelsOf(area), Bytes(6, 4));
}

// copyExcept takes each overlay pixel that is not 0, so 5 _ 5 _ over 1 2 3 4 gives 5 2 5 4.
// fillWhere puts the source pixel 20 or 22 wherever the area holds 5.
TEST(DrawArea, CopyExceptAndFillWhere) {
    Bytes under = {5, 0, 5, 0};
    const DrawArea overlay(under.data(), 2, 2);
    DrawArea area = numbered(2, 2);
    area.copyExcept(overlay, 0);
    EXPECT_EQ(pixelsOf(area), (Bytes{5, 2, 5, 4}));

    area.fillWhere(numbered(2, 2, 20), 5);
    EXPECT_EQ(pixelsOf(area), (Bytes{20, 2, 22, 4}));

    // Different sizes: nothing happens.
    area.copyExcept(numbered(3, 2), 0);
    area.fillWhere(numbered(2, 3), 2);
    EXPECT_EQ(pixelsOf(area), (Bytes{20, 2, 22, 4}));
}

// Records which virtual operations the base class calls on itself.
class RecordingArea : public DrawArea {
public:
    using DrawArea::DrawArea;
    // The using-declaration brings back the Point overload, which the override would otherwise
    // hide.
    void setPixel(int x, int y, int colour) override {
        ++setPixelCalls;
        DrawArea::setPixel(x, y, colour);
    }
    using DrawArea::setPixel;
    void copyRegion(const DrawArea& src, int sx, int sy, int w, int h, int dx, int dy) override {
        ++copyCalls;
        DrawArea::copyRegion(src, sx, sy, w, h, dx, dy);
    }
    int setPixelCalls = 0;
    int copyCalls = 0;
};

// plot writes without the virtual setPixel, while setPixel(Point) and copyRect go through the
// virtual setPixel and copyRegion. The change notifications are only called, and nothing is
// checked about them.
TEST(DrawArea, PlotWritesWithoutTheVirtualSetPixel) {
    RecordingArea area(4, 4);
    area.plot(1, 1, 7);
    EXPECT_EQ(area.setPixelCalls, 0);
    EXPECT_EQ(area.getPixel(1, 1), 7);
    area.setPixel(Point{2, 2}, 8);
    EXPECT_EQ(area.setPixelCalls, 1);
    area.copyRect(numbered(2, 2), Rect{0, 0, 2, 2}, 0, 0);
    EXPECT_EQ(area.copyCalls, 1);
    area.changed(Rect{0, 0, 4, 4});
    area.beginChanges();
    area.endChanges();
}

} // namespace
