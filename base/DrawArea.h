#pragma once

#include "base/Geometry.h"
#include "base/PixelBlock.h"
#include "palette/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Palette;

// The 8-bit components of a palette entry.
struct Rgb {
    uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// An 8-bit chunky bitmap (one palette index per pixel) with an optional own
// palette copy. Pixel (x, y) is the byte at pixels + y * stride + x.
//
// All drawing goes through the virtual operations, so a derived class
// (DisplayedDrawArea) can mirror changes elsewhere. Checked operations ignore
// coordinates outside the area; the unchecked and cursor operations leave
// bounds to the caller.
// Clips one axis of a block copy: source start s, destination start d, length n,
// against the source and destination limits. Returns the remaining length (0 when
// nothing is left); s and d are then inside their areas.
int clipSpan(int& s, int& d, int n, int srcLimit, int dstLimit);

class DrawArea {
public:
    DrawArea();
    // An area of width x height pixels, all 0, without a palette.
    DrawArea(int width, int height);
    // A copy of src; init -1 copies the pixels, init >= 0 fills with that value.
    // The palette is copied when src has one.
    DrawArea(const DrawArea& src, int init = -1);
    // An area holding a copy of width * height bytes at pixels.
    DrawArea(const uint8_t* pixels, int width, int height);
    // An area that takes over pixels, a new[] block of at least width * height bytes, without
    // copying them (a loaded picture becomes an area at no extra memory).
    DrawArea(std::unique_ptr<uint8_t[]> pixels, int width, int height);
    DrawArea& operator=(const DrawArea&) = delete;

    virtual uint8_t* pixels() const;
    virtual ~DrawArea();
    virtual void fill(int colour);
    // Copies the w x h block at (sx, sy) of src to (dx, dy), clipped against both areas.
    virtual void copyRegion(const DrawArea& src, int sx, int sy, int w, int h, int dx, int dy);
    virtual void copyRect(const DrawArea& src, const Rect& rect, int dx, int dy);
    // Nearest-neighbour scaling of the sw x sh block at (sx, sy) of src into the
    // dw x dh block at (dx, dy).
    virtual void scaledCopy(const DrawArea& src, int sx, int sy, int sw, int sh, int dx, int dy,
                             int dw, int dh);
    // copyRegion, writing only where mask (laid out like src) is non-zero.
    virtual void maskedCopy(const DrawArea& src, const DrawArea& mask, int sx, int sy, int w,
                             int h, int dx, int dy);
    virtual int Width() const;
    virtual int Height() const;
    virtual int stride() const;
    virtual void setPixel(int x, int y, int colour);
    virtual void setPixel(const Point& p, int colour);
    virtual void invertPixel(int x, int y);
    // The pixel's value, or -1 outside the area.
    virtual int getPixel(int x, int y) const;
    virtual int getPixel(const Point& p) const;
    // The pixel's palette entry in 8 bits per component; black outside the area
    // or without a palette.
    virtual Rgb getRgb(int x, int y) const;
    // The pixel's palette entry; black outside the area or without a palette.
    virtual Color getColour(int x, int y) const;
    virtual void putUnchecked(int x, int y, int colour);
    virtual int getUnchecked(int x, int y) const;
    virtual void setCursor(int x, int y);
    virtual void writeCursor(int colour);
    virtual int readCursor() const;
    virtual void cursorRight();
    virtual void cursorLeft();
    virtual void cursorDown();
    virtual void cursorUp();
    // Replaces the own palette by a copy of palette (none when null).
    virtual void set_palette(const Palette* palette);
    virtual Palette* palette() const;
    virtual void beginChanges();
    virtual void endChanges();
    virtual void flipX();
    virtual void flipY();
    virtual void exchangeColours(int a, int b);
    virtual void replaceColour(int a, int b);
    // Same-sized src only: copies every pixel of src whose value differs from colour.
    virtual void copyExcept(const DrawArea& src, int colour);
    // Same-sized src only: every pixel equal to colour takes src's pixel.
    virtual void fillWhere(const DrawArea& src, int colour);
    // The per-pixel write of the draw modes: a checked write that never notifies.
    // Not virtual, so that it inlines into the stamping loops.
    void plot(int x, int y, int colour) {
        if (inside(x, y)) *at(x, y) = static_cast<uint8_t>(colour);
    }
    // Tells whoever mirrors this area that rect changed; nothing here.
    virtual void changed(const Rect& rect);

protected:
    bool inside(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }
    uint8_t* at(int x, int y) const {
        return pixels_.data() + static_cast<ptrdiff_t>(y) * stride_ + x;
    }
    // Pixels for width x height (cleared to 0 when asked), owned by the area (see
    // PixelBlock::allocate).
    void allocate(int width, int height, bool cleared = false);

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    PixelBlock pixels_;
    std::unique_ptr<Palette> palette_;
    uint8_t* cursor_ = nullptr;

};
