#include "base/store/BufferSet.h"

#include "base/DrawArea.h"
#include "base/Error.h"
#include "base/draw/Brush.h"
#include "base/draw/BrushStore.h"
#include "base/draw/BrushTransformer.h"
#include "base/draw/DrawSettings.h"
#include "base/store/Buffer.h"
#include "base/store/DrawBuffer.h"
#include "base/store/UndoBuffer.h"
#include "base/store/UndoRecord.h"

#include <memory>

BufferSet::BufferSet(int width, int height, UndoBuffer* undo, BufferObserver* observer)
    : undo_(undo) {
    auto settings = std::make_unique<DrawSettings>();
    auto transformer = std::make_unique<BrushTransformer>();
    auto store = std::make_unique<BrushStore>(settings.get(), transformer.get());
    auto first = std::make_unique<Buffer>(settings.get(), observer, width, height, 0);
    // The draw buffer owns the settings from here on.
    drawBuffer_ = new DrawBuffer(undo, settings.get(), observer, first.get(), -1);
    settings_ = settings.release();
    transformer_ = transformer.release();
    brushStore_ = store.release();
    // The draw buffer has activated the first buffer and shows it already.
    buffers_[0] = first.release();
    count_ = 1;
}

BufferSet::~BufferSet() {
    // The active buffer is written back, and the buffers go while the draw settings (which
    // the draw buffer owns) still exist.
    drawBuffer_->detach();
    for (int i = 0; i < count_; ++i) delete buffers_[i];
    delete drawBuffer_;
    delete brushStore_;
    delete transformer_;
}

void BufferSet::attach() {
    Buffer* buffer = buffers_[current_];
    drawBuffer_->attach(buffer, buffer->current_frame_number());
}

void BufferSet::check_room() const {
    if (count_ >= kMaxBuffers) throw Error("Maximum number of buffers exceeded");
}

void BufferSet::insert(int index, Buffer* buffer) {
    for (int i = count_; i > index; --i) buffers_[i] = buffers_[i - 1];
    buffers_[index] = buffer;
    ++count_;
    // The spare buffer keeps naming the same picture.
    if (previous_ >= index) ++previous_;
}

void BufferSet::forget_buffer(const Buffer& buffer) {
    if (!undo_) return;
    TyList<int> numbers;
    buffer.frame_numbers(numbers);
    for (int i = 0; i < numbers.size(); ++i) undo_->forget(numbers[i]);
}

void BufferSet::go_to(int n) {
    if (n == current_) return;
    previous_ = current_;
    current_ = n < 0 ? 0 : (n >= count_ ? count_ - 1 : n);
    attach();
}

void BufferSet::swap_previous() {
    if (previous_ < 0) return;
    int previous = previous_;
    previous_ = current_;
    current_ = previous;
    attach();
}

void BufferSet::new_buffer(BufferObserver* observer, int fill) {
    check_room();
    int index = 0;
    Buffer* buffer;
    if (count_ > 0) {
        buffer = new Buffer(settings_, observer, *buffers_[current_]);
        index = current_ + 1;
    } else {
        buffer = new Buffer(settings_, observer, 320, 200, 0);
    }
    insert(index, buffer);
    current_ = index;
    buffer->working_area()->fill(fill);
    attach();
}

void BufferSet::new_buffer_from_brush(BufferObserver* observer) {
    check_room();
    const Brush* brush = settings_->brush();
    if (!brush || !brush->image()) return;
    auto area = std::make_unique<DrawArea>(*brush->image());
    if (!area->palette()) area->set_palette(palette());
    // The buffer takes the area as soon as its construction starts.
    Buffer* buffer = new Buffer(settings_, observer, area.release());
    insert(current_ + 1, buffer);
    current_ = current_ + 1;
    attach();
}

void BufferSet::delete_buffer() {
    if (count_ == 1) {
        buffers_[0]->working_area()->fill(settings_->fg);
        // The view shows the filled picture at once.
        attach();
        return;
    }
    Buffer* doomed = buffers_[current_];
    forget_buffer(*doomed);
    delete doomed;
    for (int i = current_; i < count_ - 1; ++i) buffers_[i] = buffers_[i + 1];
    buffers_[--count_] = nullptr;
    if (current_ > 0) --current_;
    previous_ = -1;
    attach();
}

