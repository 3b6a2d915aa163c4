#pragma once

#include <memory>

class Brush;

// Makes scaled, mirrored and rotated versions of the current brush without loss: it keeps the
// brush as it became current (the base) and an accumulated 2 x 2 matrix, and resamples the base
// anew for every result. Every operation returns a new brush owned by the caller, or null when
// there is no base yet.
class BrushTransformer {
public:
    BrushTransformer();
    ~BrushTransformer();
    BrushTransformer(const BrushTransformer&) = delete;
    BrushTransformer& operator=(const BrushTransformer&) = delete;

    // A brush became current from outside: it is the new base and the saved brush.
    void setBaseAndSaved(const Brush& brush);

    // Factors in units of 1/4096 (4096 = 1.0); negative factors mirror.
    std::unique_ptr<Brush> scale(int a, int b);
    // angle: degrees times 65536.
    std::unique_ptr<Brush> rotate(int angle);
    std::unique_ptr<Brush> rotate90();
    // Surrounds the transformed brush with colour on its four sides; the result is the new base.
    std::unique_ptr<Brush> outline(int colour);
    // Removes every pixel on the transformed brush's edge; the result is the new base.
    std::unique_ptr<Brush> trim();
    // Back to the brush as setBaseAndSaved received it.
    std::unique_ptr<Brush> restore();
    // The base resampled through the matrix.
    std::unique_ptr<Brush> transform() const;

    const Brush* base() const { return base_.get(); }
    const float* matrix() const { return m_; }

private:
    // The matrix becomes (a0 a1; a2 a3) * matrix.
    void premultiply(float a0, float a1, float a2, float a3);
    void resetMatrix();
    // base := transform(), matrix := identity; answers the new base.
    const Brush& bake();
    // base := a copy of brush.
    void setBase(const Brush& brush);

    std::unique_ptr<Brush> base_;
    std::unique_ptr<Brush> saved_;
    float m_[4];
};
