#pragma once

class DrawArea;
class Palette;
class RangeSet;

// What the picture store needs from a picture file. The format layer sits above the store,
// so the store names these two small interfaces; PictureSourceFor and PictureSinkFor wrap any
// loader or saver object that has the same operations.

// Reads a picture, or only its palette.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // A new area (owned by the caller) with its palette, or null on failure.
    virtual DrawArea* loadPicture() = 0;
    // A new palette (owned by the caller), or null on failure.
    virtual Palette* loadPalette() = 0;
    // The file name; may be null.
    virtual const char* name() const = 0;
    // After a successful loadPicture: the colour ranges the file carried go into ranges
    // (nothing when it carried none).
    virtual void loadRanges(RangeSet& ranges) { (void)ranges; }
};

// Writes a picture, or only its palette.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    virtual bool savePicture(const DrawArea& area) = 0;
    virtual bool savePalette(const DrawArea& area) = 0;
    // The colour ranges that the next savePicture may write with the picture (null: none).
    virtual void setRanges(const RangeSet* ranges) { (void)ranges; }
};

template <typename Loader> class PictureSourceFor : public PictureSource {
public:
    explicit PictureSourceFor(Loader& loader) : loader_(loader) {}
    DrawArea* loadPicture() override { return loader_.loadPicture(); }
    Palette* loadPalette() override { return loader_.loadPalette(); }
    const char* name() const override { return loader_.name(); }
    void loadRanges(RangeSet& ranges) override { loader_.loadRanges(ranges); }

private:
    Loader& loader_;
};

template <typename Saver> class PictureSinkFor : public PictureSink {
public:
    explicit PictureSinkFor(Saver& saver) : saver_(saver) {}
    bool savePicture(const DrawArea& area) override { return saver_.savePicture(area); }
    bool savePalette(const DrawArea& area) override { return saver_.savePalette(area); }
    void setRanges(const RangeSet* ranges) override { saver_.setRanges(ranges); }

private:
    Saver& saver_;
};