bool BufferSet::load_into_current(PictureSource& source) {
    auto* loaded = new Buffer(settings_, buffers_[current_]->observer(), source);
    const bool valid = loaded->valid();
    if (valid) {
        forget_buffer(*buffers_[current_]);
        delete buffers_[current_];
        buffers_[current_] = loaded;
    } else {
        delete loaded;
    }
    attach();
    return valid;
}

bool BufferSet::save_current(PictureSink& sink) {
    return buffers_[current_]->save(sink);
}

void BufferSet::resize_current(int width, int height, int scale) {
    if (width < 1 || height < 1) return;
    // The undo records hold snapshots of the old size; they go once the resize succeeded.
    buffers_[current_]->resize(width, height, scale);
    forget_buffer(*buffers_[current_]);
    attach();
}

void BufferSet::set_frame(int i) {
    buffers_[current_]->set_frame(i);
    attach();
}

void BufferSet::add_frame() {
    buffers_[current_]->add_frame();
    attach();
}

void BufferSet::delete_frame() {
    Buffer* buffer = buffers_[current_];
    // A single frame stays, and so does its history.
    if (buffer->frame_count() > 1) {
        if (undo_) undo_->forget(buffer->current_frame_number());
        buffer->delete_frame();
    }
    attach();
}

void BufferSet::switch_to_frame(int frame_number, const char* error) {
    if (buffers_[current_]->current_frame_number() != frame_number) {
        int found = -1;
        for (int i = 0; i < count_ && found < 0; ++i)
            if (buffers_[i]->goto_frame_number(frame_number)) found = i;
        if (found < 0) throw Error(error);
        current_ = found;
    }
    attach();
}

UndoRecord* BufferSet::undo() {
    if (!undo_) return nullptr;
    UndoRecord* record = undo_->undo();
    if (!record) return nullptr;
    switch_to_frame(record->frame_number(), "Internal UNDO error. Bugreport this.");
    drawBuffer_->apply_undo(*record);
    return record;
}

UndoRecord* BufferSet::redo() {
    if (!undo_) return nullptr;
    UndoRecord* record = undo_->redo();
    if (!record) return nullptr;
    switch_to_frame(record->frame_number(), "Internal REDO error. Bugreport this.");
    drawBuffer_->apply_redo(*record);
    return record;
}

const char* BufferSet::name_of(int i) const {
    return i >= 0 && i < count_ ? buffers_[i]->name() : nullptr;
}

Buffer* BufferSet::buffer(int i) const {
    return i >= 0 && i < count_ ? buffers_[i] : nullptr;
}

int BufferSet::current_frame_index() const {
    return buffers_[current_]->current_frame_index();
}

int BufferSet::frame_count() const {
    return buffers_[current_]->frame_count();
}

int BufferSet::width() const {
    return drawBuffer_->working_area()->Width();
}

int BufferSet::height() const {
    return drawBuffer_->working_area()->Height();
}

Palette* BufferSet::palette() const {
    return buffers_[current_]->palette();
}

void BufferSet::set_observer(BufferObserver* observer) {
    Buffer* buffer = buffers_[current_];
    buffer->set_observer(observer);
    // The view area already holds the current picture: only its display changes.
    if (drawBuffer_->buffer() == buffer && Buffer::active() == buffer &&
        drawBuffer_->frame_number() == buffer->current_frame_number())
        drawBuffer_->show_on(observer);
    else
        attach();
}

void BufferSet::clear() {
    drawBuffer_->clear();
}

void BufferSet::flip_x() {
    drawBuffer_->flip_x();
}

void BufferSet::flip_y() {
    drawBuffer_->flip_y();
}

void BufferSet::exchange_colours(int a, int b) {
    drawBuffer_->exchange_colours(a, b);
}

void BufferSet::replace_colour(int a, int b) {
    drawBuffer_->replace_colour(a, b);
}
