/*
 * Holds a picture as a list of animation frames plus one working area, the current frame's live
 * copy that drawing edits. Deactivating moves the working area into the current frame by adoption,
 * and activating copies it back out, so one buffer at a time, the one in active_, is the drawing
 * target. Before a frame change the working area's palette is given to the other frames, so all
 * frames keep one palette. Ranges are attached to the draw settings on activation, and the
 * observer hears the current frame number after frame changes.
 */
#include "base/store/Buffer.h"

#include "base/Assert.h"
#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/draw/DrawSettings.h"
#include "base/store/AnimFrame.h"
#include "base/store/BufferObserver.h"
#include "base/store/PictureSource.h"
#include "palette/DefaultPalette.h"
#include "palette/Palette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// New pictures are called NONAME-1, NONAME-2, ... in the order they are made.
int nextNonameNumber = 1;

// The file name without directory and extension.
void baseName(const char* path, char* out, int size) {
    out[0] = '\0';
    if (!path) return;
    const char* start = path;
    // Slash, backslash and colon all count as separators, so both "C:\pics\a.iff" and "x/a.iff"
    // start at "a.iff".
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') start = p + 1;
    int length = static_cast<int>(std::strlen(start));
    // Example: "pic.lbm" gives "pic", but ".cfg" keeps its dot because a dot at the very start is
    // not taken as an extension; longer names are cut to size - 1 characters.
    const char* dot = std::strrchr(start, '.');
    if (dot && dot != start) length = static_cast<int>(dot - start);
    if (length > size - 1) length = size - 1;
    std::memcpy(out, start, length);
    out[length] = '\0';
}

} // namespace

// The buffer last activated and not since deactivated or destroyed; null when there is none.
Buffer* Buffer::active_ = nullptr;

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer)
    : ranges_(settings ? &settings->range : nullptr), settings_(settings), observer_(observer) {}

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, int width, int height, int fill)
    : Buffer(settings, observer) {
    auto area = std::make_unique<DrawArea>(width, height); // cleared to 0
    if (fill != 0) area->fill(fill);
    // The area stores its own palette copy, so the local default palette may go out of scope
    // afterwards.
    if (preferences) {
        area->set_palette(&preferences->current().palette);
    } else {
        Palette palette = defaultPalette();
        area->set_palette(&palette);
    }
    _drawarea = std::move(area);
    // The new picture lives only in the working area; the first frame stays empty until a
    // write-back.
    addFirstFrame();
    setNewName();
    valid_ = 1;
    tellFrameChanged();
}

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, const Buffer& other)
    : Buffer(settings, observer) {
    // Only the other buffer's ranges, selected range, frame rate and current picture are copied;
    // the copy has a single frame and a new name.
    for (int i = 0; i < RangeSet::kRanges; ++i) ranges_.range(i) = other.ranges_.range(i);
    ranges_.select(other.ranges_.currentNumber());
    frameRate_ = other.frameRate_;
    // A buffer that has given up its working area supplies its current frame's stored copy
    // instead.
    if (other._drawarea)
        _drawarea = std::make_unique<DrawArea>(*other._drawarea);
    else
        _drawarea = other._animframes[other._frame]->copyOut();
    addFirstFrame();
    setNewName();
    valid_ = 1;
}

// Takes da itself as the working area, with its own palette, behind one empty frame.
Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, std::unique_ptr<DrawArea> da)
    : Buffer(settings, observer) {
    TY_ASSERT_TEXT(da != nullptr, "da", "buffer");
    _drawarea = std::move(da);
    addFirstFrame();
    setNewName();
    valid_ = 1;
}

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, PictureSource& source)
    : Buffer(settings, observer) {
    PictureFrames loaded;
    // Any failure returns early without setting valid_, so the caller must check validity before
    // using the buffer.
    if (!source.loadFrames(loaded) || loaded.frames.empty() || !loaded.frames[0]) return;
    const DrawArea& first = *loaded.frames[0];
    // Every frame shares the first one's palette; frames of another size cannot belong.
    for (size_t i = 1; i < loaded.frames.size(); ++i) {
        DrawArea* frame = loaded.frames[i].get();
        // One missing frame, or a 320 x 200 frame after a 320 x 256 first one, rejects the whole
        // load.
        if (!frame || frame->Width() != first.Width() || frame->Height() != first.Height())
            return;
        frame->set_palette(first.palette());
    }
    // The first frame is the working area; the others follow it in order.
    _drawarea = std::move(loaded.frames[0]);
    addFirstFrame();
    for (size_t i = 1; i < loaded.frames.size(); ++i) {
        auto frame = std::make_unique<AnimFrame>();
        frame->adopt(std::move(loaded.frames[i]));
        _animframes.append(std::move(frame));
    }
    source.loadRanges(ranges_);
    // The source's rate is clamped to 1..60 by setFrameRate.
    setFrameRate(loaded.frameRate);
    // Loaded buffers are named after the source file, not NONAME-n.
    baseName(source.name(), name_, sizeof name_);
    valid_ = 1;
}

