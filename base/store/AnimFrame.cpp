#include "base/store/AnimFrame.h"

#include "base/Assert.h"
#include "base/DrawArea.h"

namespace {
// Frame numbers are unique for the whole run; the first frame is number 1.
int nextFrameNumber = 1;
} // namespace

AnimFrame::AnimFrame(const DrawArea* da) {
    TY_ASSERT_TEXT(da != nullptr, "da", "buffer");
    _drawarea = new DrawArea(*da);
    number_ = nextFrameNumber++;
}

AnimFrame::AnimFrame() : _drawarea(nullptr), number_(nextFrameNumber++) {}

AnimFrame::~AnimFrame() {
    delete _drawarea;
}

DrawArea* AnimFrame::copyOut() const {
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "buffer");
    return new DrawArea(*_drawarea);
}

void AnimFrame::copyInto(DrawArea& da) const {
    TY_ASSERT_TEXT(_drawarea->Width() == da.Width(), "_drawarea->Width() == da.Width()", "buffer");
    TY_ASSERT_TEXT(_drawarea->Height() == da.Height(), "_drawarea->Height() == da.Height()",
                   "buffer");
    da.copyRegion(*_drawarea, 0, 0, _drawarea->Width(), _drawarea->Height(), 0, 0);
}

void AnimFrame::store(const DrawArea* da) {
    TY_ASSERT_TEXT(da != nullptr, "da", "buffer");
    // Copy first: if the copy fails the frame keeps its old picture.
    DrawArea* copy = new DrawArea(*da);
    delete _drawarea;
    _drawarea = copy;
}

void AnimFrame::adopt(DrawArea* da) noexcept {
    TY_ASSERT_TEXT(da != nullptr, "da", "buffer");
    if (da == _drawarea) return;
    delete _drawarea;
    _drawarea = da;
}

void AnimFrame::set_palette(const Palette* palette) {
    if (_drawarea) _drawarea->set_palette(palette);
}
