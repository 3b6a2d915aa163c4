/*
 * Keeps a draw area's display told of every change. Each modifying override runs DrawArea's
 * version first and then reports what changed: single pixels through pixelChanged, clipped
 * rectangles through areaChanged, and the whole area after operations that touch every pixel.
 * Pixels live either in memory the display provides or in memory the area owns, and setDisplay
 * moves them between the two. The cursor's coordinates are tracked in cursorX_ and cursorY_ beside
 * the base's raw cursor pointer, so that cursor writes can be reported and the cursor can be
 * re-pointed after the memory moves.
 */
#include "base/DisplayedDrawArea.h"

#include "base/Display.h"

#include <algorithm>
#include <cstring>
#include <utility>

// display_ is set before setUp because setUp asks it for memory. Rows are cleared one at a time
// since the display's pitch may be wider than the area.
DisplayedDrawArea::DisplayedDrawArea(int width, int height, Display* display) : display_(display) {
    setUp(width, height);
    if (pixels_.data())
        for (int y = 0; y < height_; ++y) std::memset(at(0, y), 0, width_);
    wholeChanged();
}

// The source is read as tightly packed rows, row y starting at pixels + y * width; a null source
// gives a cleared area.
DisplayedDrawArea::DisplayedDrawArea(const uint8_t* pixels, int width, int height, Display* display)
    : display_(display) {
    setUp(width, height);
    if (pixels_.data()) {
        for (int y = 0; y < height_; ++y) {
            if (pixels)
                std::memcpy(at(0, y), pixels + static_cast<ptrdiff_t>(y) * width_, width_);
            else
                std::memset(at(0, y), 0, width_);
        }
    }
    wholeChanged();
}

DisplayedDrawArea::~DisplayedDrawArea() = default;

// If the new display offers no memory and the area already owns its pixels, they stay where they
// are. The whole area is reported at the end, which does nothing when the display is null.
void DisplayedDrawArea::setDisplay(Display* display) {
    display_ = display;
    uint8_t* memory = nullptr;
    int pitch = width_;
    const bool offered =
        display_ && width_ > 0 && display_->providePixels(width_, height_, memory, pitch) && memory;
    if (offered) {
        // The pitch is never taken smaller than the width.
        moveTo(PixelBlock::borrow(memory), std::max(pitch, width_));
    } else if (pixels_.data() && !pixels_.owned()) {
        // The memory was the previous display's and may go with it.
        moveTo(PixelBlock::allocate(static_cast<size_t>(width_) * height_, false), width_);
    }
    wholeChanged();
}

// Rows are copied using the old stride through at(), and only then is the new block installed. The
// cursor is rebuilt from its coordinates, for example (3, 2) with pitch 64 becomes data + 2 * 64 +
// 3; a cursor outside the area is put at the start.
void DisplayedDrawArea::moveTo(PixelBlock memory, int pitch) {
    for (int y = 0; y < height_; ++y)
        std::memmove(memory.data() + static_cast<ptrdiff_t>(y) * pitch, at(0, y), width_);
    pixels_ = std::move(memory);
    stride_ = pitch;
    const bool inside = cursorX_ >= 0 && cursorX_ < width_ && cursorY_ >= 0 && cursorY_ < height_;
    cursor_ = inside ? at(cursorX_, cursorY_) : pixels_.data();
}

void DisplayedDrawArea::setUp(int width, int height) {
    // Any non-positive dimension gives a 0 x 0 area.
    if (width <= 0 || height <= 0) width = height = 0;
    uint8_t* memory = nullptr;
    int pitch = width;
    // When the display offers memory, the area borrows it with the display's pitch; otherwise
    // DrawArea::allocate gives it memory of its own.
    if (display_ && display_->providePixels(width, height, memory, pitch) && memory) {
        width_ = width;
        height_ = height;
        pixels_ = PixelBlock::borrow(memory);
        stride_ = std::max(pitch, width);
        cursor_ = pixels_.data();
    } else {
        allocate(width, height);
    }
}

void DisplayedDrawArea::areaChanged(int x, int y, int width, int height) {
    // Nothing is reported without a display or for an empty rectangle; the display gets the base
    // pointer and stride and reads the rows itself.
    if (display_ && width > 0 && height > 0)
        display_->areaChanged(pixels_.data(), stride_, x, y, width, height);
}

void DisplayedDrawArea::fill(int colour) {
    DrawArea::fill(colour);
    wholeChanged();
}

