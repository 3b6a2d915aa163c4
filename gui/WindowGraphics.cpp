/*
 * Draws into a window's 8-bit bitmap, whose pitch equals its width. Every primitive first
 * intersects the window's clip rectangle with the bitmap bounds through clipOf and then writes
 * only inside it through put, hline or vline; copyImageToWindow instead trims its copy with
 * clipBlit. Pen arguments become palette indices through the window system's pen table, while
 * colour arguments are written as given.
 */
#include "gui/WindowGraphics.h"

#include "base/DrawArea.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The clip rectangle, inside the bitmap.
struct Clip {
    int left, top, right, bottom; // inclusive
    bool empty() const { return left > right || top > bottom; }
};

// Intersecting with the bitmap means a clip rectangle larger than the window never lets a write
// leave the buffer.
Clip clipOf(const WindowRec* w) {
    return {std::max(w->clipLeft, 0), std::max(w->clipTop, 0), std::min(w->clipRight, w->width - 1),
            std::min(w->clipBottom, w->height - 1)};
}

inline void put(WindowRec* w, const Clip& c, int colour, int x, int y) {
    if (x >= c.left && x <= c.right && y >= c.top && y <= c.bottom)
        w->bitmap[y * w->width + x] = static_cast<uint8_t>(colour);
}

void hline(WindowRec* w, const Clip& c, int colour, int x0, int x1, int y) {
    if (y < c.top || y > c.bottom) return;
    x0 = std::max(x0, c.left);
    x1 = std::min(x1, c.right);
    if (x0 <= x1) std::memset(w->bitmap + y * w->width + x0, colour, x1 - x0 + 1);
}

void vline(WindowRec* w, const Clip& c, int colour, int x, int y0, int y1) {
    if (x < c.left || x > c.right) return;
    y0 = std::max(y0, c.top);
    y1 = std::min(y1, c.bottom);
    for (int y = y0; y <= y1; ++y) w->bitmap[y * w->width + x] = static_cast<uint8_t>(colour);
}

} // namespace

bool clipBlit(BlitRec& b) {
    int width = clipSpan(b.srcX, b.dstX, b.copyWidth, b.srcWidth, b.dstWidth);
    int height = clipSpan(b.srcY, b.dstY, b.copyHeight, b.srcHeight, b.dstHeight);
    if (width <= 0 || height <= 0) return false;
    b.copyWidth = width;
    b.copyHeight = height;
    b.srcSkip = b.srcWidth - width;
    b.dstSkip = b.dstWidth - width;
    return true;
}

void copyImageToWindow(WindowRec* w, const GuiImage& image, int x, int y) {
    if (!w || !w->bitmap || !image.pixels) return;
    BlitRec b;
    b.srcWidth = image.pitch;
    b.srcHeight = image.height;
    b.dstX = x + image.x;
    b.dstY = y + image.y;
    b.dstWidth = w->width;
    b.dstHeight = w->height;
    b.copyWidth = image.visibleWidth;
    b.copyHeight = image.visibleHeight;
    if (!clipBlit(b)) return;
    const uint8_t* src = image.pixels + b.srcY * image.pitch + b.srcX;
    uint8_t* dst = w->bitmap + b.dstY * w->width + b.dstX;
    const PenTable& pens = windowSystem().pens();
    for (int row = 0; row < b.copyHeight; ++row, src += image.pitch, dst += w->width) {
        // kCopyPens images hold pen numbers, mapped pixel by pixel through the pen table; any
        // other mode copies the palette indices as they are.
        if (image.mode == kCopyPens) {
            for (int i = 0; i < b.copyWidth; ++i) dst[i] = pens[src[i]];
        } else {
            std::memcpy(dst, src, b.copyWidth);
        }
    }
}

void windowPlot(WindowRec* w, int colour, int x, int y) {
    if (!w || !w->bitmap) return;
    put(w, clipOf(w), colour, x, y);
}

