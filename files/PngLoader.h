#pragma once

#include "files/PictureFile.h"

// Loads PNG pictures (libpng): palette pictures keep indices and palette, grey ones become
// indices over a grey ramp, colour ones are reduced to 256 colours; alpha is flattened onto black.
class PngLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
    // Accepts a file that starts with the eight-byte PNG signature.
    bool identify(FILE* file) override;
};