void DisplayedDrawArea::copyRegion(const DrawArea& src, int sx, int sy, int w, int h, int dx,
                                    int dy) {
    DrawArea::copyRegion(src, sx, sy, w, h, dx, dy);
    // The clipping is repeated on copies of the arguments so that the reported rectangle is
    // exactly the one the base class copied.
    int nw = clipSpan(sx, dx, w, src.Width(), width_);
    int nh = clipSpan(sy, dy, h, src.Height(), height_);
    if (nw >= 1 && nh >= 1) areaChanged(dx, dy, nw, nh);
}

void DisplayedDrawArea::copyRect(const DrawArea& src, const Rect& rect, int dx, int dy) {
    copyRegion(src, rect.x, rect.y, rect.width, rect.height, dx, dy);
}

void DisplayedDrawArea::scaledCopy(const DrawArea& src, int sx, int sy, int sw, int sh, int dx,
                                    int dy, int dw, int dh) {
    DrawArea::scaledCopy(src, sx, sy, sw, sh, dx, dy, dw, dh);
    // The full target rectangle is reported, and changed clips it to the area.
    changed(Rect{dx, dy, dw, dh});
}

void DisplayedDrawArea::maskedCopy(const DrawArea& src, const DrawArea& mask, int sx, int sy,
                                    int w, int h, int dx, int dy) {
    DrawArea::maskedCopy(src, mask, sx, sy, w, h, dx, dy);
    int nw = clipSpan(sx, dx, w, std::min(src.Width(), mask.Width()), width_);
    int nh = clipSpan(sy, dy, h, std::min(src.Height(), mask.Height()), height_);
    if (nw >= 1 && nh >= 1) areaChanged(dx, dy, nw, nh);
}

void DisplayedDrawArea::setPixel(int x, int y, int colour) {
    DrawArea::setPixel(x, y, colour);
    // The report carries the stored byte, so a colour of 300 is reported as 44; points outside the
    // area are not reported.
    if (display_ && inside(x, y)) display_->pixelChanged(x, y, *at(x, y));
}

void DisplayedDrawArea::invertPixel(int x, int y) {
    DrawArea::invertPixel(x, y);
    if (display_ && inside(x, y)) display_->pixelChanged(x, y, *at(x, y));
}

void DisplayedDrawArea::putUnchecked(int x, int y, int colour) {
    DrawArea::putUnchecked(x, y, colour);
    // Reports without a bounds check, just as the base class writes without one.
    if (display_) display_->pixelChanged(x, y, *at(x, y));
}

void DisplayedDrawArea::setCursor(int x, int y) {
    DrawArea::setCursor(x, y);
    cursorX_ = x;
    cursorY_ = y;
}

void DisplayedDrawArea::writeCursor(int colour) {
    DrawArea::writeCursor(colour);
    // The report uses the position before the move; the pointer and cursorX_ then advance
    // together, with no wrap to the next row.
    if (display_) display_->pixelChanged(cursorX_, cursorY_, *cursor_);
    DrawArea::cursorRight();
    ++cursorX_;
}

void DisplayedDrawArea::beginChanges() {
    if (display_) display_->beginUpdate();
}

void DisplayedDrawArea::endChanges() {
    if (display_) display_->endUpdate();
}

void DisplayedDrawArea::flipX() {
    DrawArea::flipX();
    wholeChanged();
}

void DisplayedDrawArea::flipY() {
    DrawArea::flipY();
    wholeChanged();
}

void DisplayedDrawArea::exchangeColours(int a, int b) {
    DrawArea::exchangeColours(a, b);
    wholeChanged();
}

void DisplayedDrawArea::replaceColour(int a, int b) {
    DrawArea::replaceColour(a, b);
    wholeChanged();
}

void DisplayedDrawArea::copyExcept(const DrawArea& src, int colour) {
    DrawArea::copyExcept(src, colour);
    wholeChanged();
}

void DisplayedDrawArea::fillWhere(const DrawArea& src, int colour) {
    DrawArea::fillWhere(src, colour);
    wholeChanged();
}

// A negative width or height is normalised by swapping ends, for example {10, 5, -4, 3} covers x 6
// to 10. The result is then clipped, so {-5, 2, 10, 4} on an 8-wide area reports x 0 to 5.
void DisplayedDrawArea::changed(const Rect& rect) {
    int x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 > x0 && y1 > y0) areaChanged(x0, y0, x1 - x0, y1 - y0);
}
