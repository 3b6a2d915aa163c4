/*
 * Provides an 8-bit-per-pixel image with a row pitch (stride_) that may exceed its width, an
 * optional private copy of a palette, and a raw cursor pointer for sequential access. Block copies
 * clip both axes with clipSpan before touching memory; checked pixel calls ignore or report -1 for
 * points outside, while the unchecked and cursor calls rely on the caller to stay inside.
 * beginChanges, endChanges and changed do nothing here and exist for subclasses such as
 * DisplayedDrawArea.
 */
#include "base/DrawArea.h"

#include "palette/Palette.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The values a pixel byte can hold, 0 to 255.
bool isPixelValue(int colour) {
    return colour >= 0 && colour <= 255;
}

// Walks two areas of the same size pixel by pixel, merge(from, to) for each pair;
// nothing when the sizes differ.
template <typename Merge> void mergeSameSize(const DrawArea& src, DrawArea& dst, Merge merge) {
    const int width = dst.Width(), height = dst.Height();
    if (src.Width() != width || src.Height() != height) return;
    // The two areas may have different strides, so each row is found through its own area's
    // stride.
    const ptrdiff_t srcStride = src.stride(), dstStride = dst.stride();
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = src.pixels() + y * srcStride;
        uint8_t* to = dst.pixels() + y * dstStride;
        for (int x = 0; x < width; ++x) merge(from[x], to[x]);
    }
}

} // namespace

// Clips one axis of a block copy: source start s, destination start d, length n,
// against the source and destination limits. Returns the remaining length (0 when
// nothing is left); s and d are then inside their areas. Works in 64 bits so
// extreme arguments cannot overflow.
int clipSpan(int& s, int& d, int n, int srcLimit, int dstLimit) {
    // For example s = -3, d = 2, n = 10, srcLimit 20, dstLimit 12: the source fix gives N = 7, D =
    // 5, S = 0; then 5 + 7 reaches 12, so N = 7, and the call returns 7 with s = 0, d = 5. s and d
    // are written only when something is left.
    long long S = s, D = d, N = n;
    if (S < 0) {
        N += S;
        D -= S;
        S = 0;
    }
    if (S + N >= srcLimit) N = srcLimit - S;
    if (D < 0) {
        S -= D;
        N += D;
        D = 0;
    }
    if (D + N >= dstLimit) N = dstLimit - D;
    if (N <= 0) return 0;
    s = static_cast<int>(S);
    d = static_cast<int>(D);
    return static_cast<int>(N);
}

DrawArea::DrawArea() = default;

DrawArea::DrawArea(int width, int height) {
    // A cleared area; non-positive sizes give 0 x 0.
    allocate(width, height, true);
}

DrawArea::DrawArea(const DrawArea& src, int init) {
    allocate(src.Width(), src.Height());
    // A non-negative init fills with that colour cut to one byte; a negative init copies src row
    // by row using src's stride. A palette, if src has one, is copied.
    if (init >= 0) {
        fill(init);
    } else {
        const uint8_t* from = src.pixels();
        int fromStride = src.stride();
        for (int y = 0; y < height_; ++y)
            std::memcpy(at(0, y), from + static_cast<ptrdiff_t>(y) * fromStride, width_);
    }
    if (src.palette()) palette_ = std::make_unique<Palette>(*src.palette());
}

DrawArea::DrawArea(const uint8_t* pixels, int width, int height) {
    allocate(width, height);
    // The source is read as width * height tightly packed bytes; a null source gives zeros.
    size_t n = static_cast<size_t>(width_) * height_;
    if (pixels)
        std::memcpy(pixels_.data(), pixels, n);
    else
        std::memset(pixels_.data(), 0, n);
}

DrawArea::DrawArea(std::unique_ptr<uint8_t[]> pixels, int width, int height) {
    // With a null buffer or a bad size, a cleared area is allocated instead, and the buffer is
    // released when its unique_ptr goes out of scope.
    if (!pixels || width <= 0 || height <= 0) {
        allocate(width, height, true);
        return;
    }
    width_ = width;
    height_ = height;
    stride_ = width;
    pixels_ = PixelBlock(std::move(pixels));
    cursor_ = pixels_.data();
}

void DrawArea::allocate(int width, int height, bool cleared) {
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    stride_ = width;
    // The byte count is multiplied in size_t so that it does not overflow int.
    pixels_ = PixelBlock::allocate(static_cast<size_t>(width) * height, cleared);
    cursor_ = pixels_.data();
}

uint8_t* DrawArea::pixels() const {
    return pixels_.data();
}

DrawArea::~DrawArea() = default;

void DrawArea::fill(int colour) {
    if (width_ <= 0 || height_ <= 0) return;
    // When the rows are contiguous, one memset covers the whole area; otherwise each row is filled
    // on its own, and bytes past the width are left as they are.
    if (stride_ == width_) {
        std::memset(pixels_.data(), static_cast<uint8_t>(colour),
                    static_cast<size_t>(width_) * height_);
    } else {
        for (int y = 0; y < height_; ++y)
            std::memset(at(0, y), static_cast<uint8_t>(colour), width_);
    }
}

