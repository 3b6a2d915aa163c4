#pragma once

#include "files/PictureFile.h"

// Saves pictures as uncompressed 8-plane IFF-ILBM with a 256-entry colour map.
// There is no palette-only form.
class IffSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};
