#pragma once

#include <memory>

class DrawArea;
class Palette;

// One animation frame of a buffer: its own copy of the picture and a number that no other
// frame of the run ever gets. Undo records and the views name frames by that number.
class AnimFrame {
public:
    // Keeps a copy of da (pixels and palette) and takes the next frame number.
    explicit AnimFrame(const DrawArea* da);
    // A frame whose picture is still only in its buffer's working area: it holds nothing
    // until the working area is first written back (store or adopt).
    AnimFrame();
    ~AnimFrame();
    AnimFrame(const AnimFrame&) = delete;
    AnimFrame& operator=(const AnimFrame&) = delete;

    // A new copy of the frame's picture.
    std::unique_ptr<DrawArea> copyOut() const;
    // Copies the picture into da, which must have the same size.
    void copyInto(DrawArea& da) const;
    // The frame's picture becomes a copy of da.
    void store(const DrawArea* da);
    // The frame's picture becomes da itself: a write-back without a copy; cannot fail.
    void adopt(std::unique_ptr<DrawArea> da) noexcept;
    // The frame's picture takes a copy of palette (nothing while it holds no picture).
    void set_palette(const Palette* palette);

    int number() const { return number_; }
    // The stored picture; null until the first write-back.
    const DrawArea* area() const { return _drawarea.get(); }

private:
    std::unique_ptr<DrawArea> _drawarea;
    int number_;
};