void DrawArea::copyRegion(const DrawArea& src, int sx, int sy, int w, int h, int dx, int dy) {
    // src may be this same area; the clipped values sx, sy, dx and dy are used from here on.
    int nw = clipSpan(sx, dx, w, src.Width(), width_);
    int nh = clipSpan(sy, dy, h, src.Height(), height_);
    if (nw < 1 || nh < 1) return;

    const ptrdiff_t srcStride = src.stride();
    const ptrdiff_t dstStride = stride_;
    const uint8_t* from = src.pixels() + sy * srcStride + sx;
    uint8_t* to = at(dx, dy);
    // Within one memory block, a destination below the source is copied bottom-up
    // so that no source row is overwritten before it is read.
    if (reinterpret_cast<uintptr_t>(to) > reinterpret_cast<uintptr_t>(from)) {
        for (int j = nh - 1; j >= 0; --j)
            std::memmove(to + j * dstStride, from + j * srcStride, nw);
    } else {
        for (int j = 0; j < nh; ++j) std::memmove(to + j * dstStride, from + j * srcStride, nw);
    }
}

void DrawArea::copyRect(const DrawArea& src, const Rect& rect, int dx, int dy) {
    copyRegion(src, rect.x, rect.y, rect.width, rect.height, dx, dy);
}

// Nearest-neighbour scaling: target column i reads source column sx + i * sw / dw, rounded down,
// so sw 4 and dw 8 give columns 0,0,1,1,2,2,3,3 after sx. Rows follow the same rule.
void DrawArea::scaledCopy(const DrawArea& src, int sx, int sy, int sw, int sh, int dx, int dy,
                           int dw, int dh) {
    if (dw <= 0 || dh <= 0) return;
    const int srcWidth = src.Width();
    const int srcHeight = src.Height();
    const uint8_t* srcPixels = src.pixels();
    const ptrdiff_t srcStride = src.stride();

    // Target columns and rows that lie inside this area.
    const int i0 = static_cast<int>(std::max<long long>(0, -static_cast<long long>(dx)));
    const int i1 = static_cast<int>(std::min<long long>(dw, static_cast<long long>(width_) - dx));
    const int j0 = static_cast<int>(std::max<long long>(0, -static_cast<long long>(dy)));
    const int j1 = static_cast<int>(std::min<long long>(dh, static_cast<long long>(height_) - dy));
    if (i0 >= i1 || j0 >= j1) return;

    // Source column of each target column, -1 where it falls outside src.
    std::vector<int> columns(i1 - i0);
    // Set only if every target column maps into src; the row reuse below needs complete rows,
    // because columns marked -1 are never written.
    bool allColumns = true;
    for (int i = i0; i < i1; ++i) {
        long long x = sx + static_cast<long long>(i) * sw / dw;
        bool ok = x >= 0 && x < srcWidth;
        columns[i - i0] = ok ? static_cast<int>(x) : -1;
        allColumns = allColumns && ok;
    }

    const int n = i1 - i0;
    long long previousY = -1;
    uint8_t* previousRow = nullptr;
    for (int j = j0; j < j1; ++j) {
        long long y = sy + static_cast<long long>(j) * sh / dh;
        // Source rows outside src leave the target row untouched and do not count as the previous
        // row.
        if (y < 0 || y >= srcHeight) continue;
        uint8_t* to = at(dx + i0, dy + j);
        // Enlarging repeats source rows: reuse the row just written when it is complete.
        if (allColumns && y == previousY && &src != this) {
            std::memcpy(to, previousRow, n);
        } else {
            const uint8_t* from = srcPixels + y * srcStride;
            for (int k = 0; k < n; ++k) {
                int c = columns[k];
                if (c >= 0) to[k] = from[c];
            }
        }
        previousY = y;
        previousRow = to;
    }
}

// A non-zero mask byte copies the source pixel; a zero byte leaves the destination as it was.
void DrawArea::maskedCopy(const DrawArea& src, const DrawArea& mask, int sx, int sy, int w, int h,
                           int dx, int dy) {
    // The mask is laid out like src; clipping against both keeps reads inside it.
    int nw = clipSpan(sx, dx, w, std::min(src.Width(), mask.Width()), width_);
    int nh = clipSpan(sy, dy, h, std::min(src.Height(), mask.Height()), height_);
    if (nw < 1 || nh < 1) return;

    const ptrdiff_t srcStride = src.stride();
    const ptrdiff_t maskStride = mask.stride();
    const uint8_t* from = src.pixels() + sy * srcStride + sx;
    const uint8_t* bits = mask.pixels() + sy * maskStride + sx;
    uint8_t* to = at(dx, dy);
    // Rows top to bottom, columns right to left.
    for (int j = 0; j < nh; ++j) {
        for (int i = nw - 1; i >= 0; --i)
            if (bits[i]) to[i] = from[i];
        from += srcStride;
        bits += maskStride;
        to += stride_;
    }
}

