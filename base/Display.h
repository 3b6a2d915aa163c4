#pragma once

#include <cstdint>

// Something that shows a DisplayedDrawArea and hears of every change to it
// (the picture view).
class Display {
public:
    // May hand out width x height pixels of memory for the area to draw in,
    // with its row pitch; true when it did.
    virtual bool providePixels(int width, int height, uint8_t*& pixels, int& pitch) = 0;
    virtual void pixelChanged(int x, int y, int colour) = 0;
    // The rectangle (x, y, width, height) of the area whose pixels start at
    // pixels, rows pitch bytes apart, changed.
    virtual void areaChanged(const uint8_t* pixels, int pitch, int x, int y, int width,
                              int height) = 0;
    // Changes until the matching endUpdate come as one update.
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;

    virtual ~Display() = default;
};
