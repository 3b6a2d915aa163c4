/*
 * Reads one picture as the only frame; out is reset first, so failure leaves it empty.
 */
#include "base/store/PictureSource.h"

#include "base/DrawArea.h"

bool PictureSource::loadFrames(PictureFrames& out) {
    out = PictureFrames();
    std::unique_ptr<DrawArea> picture(loadPicture());
    if (!picture) return false;
    out.frames.push_back(std::move(picture));
    return true;
}
