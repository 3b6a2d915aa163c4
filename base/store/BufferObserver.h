#pragma once

#include "base/Display.h"

class Palette;

// What shows a buffer (the picture view): the display object of the draw buffer's view area,
// told besides when its buffer becomes the active one and when the current frame changes.
class BufferObserver : public Display {
public:
    // The buffer was activated.
    virtual void bufferActivated() {}
    // Entries first .. first + count - 1 of palette changed.
    virtual void paletteChanged(const Palette& palette, int first, int count) {
        (void)palette;
        (void)first;
        (void)count;
    }
    // The frame numbered number is now the current frame.
    virtual void frameChanged(int number) { (void)number; }
};
