#pragma once

#include "files/PictureFile.h"

// Saves a PNG of colour type 3, 8 bits per pixel, with the full palette of 256 entries: indices
// and palette are kept exactly. A failed save leaves a file that was there intact.
class PngSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};
