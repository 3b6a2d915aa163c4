/*
 * Keeps one copy of the current brush as the base, another as the saved brush, and a float 2 x 2
 * matrix. scale and rotate multiply a new step onto the matrix and resample the untouched base, so
 * repeated steps do not compound rounding. outline and trim first bake the matrix into the base,
 * then reshape it and make the result the new base, and restore goes back to the saved brush.
 * setBaseAndSaved has to come first: until then every operation returns null.
 */
#include "base/draw/BrushTransformer.h"

#include "base/DrawArea.h"
#include "base/draw/Brush.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>

namespace {

// Outline and trim: a (w + 2) x (h + 2) brush whose pixel (j, i) looks at pixel (j - 1, i - 1)
// of t and its four neighbours. keep(set, neighbours) answers 0 (empty), 1 (copy t's pixel) or
// 2 (fill with colour); neighbours counts the set mask pixels among the four.
template <typename Rule> std::unique_ptr<Brush> reshape(const Brush& t, int colour, Rule keep) {
    const int w = t.width(), h = t.height();
    auto image = std::make_unique<DrawArea>(w + 2, h + 2);
    auto mask = std::make_unique<DrawArea>(w + 2, h + 2);
    // Pixels outside t count as unset, which gives the one-pixel border of the result its
    // neighbours. With outline, a single set pixel becomes a 3 x 3 plus: the centre is copied and
    // its four edge neighbours get colour. With trim, that same pixel vanishes.
    auto maskAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && t.mask()->getUnchecked(x, y) != 0;
    };
    for (int i = 0; i < h + 2; ++i) {
        for (int j = 0; j < w + 2; ++j) {
            const int sx = j - 1, sy = i - 1;
            int neighbours =
                maskAt(sx - 1, sy) + maskAt(sx + 1, sy) + maskAt(sx, sy - 1) + maskAt(sx, sy + 1);
            switch (keep(maskAt(sx, sy), neighbours)) {
            case 1:
                image->putUnchecked(j, i, t.image()->getUnchecked(sx, sy));
                mask->putUnchecked(j, i, t.mask()->getUnchecked(sx, sy));
                break;
            case 2:
                image->putUnchecked(j, i, colour);
                mask->putUnchecked(j, i, 1);
                break;
            default:
                break;
            }
        }
    }
    auto brush = std::make_unique<Brush>();
    brush->setAreas(std::move(image), std::move(mask));
    // The image moved by one pixel for the border, so the handle moves with it.
    brush->setHandle(t.handleX() + 1, t.handleY() + 1);
    return brush;
}

} // namespace

BrushTransformer::BrushTransformer() {
    resetMatrix();
}

BrushTransformer::~BrushTransformer() = default;

void BrushTransformer::resetMatrix() {
    m_[0] = 1;
    m_[1] = 0;
    m_[2] = 0;
    m_[3] = 1;
}

void BrushTransformer::setBase(const Brush& brush) {
    base_ = std::make_unique<Brush>(brush);
}

void BrushTransformer::setBaseAndSaved(const Brush& brush) {
    // saved_ and base_ are separate copies, because bake, outline and trim replace base_ while
    // saved_ stays as it was received.
    auto saved = std::make_unique<Brush>(brush);
    setBase(brush);
    saved_ = std::move(saved);
    resetMatrix();
}

void BrushTransformer::premultiply(float a0, float a1, float a2, float a3) {
    const float m0 = m_[0], m1 = m_[1], m2 = m_[2], m3 = m_[3];
    // The new step applies after the earlier ones: a point p maps to A * (M * p).
    m_[0] = a0 * m0 + a1 * m2;
    m_[1] = a0 * m1 + a1 * m3;
    m_[2] = a2 * m0 + a3 * m2;
    m_[3] = a2 * m1 + a3 * m3;
}

std::unique_ptr<Brush> BrushTransformer::scale(int a, int b) {
    // 4096 stands for 1.0: scale(8192, 4096) doubles the width, and scale(-4096, 4096) mirrors
    // left to right.
    premultiply(a / 4096.0f, 0, 0, b / 4096.0f);
    return transform();
}

std::unique_ptr<Brush> BrushTransformer::rotate(int angle) {
    // Converts degrees times 65536 to radians: 90 * 65536 = 5898240 gives t = pi / 2.
    const double t = angle * 3.14159265358979 / 180 / 65536;
    const float c = static_cast<float>(std::cos(t));
    const float s = static_cast<float>(std::sin(t));
    premultiply(c, -s, s, c);
    return transform();
}

std::unique_ptr<Brush> BrushTransformer::rotate90() {
    const float t = 1.5707964f;
    // In float, cos(pi / 2) is not exactly 0; the half-up rounding of the new size and the
    // handle's small offset absorb it.
    const float c = std::cos(t);
    const float s = std::sin(t);
    premultiply(c, -s, s, c);
    return transform();
}

