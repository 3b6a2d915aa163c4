#pragma once

#include "base/DrawArea.h"

class Display;

// A draw area whose every change is passed on to a display object. Drawing
// through plot() is not reported pixel by pixel; the caller reports the
// touched rectangle with changed().
class DisplayedDrawArea : public DrawArea {
public:
    // A width x height area, cleared to 0, in memory the display provides when
    // it offers it.
    DisplayedDrawArea(int width, int height, Display* display);
    // The same, holding a copy of width * height bytes at pixels.
    DisplayedDrawArea(const uint8_t* pixels, int width, int height, Display* display);
    ~DisplayedDrawArea() override;

    Display* display() const { return display_; }
    // Shows the area on another display (or none): the pixels move into memory the new
    // display provides, when it offers some, else into the area's own memory if they were in
    // the previous display's; the whole area is reported to the new display.
    void setDisplay(Display* display);

    void fill(int colour) override;
    void copyRegion(const DrawArea& src, int sx, int sy, int w, int h, int dx, int dy) override;
    void copyRect(const DrawArea& src, const Rect& rect, int dx, int dy) override;
    void scaledCopy(const DrawArea& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                     int dh) override;
    void maskedCopy(const DrawArea& src, const DrawArea& mask, int sx, int sy, int w, int h,
                     int dx, int dy) override;
    void setPixel(int x, int y, int colour) override;
    using DrawArea::setPixel;
    void invertPixel(int x, int y) override;
    void putUnchecked(int x, int y, int colour) override;
    void setCursor(int x, int y) override;
    // Writes at the cursor, reports it, then moves the cursor one pixel right.
    void writeCursor(int colour) override;
    void beginChanges() override;
    void endChanges() override;
    void flipX() override;
    void flipY() override;
    void exchangeColours(int a, int b) override;
    void replaceColour(int a, int b) override;
    void copyExcept(const DrawArea& src, int colour) override;
    void fillWhere(const DrawArea& src, int colour) override;
    // Reports the rectangle, clipped to the area; nothing when that is empty.
    void changed(const Rect& rect) override;

private:
    void setUp(int width, int height);
    // Copies the pixels into memory, rows pitch bytes apart, which becomes the area's.
    void moveTo(PixelBlock memory, int pitch);
    void areaChanged(int x, int y, int width, int height);
    void wholeChanged() { areaChanged(0, 0, width_, height_); }

    Display* display_;
    int cursorX_ = 0, cursorY_ = 0;
};
