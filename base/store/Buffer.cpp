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
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') start = p + 1;
    int length = static_cast<int>(std::strlen(start));
    const char* dot = std::strrchr(start, '.');
    if (dot && dot != start) length = static_cast<int>(dot - start);
    if (length > size - 1) length = size - 1;
    std::memcpy(out, start, length);
    out[length] = '\0';
}

} // namespace

Buffer* Buffer::active_ = nullptr;

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer)
    : ranges_(settings ? &settings->range : nullptr), settings_(settings), observer_(observer) {}

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, int width, int height, int fill)
    : Buffer(settings, observer) {
    auto area = std::make_unique<DrawArea>(width, height); // cleared to 0
    if (fill != 0) area->fill(fill);
    if (preferences) {
        area->set_palette(&preferences->current().palette);
    } else {
        Palette palette = defaultPalette();
        area->set_palette(&palette);
    }
    _drawarea = area.release();
    add_first_frame();
    set_new_name();
    valid_ = 1;
    tell_frame_changed();
}

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, const Buffer& other)
    : Buffer(settings, observer) {
    for (int i = 0; i < RangeSet::kRanges; ++i) ranges_.range(i) = other.ranges_.range(i);
    ranges_.select(other.ranges_.current_number());
    if (other._drawarea)
        _drawarea = new DrawArea(*other._drawarea);
    else
        _drawarea = other._animframes[other._frame]->copy_out();
    add_first_frame();
    set_new_name();
    valid_ = 1;
}

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, DrawArea* da)
    : Buffer(settings, observer) {
    TY_ASSERT_TEXT(da != nullptr, "da", "buffer");
    _drawarea = da;
    add_first_frame();
    set_new_name();
    valid_ = 1;
}

Buffer::Buffer(DrawSettings* settings, BufferObserver* observer, PictureSource& source)
    : Buffer(settings, observer) {
    _drawarea = source.loadPicture();
    if (!_drawarea) return;
    add_first_frame();
    baseName(source.name(), name_, sizeof name_);
    valid_ = 1;
}

Buffer::~Buffer() {
    delete _drawarea;
    if (active_ == this) active_ = nullptr;
    // The draw settings must not keep pointing into these ranges.
    for (int i = 0; settings_ && i < RangeSet::kRanges; ++i) {
        if (settings_->range != &ranges_.range(i)) continue;
        if (active_)
            active_->ranges_.attach();
        else
            settings_->range = nullptr;
    }
    for (int i = 0; i < _animframes.size(); ++i) delete _animframes[i];
}

void Buffer::add_first_frame() {
    // The list node is made first so that a failing allocation leaks nothing. The picture
    // stays in the working area alone until it is first written back.
    _animframes.append(nullptr);
    _animframes.head() = new AnimFrame();
    _frame = 0;
}

void Buffer::set_new_name() {
    std::snprintf(name_, sizeof name_, "NONAME-%d", nextNonameNumber++);
}

void Buffer::check_frame() const {
    TY_ASSERT_TEXT(_frame >= 0, "_frame >=0", "buffer");
    TY_ASSERT_TEXT(_frame < _animframes.size(), "_frame<_animframes.size()", "buffer");
}

void Buffer::share_palette() {
    const Palette* palette = _drawarea->palette();
    TyIterator<AnimFrame*> it(_animframes);
    for (; it; ++it)
        if (*it != _animframes[_frame]) (*it)->set_palette(palette);
}

void Buffer::write_back() {
    share_palette();
    _animframes[_frame]->adopt(_drawarea);
    _drawarea = nullptr;
}

void Buffer::tell_frame_changed() {
    if (observer_) observer_->frame_changed(current_frame_number());
}

void Buffer::activate() {
    check_frame();
    // The active buffer's working area is its latest picture already, and so is the one a
    // buffer that was never active still holds from its constructor.
    if (active_ != this) {
        if (active_) active_->deactivate();
        if (!_drawarea) _drawarea = _animframes[_frame]->copy_out();
    }
    ranges_.attach();
    if (observer_) observer_->buffer_activated();
    active_ = this;
}

