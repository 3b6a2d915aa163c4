#pragma once

#include "base/DrawArea.h"
#include "palette/Palette.h"

#include <memory>
#include <vector>

class RangeSet;

// The frames of an animated picture file, all of one size; the first carries the palette.
struct PictureFrames {
    static constexpr int kDefaultFrameRate = 10;

    std::vector<std::unique_ptr<DrawArea>> frames;
    int frameRate = kDefaultFrameRate; // frames per second, 1 to 60
};

// What an animation saver is given: every frame in order (same size), the palette they share.
struct FramesToSave {
    std::vector<const DrawArea*> frames;
    const Palette* palette = nullptr;
    int frameRate = PictureFrames::kDefaultFrameRate;
};

// What the picture store needs from a picture file. The format layer sits above the store,
// so the store names these two small interfaces; PictureSourceFor and PictureSinkFor wrap any
// loader or saver object that has the same operations.

// Reads a picture, or only its palette.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // A new area with its palette, or null on failure.
    virtual std::unique_ptr<DrawArea> loadPicture() = 0;
    // A new palette, or null on failure.
    virtual std::unique_ptr<Palette> loadPalette() = 0;
    // The file name; may be null.
    virtual const char* name() const = 0;
    // After a successful loadPicture: the colour ranges the file carried go into ranges
    // (nothing when it carried none).
    virtual void loadRanges(RangeSet& ranges) { (void)ranges; }
    // Every frame of the file; a format without frames gives its one picture.
    virtual bool loadFrames(PictureFrames& out);
};

// Writes a picture, or only its palette.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    virtual bool savePicture(const DrawArea& area) = 0;
    virtual bool savePalette(const DrawArea& area) = 0;
    // The colour ranges that the next savePicture may write with the picture (null: none).
    virtual void setRanges(const RangeSet* ranges) { (void)ranges; }
    // Whether the format keeps frames; when not, only the current frame is saved.
    virtual bool savesFrames() const { return false; }
    virtual bool saveFrames(const FramesToSave&) { return false; }
};

template <typename Loader> class PictureSourceFor : public PictureSource {
public:
    explicit PictureSourceFor(Loader& loader) : loader_(loader) {}
    std::unique_ptr<DrawArea> loadPicture() override { return loader_.loadPicture(); }
    std::unique_ptr<Palette> loadPalette() override { return loader_.loadPalette(); }
    const char* name() const override { return loader_.name(); }
    void loadRanges(RangeSet& ranges) override { loader_.loadRanges(ranges); }
    bool loadFrames(PictureFrames& out) override {
        if constexpr (requires { loader_.loadFrames(out); })
            return loader_.loadFrames(out);
        else
            return PictureSource::loadFrames(out);
    }

private:
    Loader& loader_;
};

template <typename Saver> class PictureSinkFor : public PictureSink {
public:
    explicit PictureSinkFor(Saver& saver) : saver_(saver) {}
    bool savePicture(const DrawArea& area) override { return saver_.savePicture(area); }
    bool savePalette(const DrawArea& area) override { return saver_.savePalette(area); }
    void setRanges(const RangeSet* ranges) override { saver_.setRanges(ranges); }
    bool savesFrames() const override {
        if constexpr (requires { saver_.savesFrames(); })
            return saver_.savesFrames();
        else
            return false;
    }
    bool saveFrames(const FramesToSave& frames) override {
        if constexpr (requires { saver_.saveFrames(frames); })
            return saver_.saveFrames(frames);
        else
            return false;
    }

private:
    Saver& saver_;
};
