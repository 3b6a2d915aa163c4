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
                       Buffer* buffer, int frame_number)
    : undo_(undo), view_(view), _buffer(buffer), settings_(settings) {
    if (_buffer) {
        _buffer->activate();
        select_frame(frame_number);
    }
    plotter_ = new Plotter(settings_, nullptr);
    if (_buffer) rebuild();
}

DrawBuffer::~DrawBuffer() {
    detach();
    delete plotter_;
    delete viewArea_;
    delete settings_;
}

void DrawBuffer::detach() {
    if (_buffer && Buffer::active() == _buffer) _buffer->deactivate();
    _buffer = nullptr;
    _drawarea = nullptr;
}

void DrawBuffer::select_frame(int frame_number) {
    if (frame_number == -1)
        _buffer->set_frame(0);
    else
        _buffer->goto_frame_number(frame_number);
}

void DrawBuffer::attach(Buffer* buffer, int frame_number) {
    _buffer = buffer;
    TY_ASSERT_TEXT(_buffer != nullptr, "_buffer", "drawbuff");
    _buffer->activate();
    select_frame(frame_number);
    rebuild();
}

void DrawBuffer::show_on(BufferObserver* observer) {
    if (!viewArea_) return;
    if (observer) {
        observer->buffer_activated();
        observer->frame_changed(frameNumber_);
    }
    viewArea_->set_display(observer);
}

void DrawBuffer::rebuild() {
    TY_ASSERT_TEXT(_buffer != nullptr, "_buffer", "drawbuff");
    _buffer->activate();
    frameNumber_ = _buffer->current_frame_number();
    _drawarea = _buffer->working_area();
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "drawbuff");

    // The old view goes first, so that a display handing out pixel memory has it back.
    plotter_->set_target(nullptr);
    delete viewArea_;
    viewArea_ = nullptr;
    const int width = _drawarea->Width();
    const int height = _drawarea->Height();
    if (_drawarea->stride() == width) {
        viewArea_ = new DisplayedDrawArea(_drawarea->pixels(), width, height, _buffer->observer());
    } else {
        viewArea_ = new DisplayedDrawArea(width, height, _buffer->observer());
        viewArea_->copy_region(*_drawarea, 0, 0, width, height, 0, 0);
    }
    viewArea_->set_palette(_drawarea->palette());
    plotter_->set_target(viewArea_);
    // The new view shows the committed picture: no overlay is on it.
    crosshairShown_ = false;
    previewShown_ = false;
}

Rect DrawBuffer::whole_area() const {
    return Rect{0, 0, _drawarea->Width(), _drawarea->Height()};
}

void DrawBuffer::commit(Rect rect) {
    rect.normalise();
    if (undo_) undo_->record(*_drawarea, *viewArea_, rect, frameNumber_);
    _drawarea->copy_rect(*viewArea_, rect, rect.x, rect.y);
}

void DrawBuffer::restore(Rect rect) {
    rect.normalise();
    viewArea_->copy_rect(*_drawarea, rect, rect.x, rect.y);
}

template <typename Op> void DrawBuffer::change_all(Op op) {
    viewArea_->begin_changes();
    op(*viewArea_);
    viewArea_->end_changes();
    commit(whole_area());
}

void DrawBuffer::clear() {
    viewArea_->fill(settings_->bg);
    commit(whole_area());
}

void DrawBuffer::flip_x() {
    change_all([](DrawArea& area) { area.flip_x(); });
}

void DrawBuffer::flip_y() {
    change_all([](DrawArea& area) { area.flip_y(); });
}

void DrawBuffer::exchange_colours(int a, int b) {
    change_all([a, b](DrawArea& area) { area.exchange_colours(a, b); });
}

void DrawBuffer::replace_colour(int a, int b) {
    change_all([a, b](DrawArea& area) { area.replace_colour(a, b); });
}

// Inverts row crossY_ and column crossX_; the crossing pixel is inverted twice.
void DrawBuffer::invert_crosshair() {
    viewArea_->begin_changes();
    const int width = viewArea_->Width();
    const int height = viewArea_->Height();
    for (int x = 0; x < width; ++x) viewArea_->invert_pixel(x, crossY_);
    for (int y = 0; y < height; ++y) viewArea_->invert_pixel(crossX_, y);
    viewArea_->end_changes();
}

void DrawBuffer::show_crosshair(int x, int y) {
    if (crosshairShown_) return;
    crossX_ = x;
    crossY_ = y;
    invert_crosshair();
    crosshairShown_ = true;
}

void DrawBuffer::hide_crosshair() {
    if (!crosshairShown_) return;
    invert_crosshair();
    crosshairShown_ = false;
}

void DrawBuffer::show_brush_preview(int x, int y) {
    if (previewShown_) return;
    const bool crosshair = crosshairShown_;
    hide_crosshair();
    DrawSettings preview(*settings_);
    preview.primary = 1;
    preview.preview_level = kPreviewBrush;
    Plotter plotter(&preview, viewArea_);
    LineShape dot(&plotter, Rect{x, y, 0, 0});
    dot.draw();
    previewRect_ = dot.bounds();
    if (crosshair) show_crosshair(crossX_, crossY_);
    previewShown_ = true;
}

void DrawBuffer::hide_brush_preview() {
    if (!previewShown_) return;
    const bool crosshair = crosshairShown_;
    hide_crosshair();
    viewArea_->copy_rect(*_drawarea, previewRect_, previewRect_.x, previewRect_.y);
    if (crosshair) show_crosshair(crossX_, crossY_);
    previewShown_ = false;
}

void DrawBuffer::set_colour(int index, const Color& colour) {
    if (Palette* palette = _buffer->palette()) palette->setColor(index, colour);
    if (Palette* palette = viewArea_->palette()) palette->setColor(index, colour);
}

void DrawBuffer::copy_colour(int from, int to) {
    if (Palette* palette = _buffer->palette()) palette->copy_entry(from, to);
    rebuild();
}

void DrawBuffer::spread(int a, int b) {
    if (Palette* palette = _buffer->palette()) palette->spread(a, b);
    rebuild();
}

void DrawBuffer::exchange_entries(int a, int b) {
    if (Palette* palette = _buffer->palette()) palette->swap_entries(a, b);
    rebuild();
}

int DrawBuffer::load_palette(PictureSource& source) {
    int result = _buffer->load_palette(source);
    rebuild();
    return result;
}

bool DrawBuffer::save_palette(PictureSink& sink) const {
    return _buffer->save_palette(sink);
}

void DrawBuffer::apply_undo(const UndoRecord& record) {
    UndoBuffer::apply_before(record, *viewArea_);
    UndoBuffer::apply_before(record, *_drawarea);
}

void DrawBuffer::apply_redo(const UndoRecord& record) {
    UndoBuffer::apply_after(record, *viewArea_);
    UndoBuffer::apply_after(record, *_drawarea);
}
