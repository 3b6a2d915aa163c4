#pragma once

#include <cstdint>

struct ScreenRec;

// How an image's pixels reach their target.
enum CopyMode : int {
    kCopyPlain = 0,    // copy
    kCopyPens = 2,     // copy the pen table entry of each pixel
    kCopyOccluded = 4, // screen only: where no window in front covers the pixel
};

// An image for the window system (pointer, gadget and requester images).
struct GuiImage {
    int x = 0, y = 0;                        // added to the target position
    int pitch = 0;                           // bytes per row of pixels
    int height = 0;                          // rows of pixels
    int visibleWidth = 0, visibleHeight = 0; // the part that is copied
    int mode = kCopyPlain;
    uint8_t* pixels = nullptr;
    ScreenRec* screen = nullptr;
};

// One clipped copy between two pixel arrays.
struct BlitRec {
    int srcX = 0, srcY = 0;
    int dstX = 0, dstY = 0;
    int srcWidth = 0, srcHeight = 0; // source pitch and rows
    int dstWidth = 0, dstHeight = 0;
    int copyWidth = 0, copyHeight = 0;
    int srcSkip = 0; // source pitch - copy width
    int dstSkip = 0; // destination width - copy width
};

// Clips the copy to both sides; true when something is left to copy.
bool clipBlit(BlitRec& blit);
