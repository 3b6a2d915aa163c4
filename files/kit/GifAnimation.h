#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <span>
#include <vector>

// One frame handed to the animation writer: width x height indices, rows `stride` apart.
struct GifFrameView {
    const uint8_t* pixels = nullptr;
    int stride = 0;
};

// An animated GIF as the reader gives it: every frame composited to the full logical screen,
// all in the indices of one colour map.
struct GifAnimation {
    int width = 0;
    int height = 0;
    int colours = 0;                         // entries of colourMap in use (2 to 256)
    uint8_t colourMap[768] = {};             // red, green, blue per entry; black beyond colours
    std::vector<std::vector<uint8_t>> frames; // width * height indices each, rows packed
    std::vector<int> delays;                 // per frame, in hundredths of a second (0: none given)
};

// Writes and reads animated GIF89a files.
class GifAnimationCodec {
public:
    // The delay of one frame at `framesPerSecond`, in hundredths of a second; at least 2,
    // because players treat shorter delays as "as slow as they like".
    static int delayFor(int framesPerSecond);
    // The frame rate (1 to 60) that a delay stands for; 0 (no delay given) means `fallback`.
    static int framesPerSecond(int delay, int fallback);

    // GIF89a that loops forever (NETSCAPE2.0 block): the 256-entry global colour table, then
    // per frame a Graphic Control Extension (delay, keep the frame) and an image of the
    // smallest rectangle that differs from the frame before (the whole first frame).
    static KitStatus encode(int width, int height, const uint8_t colourMap[768],
                            std::span<const GifFrameView> frames, int delay,
                            std::vector<uint8_t>& out);

    // Every image of a GIF87a or GIF89a file as a frame, composited over the frames before as
    // the disposal methods say (keep, restore to background, restore to previous; transparent
    // pixels keep what is below). The colour map is the global one, or the first image's local
    // one when there is none; pixels of other local maps become the nearest colour of it.
    // Frames read before damage later in the file are kept. Fails when no frame can be read or
    // all frames together exceed the kit's pixel limit.
    static KitStatus decode(std::span<const uint8_t> data, GifAnimation& out);
};
