#include "base/draw/Brush.h"

#include "base/DrawArea.h"

#include <cstdint>
#include <memory>

Brush::Brush() = default;

Brush::Brush(const DrawArea& area, int transparent) {
    auto image = std::make_unique<DrawArea>(area, -1);
    auto mask = std::make_unique<DrawArea>(area.Width(), area.Height());
    setImage(image.release(), mask.release(), transparent);
}

Brush::Brush(const Brush& other)
    : width_(other.width_), height_(other.height_), handleX_(other.handleX_),
      handleY_(other.handleY_) {
    std::unique_ptr<DrawArea> image, mask;
    if (other.image_) image = std::make_unique<DrawArea>(*other.image_, -1);
    if (other.mask_) mask = std::make_unique<DrawArea>(*other.mask_, -1);
    image_ = image.release();
    mask_ = mask.release();
}

Brush::~Brush() {
    delete image_;
    delete mask_;
}

void Brush::setAreas(DrawArea* image, DrawArea* mask) {
    if (image != image_) delete image_;
    if (mask != mask_) delete mask_;
    image_ = image;
    mask_ = mask;
    width_ = image ? image->Width() : 0;
    height_ = image ? image->Height() : 0;
}

void Brush::setImage(DrawArea* image, DrawArea* mask, int transparent) {
    setAreas(image, mask);
    if (!image || !mask) return;
    for (int y = 0; y < height_ && y < mask->Height(); ++y) {
        const uint8_t* src = image->pixels() + static_cast<long>(y) * image->stride();
        uint8_t* dst = mask->pixels() + static_cast<long>(y) * mask->stride();
        for (int x = 0; x < width_ && x < mask->Width(); ++x) dst[x] = src[x] != transparent;
    }
}
