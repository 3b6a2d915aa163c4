#pragma once

#include <cstdint>

namespace platform {
class VideoDevice;
}

// The video driver record: the mode in use and how its frame buffer is reached.
struct DisplayRec {
    uint16_t modeNumber = 0; // VBE number, bit 14 linear, bit 15 keep memory; 0x13 for 320x200
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    int granularity = 0; // bytes per bank
    int bytesPerLine = 0;
    int linear = 0;
    uint8_t* frameBuffer = nullptr; // the linear buffer, or the bank window
    int vgaPalette = 0;             // palette writes keep 6 bits per component
    int bankedForced = 0;           // "/banked" was given
    platform::VideoDevice* controller = nullptr;
};
