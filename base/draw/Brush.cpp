/*
 * The colour-keyed constructor and setImage both go through setAreas, which takes both areas and
 * sets the size from the image; setImage then rewrites the mask so each pixel is 1 exactly where
 * the image pixel differs from the transparent colour.
 */
#include "base/draw/Brush.h"

#include "base/DrawArea.h"

#include <cstdint>
#include <memory>
#include <utility>

Brush::Brush() = default;

Brush::Brush(const DrawArea& area, int transparent) {
    // The mask starts as a fresh area of the image's size, and setImage overwrites every one of
    // its pixels.
    auto image = std::make_unique<DrawArea>(area, -1);
    auto mask = std::make_unique<DrawArea>(area.Width(), area.Height());
    setImage(std::move(image), std::move(mask), transparent);
}

Brush::Brush(const Brush& other)
    : width_(other.width_), height_(other.height_), handleX_(other.handleX_),
      handleY_(other.handleY_) {
    if (other.image_) image_ = std::make_unique<DrawArea>(*other.image_, -1);
    if (other.mask_) mask_ = std::make_unique<DrawArea>(*other.mask_, -1);
}

Brush::~Brush() = default;

void Brush::setAreas(std::unique_ptr<DrawArea> image, std::unique_ptr<DrawArea> mask) {
    image_ = std::move(image);
    mask_ = std::move(mask);
    // A null image leaves a 0x0 brush, whatever the mask is.
    width_ = image_ ? image_->Width() : 0;
    height_ = image_ ? image_->Height() : 0;
}

void Brush::setImage(std::unique_ptr<DrawArea> image, std::unique_ptr<DrawArea> mask,
                     int transparent) {
    setAreas(std::move(image), std::move(mask));
    if (!image_ || !mask_) return;
    for (int y = 0; y < height_ && y < mask_->Height(); ++y) {
        const uint8_t* src = image_->pixels() + static_cast<long>(y) * image_->stride();
        uint8_t* dst = mask_->pixels() + static_cast<long>(y) * mask_->stride();
        for (int x = 0; x < width_ && x < mask_->Width(); ++x) dst[x] = src[x] != transparent;
    }
}
