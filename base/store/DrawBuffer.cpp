/*
 * Keeps the active buffer's committed picture and an on-screen copy in step. Tools draw into the
 * view area through the plotter. commit records undo and copies a rectangle into the working area,
 * while restore and the overlay hiders copy the other way. rebuild makes a fresh view area
 * whenever the buffer, frame or palette changes, which drops anything uncommitted and clears the
 * overlay flags. The crosshair and brush preview live only in the view area and are taken down and
 * put back around each other.
 */
#include "base/store/DrawBuffer.h"

#include "base/Assert.h"
#include "base/DisplayedDrawArea.h"
#include "base/DrawArea.h"
#include "base/draw/DrawSettings.h"
#include "base/draw/LineShape.h"
#include "base/draw/Plotter.h"
#include "base/store/Buffer.h"
#include "base/store/BufferObserver.h"
#include "base/store/UndoBuffer.h"
#include "palette/Palette.h"

DrawBuffer::DrawBuffer(UndoBuffer* undo, DrawSettings* settings, BufferObserver* view,
                       Buffer* buffer, int frameNumber)
    : undo_(undo), view_(view), _buffer(buffer), settings_(settings) {
    if (_buffer) {
        _buffer->activate();
        selectFrame(frameNumber);
    }
    // The plotter must exist before rebuild, which points it at the new view area; without a
    // buffer it keeps no target.
    plotter_ = std::make_unique<Plotter>(settings_, nullptr);
    if (_buffer) rebuild();
}

DrawBuffer::~DrawBuffer() {
    detach();
}

void DrawBuffer::detach() {
    // Deactivates only while this buffer is still the active one. The working area goes back to
    // the frame, so _drawarea is cleared.
    if (_buffer && Buffer::active() == _buffer) _buffer->deactivate();
    _buffer = nullptr;
    _drawarea = nullptr;
}

void DrawBuffer::selectFrame(int frameNumber) {
    // -1 picks index 0; any other value is looked up by frame number.
    if (frameNumber == -1)
        _buffer->setFrame(0);
    else
        _buffer->gotoFrameNumber(frameNumber);
}

void DrawBuffer::attach(Buffer* buffer, int frameNumber) {
    _buffer = buffer;
    TY_ASSERT_TEXT(_buffer != nullptr, "_buffer", "drawbuff");
    _buffer->activate();
    selectFrame(frameNumber);
    rebuild();
}

void DrawBuffer::showOn(BufferObserver* observer) {
    // Without a view area nothing moves. A null observer hears nothing but is still set as the
    // display.
    if (!viewArea_) return;
    if (observer) {
        observer->bufferActivated();
        observer->frameChanged(frameNumber_);
    }
    viewArea_->setDisplay(observer);
}

void DrawBuffer::rebuild() {
    TY_ASSERT_TEXT(_buffer != nullptr, "_buffer", "drawbuff");
    // Activating again picks up the working area the buffer holds now. frameNumber_ is taken here
    // so that commit records the right frame.
    _buffer->activate();
    frameNumber_ = _buffer->currentFrameNumber();
    _drawarea = _buffer->workingArea();
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "drawbuff");

    // The old view goes first, so that a display handing out pixel memory has it back.
    plotter_->setTarget(nullptr);
    viewArea_.reset();
    const int width = _drawarea->Width();
    const int height = _drawarea->Height();
    // When rows have no padding, the view area is built from the working area's pixel memory;
    // otherwise it gets its own pixels and the whole picture is copied in.
    if (_drawarea->stride() == width) {
        viewArea_ = std::make_unique<DisplayedDrawArea>(_drawarea->pixels(), width, height,
                                                        _buffer->observer());
    } else {
        viewArea_ = std::make_unique<DisplayedDrawArea>(width, height, _buffer->observer());
        viewArea_->copyRegion(*_drawarea, 0, 0, width, height, 0, 0);
    }
    viewArea_->set_palette(_drawarea->palette());
    plotter_->setTarget(viewArea_.get());
    // The new view shows the committed picture: no overlay is on it.
    crosshairShown_ = false;
    previewShown_ = false;
}

Rect DrawBuffer::wholeArea() const {
    return Rect{0, 0, _drawarea->Width(), _drawarea->Height()};
}

void DrawBuffer::commit(Rect rect) {
    rect.normalise();
    // Undo is recorded before the copy, while the working area still holds the old pixels and the
    // view area the new ones.
    if (undo_) undo_->record(*_drawarea, *viewArea_, rect, frameNumber_);
    _drawarea->copyRect(*viewArea_, rect, rect.x, rect.y);
}

void DrawBuffer::restore(Rect rect) {
    rect.normalise();
    // The reverse of commit: no undo record is made.
    viewArea_->copyRect(*_drawarea, rect, rect.x, rect.y);
}

