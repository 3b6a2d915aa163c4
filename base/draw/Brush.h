#pragma once

#include <memory>

class DrawArea;

// What a stamp lays down: an image with a 0/1 mask of the same size, and a handle, the brush
// pixel placed on the stamped point (it may lie outside the brush).
class Brush {
public:
    // Handle (0, 0), no image, no mask.
    Brush();
    // Image := a copy of area; the mask marks every pixel that differs from transparent.
    Brush(const DrawArea& area, int transparent);
    // Copies size, handle, image and mask (pixels and palette).
    Brush(const Brush& other);
    Brush& operator=(const Brush&) = delete;
    ~Brush();

    // Takes both areas (same size): every mask pixel becomes 1 where the image pixel differs
    // from transparent, else 0. The size becomes the image's.
    void setImage(std::unique_ptr<DrawArea> image, std::unique_ptr<DrawArea> mask, int transparent);
    // Takes both areas (same size) as they are.
    void setAreas(std::unique_ptr<DrawArea> image, std::unique_ptr<DrawArea> mask);
    void setHandle(int hx, int hy) {
        handleX_ = hx;
        handleY_ = hy;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int handleX() const { return handleX_; }
    int handleY() const { return handleY_; }
    DrawArea* image() const { return image_.get(); }
    DrawArea* mask() const { return mask_.get(); }

private:
    int width_ = 0;
    int height_ = 0;
    int handleX_ = 0;
    int handleY_ = 0;
    std::unique_ptr<DrawArea> image_;
    std::unique_ptr<DrawArea> mask_;
};