void windowLine(WindowRec* w, int colour, int x0, int y0, int x1, int y1) {
    if (!w || !w->bitmap) return;
    Clip c = clipOf(w);
    if (c.empty()) return;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x0 > c.right || x1 < c.left) return;
    if (std::max(y0, y1) < c.top || std::min(y0, y1) > c.bottom) return;
    long long dx = static_cast<long long>(x1) - x0;
    long long dy = static_cast<long long>(y1) - y0;
    // Lines strictly shallower than 45 degrees step along x; a 45-degree or steeper line, and a
    // single point, step along y.
    if (std::llabs(dy) < dx) {
        long long slope = dy * 65536 / dx;
        long long base = static_cast<long long>(y0) * 65536;
        // Only the columns inside the clip rectangle can plot anything.
        int first = std::max(x0, c.left), last = std::min(x1, c.right);
        for (int x = first; x <= last; ++x) {
            long long y = base + slope * (x - x0);
            // Adding 32768 before the shift rounds to the nearest row: from (0,0) to (4,1) the
            // slope is 16384, so x 1 gives 49152 >> 16 = 0 and x 2 gives 65536 >> 16 = 1.
            put(w, c, colour, x, static_cast<int>((y + 32768) >> 16));
        }
    } else {
        long long steps = std::llabs(dy);
        // steps is zero only when both end points coincide, because |dy| >= dx in this branch;
        // slope 0 then plots that one pixel.
        long long slope = steps ? dx * 65536 / steps : 0;
        int dir = dy < 0 ? -1 : 1;
        long long base = static_cast<long long>(x0) * 65536;
        // Rows inside the clip rectangle, as step numbers from y0.
        long long kFirst, kLast;
        if (dir > 0) {
            // With y0 = -5 and the clip top at 0, kFirst is 5, so the loop starts on row 0 instead
            // of plotting five rejected pixels.
            kFirst = std::max(0LL, static_cast<long long>(c.top) - y0);
            kLast = std::min(steps, static_cast<long long>(c.bottom) - y0);
        } else {
            kFirst = std::max(0LL, static_cast<long long>(y0) - c.bottom);
            kLast = std::min(steps, static_cast<long long>(y0) - c.top);
        }
        for (long long k = kFirst; k <= kLast; ++k) {
            long long x = base + slope * k;
            put(w, c, colour, static_cast<int>((x + 32768) >> 16), static_cast<int>(y0 + dir * k));
        }
    }
}

void windowRectangle(WindowRec* w, int colour, int x0, int y0, int x1, int y1) {
    if (!w || !w->bitmap) return;
    Clip c = clipOf(w);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    hline(w, c, colour, x0, x1, y0);
    // Top and bottom rows include the corners and the side columns cover only the rows strictly
    // between them, so no pixel is written twice and a rectangle one or two rows high needs no
    // sides.
    if (y1 != y0) hline(w, c, colour, x0, x1, y1);
    if (y1 - y0 >= 2) {
        vline(w, c, colour, x0, y0 + 1, y1 - 1);
        if (x1 != x0) vline(w, c, colour, x1, y0 + 1, y1 - 1);
    }
}

void windowFilledRect(WindowRec* w, int colour, int x0, int y0, int x1, int y1, int pattern) {
    if (!w || !w->bitmap) return;
    Clip c = clipOf(w);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    int left = std::max(x0, c.left), right = std::min(x1, c.right);
    int top = std::max(y0, c.top), bottom = std::min(y1, c.bottom);
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) {
        uint8_t* row = w->bitmap + y * w->width;
        if (pattern == 0) {
            std::memset(row + left, colour, right - left + 1);
        } else {
            // Odd (x - x0) + (y - y0): even rows get the odd columns.
            int start = left + (((left - x0) + (y - y0) + 1) & 1);
            for (int x = start; x <= right; x += 2) row[x] = static_cast<uint8_t>(colour);
        }
    }
}

void windowFillExclusive(WindowRec* w, int pen, int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    // The exclusive corner becomes inclusive by subtracting one and the pen goes through the pen
    // table; x1 = x0 or y1 = y0 draws nothing.
    windowFilledRect(w, windowSystem().pens()[pen], x0, y0, x1 - 1, y1 - 1, 0);
}

void windowFill(WindowRec* w, int pen) {
    if (!w || !w->bitmap) return;
    std::memset(w->bitmap, windowSystem().pens()[pen],
                static_cast<size_t>(w->width) * static_cast<size_t>(w->height));
}

void windowRaisedFrame(WindowRec* w) {
    if (!w || !w->bitmap) return;
    const PenTable& pens = windowSystem().pens();
    Clip c = clipOf(w);
    int wd = w->width, ht = w->height;
    // Outer ring in pens 0 and 1, inner ring one pixel in, in pens 2 and 3; the outer bottom and
    // right edges start at 1, so the outer top-right and bottom-left corners stay pen 0.
    hline(w, c, pens[0], 0, wd - 1, 0);
    vline(w, c, pens[0], 0, 0, ht - 1);
    hline(w, c, pens[1], 1, wd - 1, ht - 1);
    vline(w, c, pens[1], wd - 1, 1, ht - 1);
    hline(w, c, pens[2], 1, wd - 3, 1);
    vline(w, c, pens[2], 1, 1, ht - 3);
    hline(w, c, pens[3], 2, wd - 2, ht - 2);
    vline(w, c, pens[3], wd - 2, 2, ht - 2);
}

void windowSunkenBox(WindowRec* w, int x, int y, int width, int height) {
    if (!w || !w->bitmap) return;
    const PenTable& pens = windowSystem().pens();
    Clip c = clipOf(w);
    hline(w, c, pens[3], x, x + width, y);
    vline(w, c, pens[3], x, y, y + height);
    // The right column and bottom row are drawn last, so the corners at (x + width, y) and (x, y +
    // height) end up pen 2; the box spans width + 1 by height + 1 pixels.
    vline(w, c, pens[2], x + width, y, y + height);
    hline(w, c, pens[2], x, x + width, y + height);
}