void Buffer::deactivate() {
    check_frame();
    if (_drawarea) write_back();
    if (active_ == this) active_ = nullptr;
}

void Buffer::set_frame(int i) {
    if (i == _frame) return;
    AnimFrame* next = _animframes[i];
    if (_drawarea) share_palette();
    DrawArea* fresh = next->copy_out();
    if (_drawarea) write_back();
    _frame = i;
    _drawarea = fresh;
    tell_frame_changed();
}

int Buffer::goto_frame_number(int n) {
    for (int i = 0; i < _animframes.size(); ++i) {
        if (_animframes[i]->number() != n) continue;
        if (_drawarea)
            set_frame(i);
        else
            _frame = i;
        return 1;
    }
    return 0;
}

int Buffer::current_frame_number() const {
    return _animframes[_frame]->number();
}

void Buffer::add_frame() {
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "buffer");
    check_frame();
    auto frame = std::make_unique<AnimFrame>(_drawarea);
    {
        TyIterator<AnimFrame*> it(_animframes);
        for (int i = 0; i < _frame; ++i) ++it;
        it.insert_after_current(frame.get());
    }
    frame.release();
    // The current frame keeps the working area; both frames now hold the same picture.
    share_palette();
    _animframes[_frame]->store(_drawarea);
    tell_frame_changed();
}

void Buffer::delete_frame() {
    if (_animframes.size() < 2) return;
    check_frame();
    // The deleted frame may hold the latest palette; the others keep it.
    if (_drawarea) share_palette();
    // The frame before the deleted one becomes current, or the next one for the first.
    DrawArea* fresh = _animframes[_frame > 0 ? _frame - 1 : 1]->copy_out();
    {
        TyIterator<AnimFrame*> it(_animframes);
        for (int i = 0; i < _frame; ++i) ++it;
        delete *it;
        it.remove_current();
    }
    delete _drawarea;
    _drawarea = fresh;
    if (_frame > 0) --_frame;
    tell_frame_changed();
}

void Buffer::resize(int width, int height, int scale) {
    TY_ASSERT_TEXT(_drawarea != nullptr, "_drawarea", "buffer");
    if (width < 1 || height < 1) return;
    // Every frame is resized the same way. All new areas are made before any is used, so
    // running out of memory leaves the buffer as it was, never half resized.
    auto resized = [&](const DrawArea& old) {
        auto area = std::make_unique<DrawArea>(width, height);
        if (scale)
            area->scaled_copy(old, 0, 0, old.Width(), old.Height(), 0, 0, width, height);
        else
            area->copy_region(old, 0, 0, old.Width(), old.Height(), 0, 0);
        area->set_palette(_drawarea->palette());
        return area;
    };
    std::vector<std::unique_ptr<DrawArea>> frames;
    frames.reserve(static_cast<size_t>(_animframes.size()));
    for (int i = 0; i < _animframes.size(); ++i)
        frames.push_back(resized(i == _frame ? *_drawarea : *_animframes[i]->area()));
    auto working = std::make_unique<DrawArea>(*frames[static_cast<size_t>(_frame)]);
    for (int i = 0; i < _animframes.size(); ++i)
        _animframes[i]->adopt(frames[static_cast<size_t>(i)].release());
    delete _drawarea;
    _drawarea = working.release();
}

void Buffer::frame_numbers(TyList<int>& list) const {
    for (int i = 0; i < _animframes.size(); ++i) list.append(_animframes[i]->number());
}

int Buffer::load_palette(PictureSource& source) {
    std::unique_ptr<Palette> loaded(source.loadPalette());
    if (!loaded) return 0;
    if (_drawarea) _drawarea->set_palette(loaded.get());
    return 1;
}

bool Buffer::save(PictureSink& sink) const {
    return _drawarea && sink.savePicture(*_drawarea);
}

bool Buffer::save_palette(PictureSink& sink) const {
    return _drawarea && sink.savePalette(*_drawarea);
}

Palette* Buffer::palette() const {
    return _drawarea ? _drawarea->palette() : nullptr;
}
