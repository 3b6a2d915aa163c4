#pragma once

#include "files/PictureFile.h"
#include "files/RawLoader.h"

// Saves headerless chunky pictures (palette before, behind or absent, 6 or 8
// bits per gun) and palette files of 768 bytes.
class RawSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
    bool savePalette(const DrawArea& area) override;

    int palettePosition() const { return palettePosition_; }
    int bitsPerGun() const { return bitsPerGun_; }
    // A RawPalettePosition; other values are clamped into 0..2.
    void setPalettePosition(int position);
    // 8, or 6 for any other value.
    void setBitsPerGun(int bits) { bitsPerGun_ = bits == 8 ? 8 : 6; }

private:
    int palettePosition_ = kRawPaletteBefore;
    int bitsPerGun_ = 6;
};
