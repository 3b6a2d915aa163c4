/*
 * Backs the device with a vector of pixels: openOutput fills it with opaque black at frame size.
 * beginPresent hands out rows of it with a pitch equal to the width and counts each present.
 */
#include "platform/HeadlessVideoDevice.h"

namespace platform {

bool HeadlessVideoDevice::openOutput() {
    shown_.assign(static_cast<size_t>(width()) * height(), 0xFF000000u);
    return true;
}

uint32_t* HeadlessVideoDevice::beginPresent(int y0, int, int& pitch) {
    pitch = width();
    ++presents_;
    // y1 goes unused: the returned pointer starts at row y0 and the caller writes through the
    // vector.
    return shown_.data() + static_cast<size_t>(y0) * width();
}

} // namespace platform