Buffer::~Buffer() {
    if (active_ == this) active_ = nullptr;
    // The draw settings must not keep pointing into these ranges.
    for (int i = 0; settings_ && i < RangeSet::kRanges; ++i) {
        // All kRanges ranges are checked, since the settings may point at any of them, not only
        // the selected one.
        if (settings_->range != &ranges_.range(i)) continue;
        if (active_)
            active_->ranges_.attach();
        else
            settings_->range = nullptr;
    }
}

void Buffer::addFirstFrame() {
    // The picture stays in the working area alone until it is first written back.
    _animframes.append(std::make_unique<AnimFrame>());
    _frame = 0;
}

// The counter is shared by all buffers, so names never repeat within a run.
void Buffer::setNewName() {
    std::snprintf(name_, sizeof name_, "NONAME-%d", nextNonameNumber++);
}

void Buffer::checkFrame() const {
    TY_ASSERT_TEXT(_frame >= 0, "_frame >=0", "buffer");
    TY_ASSERT_TEXT(_frame < _animframes.size(), "_frame<_animframes.size()", "buffer");
}

// Gives every other frame the working area's palette. The current frame is skipped because each
// caller then replaces its picture with the working area or deletes it.
void Buffer::sharePalette() {
    const Palette* palette = _drawarea->palette();
    const AnimFrame* current = _animframes[_frame].get();
    TyIterator<std::unique_ptr<AnimFrame>> it(_animframes);
    for (; it; ++it)
        if ((*it).get() != current) (*it)->set_palette(palette);
}

// Moves the working area into the current frame without copying, leaving _drawarea null; the
// palette goes out first because afterwards there is no working area to take it from.
void Buffer::writeBack() {
    sharePalette();
    _animframes[_frame]->adopt(std::move(_drawarea));
}

void Buffer::tellFrameChanged() {
    if (observer_) observer_->frameChanged(currentFrameNumber());
}

void Buffer::activate() {
    checkFrame();
    // The active buffer's working area is its latest picture already, and so is the one a
    // buffer that was never active still holds from its constructor.
    if (active_ != this) {
        if (active_) active_->deactivate();
        if (!_drawarea) _drawarea = _animframes[_frame]->copyOut();
    }
    // Ranges are attached and the observer told on every call, even when this buffer was already
    // active.
    ranges_.attach();
    if (observer_) observer_->bufferActivated();
    active_ = this;
}

void Buffer::deactivate() {
    checkFrame();
    if (_drawarea) writeBack();
    if (active_ == this) active_ = nullptr;
}

// The new frame is copied out before the old working area is written back, so a failed copy leaves
// the old frame current. The palette is shared first so the copied-out frame already carries the
// working palette.
void Buffer::setFrame(int i) {
    if (i == _frame) return;
    if (_drawarea) sharePalette();
    std::unique_ptr<DrawArea> fresh = _animframes[i]->copyOut();
    if (_drawarea) writeBack();
    _frame = i;
    _drawarea = std::move(fresh);
    tellFrameChanged();
}

// Looks a frame up by its run-wide number. Without a working area only the index moves, since
// activate copies that frame out later. Answers 1 when found, else 0.
int Buffer::gotoFrameNumber(int n) {
    for (int i = 0; i < _animframes.size(); ++i) {
        if (_animframes[i]->number() != n) continue;
        if (_drawarea)
            setFrame(i);
        else
            _frame = i;
        return 1;
    }
    return 0;
}

int Buffer::currentFrameNumber() const {
    return _animframes[_frame]->number();
}

void Buffer::addFrame() {
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "buffer");
    checkFrame();
    // The copy is inserted right after the current frame, which stays current: with frames A B C
    // and _frame 1, it goes between B and C.
    auto frame = std::make_unique<AnimFrame>(_drawarea.get());
    {
        TyIterator<std::unique_ptr<AnimFrame>> it(_animframes);
        for (int i = 0; i < _frame; ++i) ++it;
        it.insert_after_current(std::move(frame));
    }
    // The current frame keeps the working area; both frames now hold the same picture.
    sharePalette();
    _animframes[_frame]->store(_drawarea.get());
    tellFrameChanged();
}

