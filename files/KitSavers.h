#pragma once

#include "files/PictureFile.h"

#include <cstdint>

struct KitImage;

// Fills image as a live 8-bit view of area's own pixels (not copied), with area's palette as
// 256 entries in colourMap (768 bytes, which must outlive image).
void describeForKit(const DrawArea& area, uint8_t* colourMap, KitImage& image);

// Savers of the imaging kit's formats. Each hands the picture to its kit
// writer as 8-bit indices with a colour map of 256 entries; a failed save
// leaves a file that was there intact. None of them writes a palette file.

// GIF87a with a global colour table of 256 entries; several frames as an animated GIF89a
// that loops forever.
class GifSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
    bool savesFrames() const override { return true; }
    bool saveFrames(const FramesToSave& frames) override;
};

// PCX version 5, run-length encoded, with the 256-colour map at the end.
class PcxSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};

// A binary greymap (P5): each pixel becomes the grey level of its colour.
class PbmSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};

// An uncompressed colour-mapped Targa (type 1, 8 bits per pixel, a 24-bit map
// of 256 entries, top-left origin), which keeps indices and palette exactly.
class TgaSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};

// A binary pixmap (P6): each pixel written as the colour of its palette entry. Not one of
// the program's save formats; tessil-convert writes ".ppm" files with it.
class PpmSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};
