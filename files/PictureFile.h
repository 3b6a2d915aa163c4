#pragma once

#include "base/store/PictureSource.h"

#include <cstdio>
#include <string>

class DrawArea;
class Palette;
class RangeSet;

// A picture file: carries the name of the file that its operations read or write.
class PictureFile {
public:
    PictureFile() = default;
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;
    virtual ~PictureFile() = default;

    // Stores a copy of name (none when null).
    virtual void setName(const char* name);
    // The name given last, or null before the first setName.
    virtual const char* name() const;

    // Why the last load or save failed, as one short line ("truncated LZW data",
    // "cannot write: No space left on device"); empty when it succeeded or gave no reason.
    const std::string& failure() const { return failure_; }

protected:
    void setFailure(std::string reason) { failure_ = std::move(reason); }
    void clearFailure() { failure_.clear(); }
    // Clears the failure and opens the named file for reading; null, with the reason as the
    // failure (none without a name), when it cannot.
    FILE* openNamedFile();

private:
    std::string failure_;
    std::string name_;
    bool hasName_ = false;
};

// Sets the loaders' pixel limit from the preferences, when the program has them.
void usePreferredPixelLimit();

// Writes a picture, or only its palette, to the file of its name.
// Failures are reported by the result; no exception leaves a saver.
class PictureSaver : public PictureFile {
public:
    // Writes area's pixels and palette; true when the file was written.
    virtual bool savePicture(const DrawArea& area) = 0;
    // Writes only area's palette; false for formats without a palette file.
    virtual bool savePalette(const DrawArea& area);
    // Whether the format keeps animation frames (then saveFrames writes them all).
    virtual bool savesFrames() const { return false; }
    virtual bool saveFrames(const FramesToSave& frames);
    // Colour ranges to write with the next pictures, for formats that carry them (null:
    // none). The saver only looks at them; they must outlive the saves.
    void setRanges(const RangeSet* ranges) { ranges_ = ranges; }

protected:
    const RangeSet* ranges() const { return ranges_; }

private:
    const RangeSet* ranges_ = nullptr;
};

// Reads a picture, or only its palette, from the file of its name.
// Failures are reported by the result; no exception leaves a loader.
class PictureLoader : public PictureFile {
public:
    // A new area with a palette of 256 entries; null on failure.
    virtual std::unique_ptr<DrawArea> loadPicture() = 0;
    // A new palette of 256 entries; null on failure. This one
    // loads the whole picture and keeps its palette.
    virtual std::unique_ptr<Palette> loadPalette();
    // Every frame of an animated file; this one gives loadPicture's picture as the only frame.
    virtual bool loadFrames(PictureFrames& out);
    // Whether file, open and positioned at its start, is in this loader's format.
    // Reads from file and leaves the position where it stopped.
    virtual bool identify(FILE* file);
    // The colour ranges of the picture loaded last into ranges, for formats that carry
    // them; nothing for the others or when the file had none.
    virtual void loadRanges(RangeSet& ranges) const { (void)ranges; }
};
