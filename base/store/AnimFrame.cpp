/*
 * Stores one frame's picture as an owned area and numbers frames from a counter shared across the
 * run, so every constructor takes a fresh number. A frame made without an area holds nothing until
 * store or adopt fills it; copyOut and copyInto then read that stored picture.
 */
#include "base/store/AnimFrame.h"

#include "base/Assert.h"
#include "base/DrawArea.h"

namespace {
// Frame numbers are unique for the whole run; the first frame is number 1.
int nextFrameNumber = 1;
} // namespace

AnimFrame::AnimFrame(const DrawArea* da) {
    TY_ASSERT_TEXT(da != nullptr, "da", "buffer");
    _drawarea = std::make_unique<DrawArea>(*da);
    // The number is taken only after the copy succeeds, so a copy that throws uses up no frame
    // number.
    number_ = nextFrameNumber++;
}

AnimFrame::AnimFrame() : number_(nextFrameNumber++) {}

AnimFrame::~AnimFrame() = default;

std::unique_ptr<DrawArea> AnimFrame::copyOut() const {
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "buffer");
    return std::make_unique<DrawArea>(*_drawarea);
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
    _drawarea = std::make_unique<DrawArea>(*da);
}

void AnimFrame::adopt(std::unique_ptr<DrawArea> da) noexcept {
    TY_ASSERT_TEXT(da != nullptr, "da", "buffer");
    _drawarea = std::move(da);
}

void AnimFrame::set_palette(const Palette* palette) {
    if (_drawarea) _drawarea->set_palette(palette);
}
