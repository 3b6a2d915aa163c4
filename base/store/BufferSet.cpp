/*
 * Owns the open pictures and keeps the draw buffer attached to the current one. Each operation
 * changes the buffer slots, the current buffer or its frame, then calls attach, which activates
 * that buffer at its current frame and rebuilds the view. Buffers sit packed in slots 0 .. count_
 * - 1. insert and deleteBuffer shift the later slots and keep current_ and previous_ pointing at
 * the same pictures where they can. Undo records are keyed by frame number, so a deleted or
 * replaced buffer forgets the records of each of its frames, and undo and redo first switch to the
 * buffer that holds the record's frame.
 */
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

// Members are initialised in declaration order, so settings_ and transformer_ exist before
// brushStore_ borrows them.
BufferSet::BufferSet(int width, int height, UndoBuffer* undo, BufferObserver* observer)
    : undo_(undo), settings_(std::make_unique<DrawSettings>()),
      transformer_(std::make_unique<BrushTransformer>()),
      brushStore_(std::make_unique<BrushStore>(settings_.get(), transformer_.get())) {
    // -1 makes the draw buffer start at the first frame. Moving the unique_ptr into its slot
    // afterwards leaves the draw buffer's raw pointer valid.
    auto first = std::make_unique<Buffer>(settings_.get(), observer, width, height, 0);
    drawBuffer_ = std::make_unique<DrawBuffer>(undo, settings_.get(), observer, first.get(), -1);
    // The draw buffer has activated the first buffer and shows it already.
    buffers_[0] = std::move(first);
    count_ = 1;
}

BufferSet::~BufferSet() {
    // The active buffer is written back and let go of before the buffers go.
    drawBuffer_->detach();
}

// Every change ends here. The rebuild also drops any uncommitted drawing and overlays in the view.
void BufferSet::attach() {
    Buffer* buffer = buffers_[current_].get();
    drawBuffer_->attach(buffer, buffer->currentFrameNumber());
}

void BufferSet::checkRoom() const {
    // Called before anything changes, so a full set raises Error and stays as it was.
    if (count_ >= kMaxBuffers) throw Error("Maximum number of buffers exceeded");
}

void BufferSet::insert(int index, std::unique_ptr<Buffer> buffer) {
    // Shifts from the top down, so no slot is overwritten before it has moved. For example,
    // inserting at 1 with count_ 3 moves slot 2 to 3, then slot 1 to 2. Needs a free slot, which
    // checkRoom ensures.
    for (int i = count_; i > index; --i) buffers_[i] = std::move(buffers_[i - 1]);
    buffers_[index] = std::move(buffer);
    ++count_;
    // The spare buffer keeps naming the same picture.
    if (previous_ >= index) ++previous_;
}

void BufferSet::forgetBuffer(const Buffer& buffer) {
    // Frame numbers are read while the buffer still exists; callers destroy it afterwards.
    if (!undo_) return;
    TyList<int> numbers;
    buffer.frameNumbers(numbers);
    for (int i = 0; i < numbers.size(); ++i) undo_->forget(numbers[i]);
}

void BufferSet::goTo(int n) {
    if (n == current_) return;
    previous_ = current_;
    // An n equal to current_ changes nothing and keeps previous_. Other values are clamped; for
    // example, n 20 with 3 buffers gives 2.
    current_ = n < 0 ? 0 : (n >= count_ ? count_ - 1 : n);
    attach();
}

void BufferSet::swapPrevious() {
    if (previous_ < 0) return;
    int previous = previous_;
    previous_ = current_;
    current_ = previous;
    attach();
}

void BufferSet::newBuffer(BufferObserver* observer, int fill) {
    checkRoom();
    int index = 0;
    std::unique_ptr<Buffer> buffer;
    // With no buffer to copy, a 320 x 200 picture in colour 0 goes into slot 0.
    if (count_ > 0) {
        buffer = std::make_unique<Buffer>(settings_.get(), observer, *buffers_[current_]);
        index = current_ + 1;
    } else {
        buffer = std::make_unique<Buffer>(settings_.get(), observer, 320, 200, 0);
    }
    insert(index, std::move(buffer));
    current_ = index;
    // The fill goes into the working area the new buffer's constructor made, before attach
    // activates it, so the copied picture is overwritten.
    buffers_[index]->workingArea()->fill(fill);
    attach();
}

void BufferSet::newBufferFromBrush(BufferObserver* observer) {
    // Checked before the brush, so a full set raises Error even without a brush image.
    checkRoom();
    const Brush* brush = settings_->brush();
    if (!brush || !brush->image()) return;
    auto area = std::make_unique<DrawArea>(*brush->image());
    // A brush image without a palette takes the current buffer's palette.
    if (!area->palette()) area->set_palette(palette());
    insert(current_ + 1, std::make_unique<Buffer>(settings_.get(), observer, std::move(area)));
    current_ = current_ + 1;
    attach();
}

void BufferSet::deleteBuffer() {
    // The last buffer is never removed. Its picture is filled instead, and its undo records stay.
    if (count_ == 1) {
        buffers_[0]->workingArea()->fill(settings_->fg);
        // The view shows the filled picture at once.
        attach();
        return;
    }
    // Its records go first, while its frame numbers can still be read.
    forgetBuffer(*buffers_[current_]);
    buffers_[current_].reset();
    for (int i = current_; i < count_ - 1; ++i) buffers_[i] = std::move(buffers_[i + 1]);
    --count_;
    // The buffer before the deleted one becomes current, or the new first one when slot 0 was
    // deleted. For example, deleting slot 2 of 3 makes slot 1 current.
    if (current_ > 0) --current_;
    // Slot numbers have shifted, so no spare is kept.
    previous_ = -1;
    attach();
}