// The copy is made before the removal, so a failed copy leaves every frame in place; the old
// working area is dropped, not written back.
void Buffer::deleteFrame() {
    if (_animframes.size() < 2) return;
    checkFrame();
    // The deleted frame may hold the latest palette; the others keep it.
    if (_drawarea) sharePalette();
    // The frame before the deleted one becomes current, or the next one for the first.
    std::unique_ptr<DrawArea> fresh = _animframes[_frame > 0 ? _frame - 1 : 1]->copyOut();
    {
        TyIterator<std::unique_ptr<AnimFrame>> it(_animframes);
        for (int i = 0; i < _frame; ++i) ++it;
        it.remove_current();
    }
    _drawarea = std::move(fresh);
    if (_frame > 0) --_frame;
    tellFrameChanged();
}

void Buffer::resize(int width, int height, int scale) {
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "buffer");
    if (width < 1 || height < 1) return;
    // Every frame is resized the same way. All new areas are made before any is used, so
    // running out of memory leaves the buffer as it was, never half resized.
    auto resized = [&](const DrawArea& old) {
        auto area = std::make_unique<DrawArea>(width, height);
        // A nonzero scale stretches each picture to the new size; zero copies it unscaled into the
        // top-left corner, cropping or leaving new space at 0.
        if (scale)
            area->scaledCopy(old, 0, 0, old.Width(), old.Height(), 0, 0, width, height);
        else
            area->copyRegion(old, 0, 0, old.Width(), old.Height(), 0, 0);
        area->set_palette(_drawarea->palette());
        return area;
    };
    std::vector<std::unique_ptr<DrawArea>> frames;
    frames.reserve(static_cast<size_t>(_animframes.size()));
    for (int i = 0; i < _animframes.size(); ++i)
        frames.push_back(resized(i == _frame ? *_drawarea : *_animframes[i]->area()));
    // The working area is a separate copy, made before any adopt so that its failure still changes
    // nothing.
    auto working = std::make_unique<DrawArea>(*frames[static_cast<size_t>(_frame)]);
    for (int i = 0; i < _animframes.size(); ++i)
        _animframes[i]->adopt(std::move(frames[static_cast<size_t>(i)]));
    _drawarea = std::move(working);
}

// Appends to list, in frame order, after anything it already holds.
void Buffer::frameNumbers(TyList<int>& list) const {
    for (int i = 0; i < _animframes.size(); ++i) list.append(_animframes[i]->number());
}

// Only the working area takes the palette; the other frames get it at the next palette share.
// Answers 0 when the source yields none.
int Buffer::loadPalette(PictureSource& source) {
    std::unique_ptr<Palette> loaded(source.loadPalette());
    if (!loaded) return 0;
    if (_drawarea) _drawarea->set_palette(loaded.get());
    return 1;
}

bool Buffer::save(PictureSink& sink) const {
    if (!_drawarea) return false;
    // A single frame, or a sink that does not take frames, saves only the working area, with the
    // ranges lent for that one call; otherwise every frame goes out with the working palette and
    // frame rate.
    if (frameCount() < 2 || !sink.savesFrames()) {
        sink.setRanges(&ranges_);
        const bool saved = sink.savePicture(*_drawarea);
        sink.setRanges(nullptr);
        return saved;
    }
    FramesToSave frames;
    for (int i = 0; i < frameCount(); ++i) {
        const DrawArea* picture = framePicture(i);
        // One frame without a picture fails the whole save.
        if (!picture) return false;
        frames.frames.push_back(picture);
    }
    frames.palette = _drawarea->palette();
    frames.frameRate = frameRate_;
    return sink.saveFrames(frames);
}

// The current frame's latest picture is the working area while there is one.
const DrawArea* Buffer::framePicture(int i) const {
    if (i == _frame && _drawarea) return _drawarea.get();
    return _animframes[i]->area();
}

// Example: 0 becomes 1 and 100 becomes 60.
void Buffer::setFrameRate(int fps) {
    frameRate_ = std::clamp(fps, 1, 60);
}

bool Buffer::savePalette(PictureSink& sink) const {
    return _drawarea && sink.savePalette(*_drawarea);
}

// Null for a buffer without a working area.
Palette* Buffer::palette() const {
    return _drawarea ? _drawarea->palette() : nullptr;
}