std::unique_ptr<Brush> BrushTransformer::transform() const {
    if (!base_) return nullptr;
    const double m0 = m_[0], m1 = m_[1], m2 = m_[2], m3 = m_[3];
    const int w = base_->width(), h = base_->height();

    // The base rectangle's four corners are mapped through the matrix, and their bounding box
    // gives the new size, rounded half up. A 4 x 2 base turned a quarter (m = 0, -1, 1, 0) has
    // corners at x 0, 0, -2, -2 and y 0, 4, 4, 0, so the result is 2 x 4 with minx = -2.
    const double cx[4] = {0, m0 * w, m0 * w + m1 * h, m1 * h};
    const double cy[4] = {0, m2 * w, m2 * w + m3 * h, m3 * h};
    const double minx = *std::min_element(cx, cx + 4), maxx = *std::max_element(cx, cx + 4);
    const double miny = *std::min_element(cy, cy + 4), maxy = *std::max_element(cy, cy + 4);
    const int nw = static_cast<int>(std::trunc(0.5 + maxx - minx));
    const int nh = static_cast<int>(std::trunc(0.5 + maxy - miny));

    // Sample through the inverse; a singular matrix samples through itself.
    double n0 = m0, n1 = m1, n2 = m2, n3 = m3;
    const double det = m0 * m3 - m1 * m2;
    if (det != 0) {
        n0 = m3 / det;
        n1 = -m1 / det;
        n2 = -m2 / det;
        n3 = m0 / det;
    }

    auto image = std::make_unique<DrawArea>(nw, nh);
    auto mask = std::make_unique<DrawArea>(nw, nh);
    const DrawArea* baseImage = base_->image();
    const DrawArea* baseMask = base_->mask();
    if (baseImage && baseMask) {
        const uint8_t* srcImage = baseImage->pixels();
        const uint8_t* srcMask = baseMask->pixels();
        const ptrdiff_t srcImageStride = baseImage->stride();
        const ptrdiff_t srcMaskStride = baseMask->stride();
        const int bw = std::min(baseImage->Width(), baseMask->Width());
        const int bh = std::min(baseImage->Height(), baseMask->Height());
        uint8_t* dstImage = image->pixels();
        uint8_t* dstMask = mask->pixels();
        const ptrdiff_t dstImageStride = image->stride();
        const ptrdiff_t dstMaskStride = mask->stride();
        // Each new pixel takes the base pixel under its centre, so mirrors and quarter turns
        // keep every row and column. A centre less than half a pixel outside the base (where
        // the new size was rounded up) takes the edge pixel.
        for (int i = 0; i < nh; ++i) {
            const double py = i + 0.5 + miny;
            uint8_t* imageRow = dstImage + i * dstImageStride;
            uint8_t* maskRow = dstMask + i * dstMaskStride;
            for (int j = 0; j < nw; ++j) {
                // The new pixel's centre is shifted back by the mapped box's origin before
                // inverting. When the width is doubled, j = 0, 1, 2 give sx 0.25, 0.75, 1.25, so
                // each base column appears twice.
                const double px = j + 0.5 + minx;
                const double sx = n0 * px + n1 * py;
                const double sy = n2 * px + n3 * py;
                if (!(sx > -0.5 && sy > -0.5 && sx < bw + 0.5 && sy < bh + 0.5)) {
                    imageRow[j] = 255; // getPixel's -1 outside the base
                    continue;
                }
                // A centre in (-0.5, 0) floors to -1 and is clamped onto the edge pixel.
                const int k = std::clamp(static_cast<int>(std::floor(sx)), 0, bw - 1);
                const int l = std::clamp(static_cast<int>(std::floor(sy)), 0, bh - 1);
                imageRow[j] = srcImage[l * srcImageStride + k];
                maskRow[j] = srcMask[l * srcMaskStride + k];
            }
        }
    }

    auto brush = std::make_unique<Brush>();
    brush->setAreas(std::move(image), std::move(mask));
    // The handle pixel's square, mapped: its top-left corner names the new handle pixel
    // (a mirrored handle stays on the mirrored pixel). The small offset absorbs the float
    // error of the rotation.
    double hx = 1e300, hy = 1e300;
    for (int dy = 0; dy <= 1; ++dy) {
        for (int dx = 0; dx <= 1; ++dx) {
            // In the quarter turn above with handle (1, 0), the square's corners map to x of 0 or
            // -1 and y of 1 or 2. Subtracting minx and miny from those minima gives the new handle
            // (1, 1).
            const double x = base_->handleX() + dx, y = base_->handleY() + dy;
            hx = std::min(hx, m0 * x + m1 * y);
            hy = std::min(hy, m2 * x + m3 * y);
        }
    }
    brush->setHandle(
        std::clamp(static_cast<int>(std::floor(hx - minx + 1e-6)), 0, std::max(nw - 1, 0)),
        std::clamp(static_cast<int>(std::floor(hy - miny + 1e-6)), 0, std::max(nh - 1, 0)));
    return brush;
}

const Brush& BrushTransformer::bake() {
    // The matrix is applied for good and reset, so later steps start from the baked brush.
    base_ = transform();
    resetMatrix();
    return *base_;
}

std::unique_ptr<Brush> BrushTransformer::outline(int colour) {
    if (!base_) return nullptr;
    const Brush& t = bake();
    std::unique_ptr<Brush> result = reshape(t, colour, [](bool set, int neighbours) {
        return set ? 1 : neighbours > 0 ? 2 : 0;
    });
    // Only base_ changes; saved_ keeps the brush that restore returns to.
    setBase(*result);
    return result;
}

std::unique_ptr<Brush> BrushTransformer::trim() {
    if (!base_) return nullptr;
    const Brush& t = bake();
    std::unique_ptr<Brush> result =
        reshape(t, 0, [](bool set, int neighbours) { return set && neighbours == 4 ? 1 : 0; });
    setBase(*result);
    return result;
}

std::unique_ptr<Brush> BrushTransformer::restore() {
    if (!saved_) return nullptr;
    // The caller gets its own copy and base_ becomes another copy. The matrix is cleared so later
    // steps start from the saved brush.
    auto copy = std::make_unique<Brush>(*saved_);
    setBase(*saved_);
    resetMatrix();
    return copy;
}
