#pragma once

#include "base/TyList.h"
#include "palette/RangeSet.h"

#include <memory>

class AnimFrame;
class BufferObserver;
class DrawArea;
class Palette;
class PictureSink;
class PictureSource;
struct DrawSettings;

// One picture the user works on: a name, a palette, 16 colour ranges and one or more
// animation frames. At most one buffer is active; only the active buffer draws into its
// working area, a private copy of the current frame that is written back (handed over, not
// copied) when the buffer is deactivated or another frame is selected. A new buffer keeps the
// working area its constructor made until it is first activated, and its first frame holds
// nothing until that working area is first written back.
//
// The palette is the buffer's: it lives in the working area and every frame keeps a copy,
// brought up to date whenever the working area is written back, so every frame shows it.
//
// The draw settings given to the constructors must outlive the buffer.
class Buffer {
public:
    static constexpr int kNameLength = 127;

    // A new picture of width x height filled with fill, in the preferences' default palette.
    Buffer(DrawSettings* settings, BufferObserver* observer, int width, int height, int fill);
    // A copy of other's current picture, palette and colour ranges, under a new name.
    Buffer(DrawSettings* settings, BufferObserver* observer, const Buffer& other);
    // A picture made of da.
    Buffer(DrawSettings* settings, BufferObserver* observer, std::unique_ptr<DrawArea> da);
    // A picture read from source; not valid when it reads none.
    Buffer(DrawSettings* settings, BufferObserver* observer, PictureSource& source);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // The buffer whose working area is in use, or null.
    static Buffer* active() { return active_; }

    void activate();
    void deactivate();

    // Makes frame i (0 .. frameCount() - 1) current.
    void setFrame(int i);
    // Makes the frame numbered n current; 1 when the buffer has it, else 0.
    int gotoFrameNumber(int n);
    int currentFrameNumber() const;
    int currentFrameIndex() const { return _frame; }
    int frameCount() const { return _animframes.size(); }
    // Adds a copy of the working area as a new frame right after the current one.
    void addFrame();
    // Removes the current frame; nothing when it is the only one.
    void deleteFrame();
    // Every frame and the working area become width x height: the picture scaled (nearest
    // neighbour) or copied to the top-left corner (cropped, or padded with colour 0). The
    // current frame stays current; all or nothing.
    void resize(int width, int height, int scale);
    // Appends the number of every frame to list.
    void frameNumbers(TyList<int>& list) const;

    // The palette that source reads replaces the buffer's; 0 when it reads none.
    int loadPalette(PictureSource& source);
    // Saves every frame when the sink keeps frames and there is more than one, else the
    // current frame.
    bool save(PictureSink& sink) const;
    bool savePalette(PictureSink& sink) const;

    const char* name() const { return name_; }
    RangeSet& ranges() { return ranges_; }
    // The working area's palette; null without a working area.
    Palette* palette() const;
    DrawArea* workingArea() const { return _drawarea.get(); }
    DrawSettings* settings() const { return settings_; }
    BufferObserver* observer() const { return observer_; }
    void setObserver(BufferObserver* observer) { observer_ = observer; }
    int valid() const { return valid_; }
    const AnimFrame* frame(int i) const { return _animframes[i].get(); }
    // The picture of frame i as it stands: the working area for the current frame.
    const DrawArea* framePicture(int i) const;

    // The playback rate, frames per second (1 to 60); saved with the animation.
    int frameRate() const { return frameRate_; }
    void setFrameRate(int fps);

private:
    // Shared start of every constructor.
    Buffer(DrawSettings* settings, BufferObserver* observer);
    void setNewName();
    void addFirstFrame();
    void checkFrame() const;
    // Gives the other frames the working area's palette.
    void sharePalette();
    // The current frame takes the working area (palette shared first); none is left.
    void writeBack();
    void tellFrameChanged();

    static Buffer* active_;

    RangeSet ranges_;
    DrawSettings* settings_;
    int valid_ = 0;
    BufferObserver* observer_;
    std::unique_ptr<DrawArea> _drawarea;
    char name_[kNameLength + 1] = {};
    int _frame = 0;
    TyList<std::unique_ptr<AnimFrame>> _animframes;
    int frameRate_ = 10;
};