bool BufferSet::loadIntoCurrent(PictureSource& source) {
    // The picture is read into a new buffer first, so a failed read leaves the current buffer and
    // its undo records untouched.
    auto loaded = std::make_unique<Buffer>(settings_.get(), buffers_[current_]->observer(), source);
    const bool valid = loaded->valid();
    if (valid) {
        forgetBuffer(*buffers_[current_]);
        buffers_[current_].reset();
        buffers_[current_] = std::move(loaded);
    } else {
        loaded.reset();
    }
    // Runs on success and failure alike, activating the current buffer again.
    attach();
    return valid;
}

bool BufferSet::saveCurrent(PictureSink& sink) {
    return buffers_[current_]->save(sink);
}

void BufferSet::resizeCurrent(int width, int height, int scale) {
    if (width < 1 || height < 1) return;
    // The undo records hold snapshots of the old size; they go once the resize succeeded.
    buffers_[current_]->resize(width, height, scale);
    // Reached only when resize returned. If it throws, the buffer and its records stay as they
    // were.
    forgetBuffer(*buffers_[current_]);
    attach();
}

void BufferSet::setFrame(int i) {
    buffers_[current_]->setFrame(i);
    attach();
}

void BufferSet::addFrame() {
    buffers_[current_]->addFrame();
    attach();
}

void BufferSet::deleteFrame() {
    Buffer* buffer = buffers_[current_].get();
    // A single frame stays, and so does its history.
    if (buffer->frameCount() > 1) {
        // The deleted frame's number no longer exists, so its records go too.
        if (undo_) undo_->forget(buffer->currentFrameNumber());
        buffer->deleteFrame();
    }
    attach();
}

void BufferSet::switchToFrame(int frameNumber, const char* error) {
    // Already at that frame: only the view is rebuilt.
    if (buffers_[current_]->currentFrameNumber() != frameNumber) {
        int found = -1;
        // Searches the buffers in order and stops at the first whose gotoFrameNumber finds the
        // number; that call also makes the frame current in that buffer.
        for (int i = 0; i < count_ && found < 0; ++i)
            if (buffers_[i]->gotoFrameNumber(frameNumber)) found = i;
        // No buffer has the frame: raises Error with the given message, with current_ unchanged.
        if (found < 0) throw Error(error);
        current_ = found;
    }
    attach();
}

UndoRecord* BufferSet::undo() {
    if (!undo_) return nullptr;
    UndoRecord* record = undo_->undo();
    if (!record) return nullptr;
    // The record's frame is made current first, so the snapshot goes into the picture it was taken
    // from.
    switchToFrame(record->frameNumber(), "Internal UNDO error. Bugreport this.");
    drawBuffer_->applyUndo(*record);
    return record;
}

UndoRecord* BufferSet::redo() {
    if (!undo_) return nullptr;
    UndoRecord* record = undo_->redo();
    if (!record) return nullptr;
    switchToFrame(record->frameNumber(), "Internal REDO error. Bugreport this.");
    drawBuffer_->applyRedo(*record);
    return record;
}

const char* BufferSet::nameOf(int i) const {
    return i >= 0 && i < count_ ? buffers_[i]->name() : nullptr;
}

Buffer* BufferSet::buffer(int i) const {
    return i >= 0 && i < count_ ? buffers_[i].get() : nullptr;
}

int BufferSet::currentFrameIndex() const {
    return buffers_[current_]->currentFrameIndex();
}

int BufferSet::frameCount() const {
    return buffers_[current_]->frameCount();
}

int BufferSet::width() const {
    // Sizes come from the draw buffer's working area, the current frame of the active buffer.
    return drawBuffer_->workingArea()->Width();
}

int BufferSet::height() const {
    return drawBuffer_->workingArea()->Height();
}

Palette* BufferSet::palette() const {
    return buffers_[current_]->palette();
}

// When the draw buffer already shows this buffer, active and at its current frame, the view area
// just moves to the new display. This keeps uncommitted drawing and overlays that attach would
// drop; otherwise attach rebuilds.
void BufferSet::setObserver(BufferObserver* observer) {
    Buffer* buffer = buffers_[current_].get();
    buffer->setObserver(observer);
    // The view area already holds the current picture: only its display changes.
    if (drawBuffer_->buffer() == buffer && Buffer::active() == buffer &&
        drawBuffer_->frameNumber() == buffer->currentFrameNumber())
        drawBuffer_->showOn(observer);
    else
        attach();
}

// These edit the view area and commit through the draw buffer, so each is one undo step.
void BufferSet::clear() {
    drawBuffer_->clear();
}

void BufferSet::flipX() {
    drawBuffer_->flipX();
}

void BufferSet::flipY() {
    drawBuffer_->flipY();
}

void BufferSet::exchangeColours(int a, int b) {
    drawBuffer_->exchangeColours(a, b);
}

void BufferSet::replaceColour(int a, int b) {
    drawBuffer_->replaceColour(a, b);
}