template <typename Op> void DrawBuffer::changeAll(Op op) {
    // The whole change runs between beginChanges and endChanges; then one commit of the whole area
    // makes it one undo step.
    viewArea_->beginChanges();
    op(*viewArea_);
    viewArea_->endChanges();
    commit(wholeArea());
}

void DrawBuffer::clear() {
    // Fills the view with the background colour and commits it as one undo step.
    viewArea_->fill(settings_->bg);
    commit(wholeArea());
}

void DrawBuffer::flipX() {
    changeAll([](DrawArea& area) { area.flipX(); });
}

void DrawBuffer::flipY() {
    changeAll([](DrawArea& area) { area.flipY(); });
}

void DrawBuffer::exchangeColours(int a, int b) {
    changeAll([a, b](DrawArea& area) { area.exchangeColours(a, b); });
}

void DrawBuffer::replaceColour(int a, int b) {
    changeAll([a, b](DrawArea& area) { area.replaceColour(a, b); });
}

// Inverts row crossY_ and column crossX_; the crossing pixel is inverted twice.
void DrawBuffer::invertCrosshair() {
    // Inverting undoes itself, so running again at the same crossX_ and crossY_ takes the
    // crosshair off.
    viewArea_->beginChanges();
    const int width = viewArea_->Width();
    const int height = viewArea_->Height();
    for (int x = 0; x < width; ++x) viewArea_->invertPixel(x, crossY_);
    for (int y = 0; y < height; ++y) viewArea_->invertPixel(crossX_, y);
    viewArea_->endChanges();
}

void DrawBuffer::showCrosshair(int x, int y) {
    // A second call while shown is ignored, even at a new position; hide first to move it.
    if (crosshairShown_) return;
    crossX_ = x;
    crossY_ = y;
    invertCrosshair();
    crosshairShown_ = true;
}

void DrawBuffer::hideCrosshair() {
    if (!crosshairShown_) return;
    invertCrosshair();
    crosshairShown_ = false;
}

void DrawBuffer::showBrushPreview(int x, int y) {
    if (previewShown_) return;
    const bool crosshair = crosshairShown_;
    // The crosshair comes off first so the dot is drawn over the picture, and goes back at its old
    // place afterwards.
    hideCrosshair();
    // A copy of the settings, marked primary and brush preview, so the shared settings stay
    // unchanged.
    DrawSettings preview(*settings_);
    preview.primary = true;
    preview.previewLevel = PreviewLevel::kBrush;
    Plotter plotter(&preview, viewArea_.get());
    // A line from x,y to itself draws one brush dot. Its bounds are kept so that hiding copies
    // back only that rectangle.
    LineShape dot(&plotter, Rect{x, y, 0, 0});
    dot.draw();
    previewRect_ = dot.bounds();
    if (crosshair) showCrosshair(crossX_, crossY_);
    previewShown_ = true;
}

void DrawBuffer::hideBrushPreview() {
    if (!previewShown_) return;
    const bool crosshair = crosshairShown_;
    // The crosshair comes off before the copy, since inverting it after the copy would change the
    // restored pixels.
    hideCrosshair();
    viewArea_->copyRect(*_drawarea, previewRect_, previewRect_.x, previewRect_.y);
    if (crosshair) showCrosshair(crossX_, crossY_);
    previewShown_ = false;
}

void DrawBuffer::setColour(int index, const Color& colour) {
    // Sets both the buffer's palette and the view area's without a rebuild, so uncommitted drawing
    // stays.
    if (Palette* palette = _buffer->palette()) palette->setColor(index, colour);
    if (Palette* palette = viewArea_->palette()) palette->setColor(index, colour);
}

// These palette edits change only the buffer's palette and then rebuild, which gives the view the
// new palette and drops uncommitted drawing.
void DrawBuffer::copyColour(int from, int to) {
    if (Palette* palette = _buffer->palette()) palette->copyEntry(from, to);
    rebuild();
}

void DrawBuffer::spread(int a, int b) {
    if (Palette* palette = _buffer->palette()) palette->spread(a, b);
    rebuild();
}

void DrawBuffer::exchangeEntries(int a, int b) {
    if (Palette* palette = _buffer->palette()) palette->swapEntries(a, b);
    rebuild();
}

int DrawBuffer::loadPalette(PictureSource& source) {
    // The rebuild runs even when no palette was read.
    int result = _buffer->loadPalette(source);
    rebuild();
    return result;
}

bool DrawBuffer::savePalette(PictureSink& sink) const {
    return _buffer->savePalette(sink);
}

void DrawBuffer::applyUndo(const UndoRecord& record) {
    // Both areas get the snapshot, so the view and the committed picture match. No new record is
    // made, since commit is not called.
    UndoBuffer::applyBefore(record, *viewArea_);
    UndoBuffer::applyBefore(record, *_drawarea);
}

void DrawBuffer::applyRedo(const UndoRecord& record) {
    UndoBuffer::applyAfter(record, *viewArea_);
    UndoBuffer::applyAfter(record, *_drawarea);
}
