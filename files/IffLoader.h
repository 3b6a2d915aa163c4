#pragma once

#include "files/PictureFile.h"

// Loads IFF-ILBM (and chunky "PBM ") pictures.
class IffLoader : public PictureLoader {
public:
    DrawArea* loadPicture() override;
    // Accepts a file that starts with "FORM".
    bool identify(FILE* file) override;
};
