#pragma once

#include "files/PictureFile.h"

// Where a raw file keeps its 768 palette bytes.
enum RawPalettePosition { kRawNoPalette = 0, kRawPaletteBefore = 1, kRawPaletteBehind = 2 };

// Loads headerless chunky pictures of a set size, with the palette before the
// pixels, behind them or absent, at 6 or 8 bits per gun. Its palette load
// reads a palette file: the first 768 bytes of any file.
class RawLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
    std::unique_ptr<Palette> loadPalette() override;

    // The same from an open stream positioned at the start of the data.
    std::unique_ptr<DrawArea> loadPicture(FILE* file);
    std::unique_ptr<Palette> loadPalette(FILE* file);

    int width() const { return width_; }
    int height() const { return height_; }
    int palettePosition() const { return palettePosition_; }
    int bitsPerGun() const { return bitsPerGun_; }
    void setWidth(int width) { width_ = width; }
    void setHeight(int height) { height_ = height; }
    // A RawPalettePosition; other values are clamped into 0..2.
    void setPalettePosition(int position);
    // 8, or 6 for any other value.
    void setBitsPerGun(int bits) { bitsPerGun_ = bits == 8 ? 8 : 6; }

private:
    // Opens the named file, reads it with read and closes it; null with the reason on failure.
    template <class T>
    std::unique_ptr<T> readNamedFile(std::unique_ptr<T> (RawLoader::*read)(FILE*));

    int width_ = 320;
    int height_ = 200;
    int palettePosition_ = kRawPaletteBefore;
    int bitsPerGun_ = 6;
};