int DrawArea::Width() const {
    return width_;
}
int DrawArea::Height() const {
    return height_;
}
int DrawArea::stride() const {
    return stride_;
}

void DrawArea::setPixel(int x, int y, int colour) {
    // Points outside are ignored; colour is cut to its low byte.
    if (inside(x, y)) *at(x, y) = static_cast<uint8_t>(colour);
}

void DrawArea::setPixel(const Point& p, int colour) {
    setPixel(p.x, p.y, colour);
}

void DrawArea::invertPixel(int x, int y) {
    // Bitwise complement of the byte, so 5 becomes 250.
    if (inside(x, y)) *at(x, y) = static_cast<uint8_t>(~*at(x, y));
}

int DrawArea::getPixel(int x, int y) const {
    // -1 marks a point outside and cannot be confused with a pixel value.
    return inside(x, y) ? *at(x, y) : -1;
}

int DrawArea::getPixel(const Point& p) const {
    return getPixel(p.x, p.y);
}

Rgb DrawArea::getRgb(int x, int y) const {
    Color c = getColour(x, y);
    // Keeps bits 8 to 15 of each channel value, so 0xFF00 gives 255.
    return Rgb{static_cast<uint8_t>(c.red() >> 8), static_cast<uint8_t>(c.green() >> 8),
               static_cast<uint8_t>(c.blue() >> 8)};
}

Color DrawArea::getColour(int x, int y) const {
    // Without a palette, or for a point outside, a default Color is returned.
    if (!palette_ || !inside(x, y)) return Color();
    return palette_->colorAt(*at(x, y));
}

// No bounds test; the caller must keep the point inside the area.
void DrawArea::putUnchecked(int x, int y, int colour) {
    *at(x, y) = static_cast<uint8_t>(colour);
}
int DrawArea::getUnchecked(int x, int y) const {
    return *at(x, y);
}

void DrawArea::setCursor(int x, int y) {
    // The cursor is a raw pointer that is neither checked here nor by the moves below, which step
    // by 1 or by stride_.
    cursor_ = at(x, y);
}
void DrawArea::writeCursor(int colour) {
    *cursor_ = static_cast<uint8_t>(colour);
}
int DrawArea::readCursor() const {
    return *cursor_;
}
void DrawArea::cursorRight() {
    ++cursor_;
}
void DrawArea::cursorLeft() {
    --cursor_;
}
void DrawArea::cursorDown() {
    cursor_ += stride_;
}
void DrawArea::cursorUp() {
    cursor_ -= stride_;
}

void DrawArea::set_palette(const Palette* palette) {
    // Copy before freeing: palette may be this area's own copy.
    palette_ = palette ? std::make_unique<Palette>(*palette) : nullptr;
}

Palette* DrawArea::palette() const {
    return palette_.get();
}

// Hooks for subclasses; the base draws straight to memory and tells no one.
void DrawArea::beginChanges() {}
void DrawArea::endChanges() {}

void DrawArea::flipX() {
    // Only the first width bytes of each row are reversed, so padding stays in place.
    for (int y = 0; y < height_; ++y) std::reverse(at(0, y), at(0, y) + width_);
}

void DrawArea::flipY() {
    // Row y is swapped with row height - 1 - y over the top half; with an odd height the middle
    // row stays put.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(at(0, y), at(0, y) + width_, at(0, height_ - 1 - y));
}

void DrawArea::exchangeColours(int a, int b) {
    // The else-if means a pixel just changed from a to b is not swapped back within the same step.
    if (a == b || !isPixelValue(a) || !isPixelValue(b)) return;
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = at(0, y);
        for (int x = 0; x < width_; ++x) {
            if (p[x] == a)
                p[x] = static_cast<uint8_t>(b);
            else if (p[x] == b)
                p[x] = static_cast<uint8_t>(a);
        }
    }
}

void DrawArea::replaceColour(int a, int b) {
    // Only a is checked; b is stored cut to one byte.
    if (!isPixelValue(a)) return;
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = at(0, y);
        for (int x = 0; x < width_; ++x)
            if (p[x] == a) p[x] = static_cast<uint8_t>(b);
    }
}

void DrawArea::copyExcept(const DrawArea& src, int colour) {
    // colour works as a transparent key; areas of different sizes leave this one unchanged.
    mergeSameSize(src, *this, [colour](uint8_t from, uint8_t& to) {
        if (from != colour) to = from;
    });
}

void DrawArea::fillWhere(const DrawArea& src, int colour) {
    // Only destination pixels equal to colour take the source value; sizes must match, as above.
    mergeSameSize(src, *this, [colour](uint8_t from, uint8_t& to) {
        if (to == colour) to = from;
    });
}

// Nothing to report in the base class.
void DrawArea::changed(const Rect&) {}
