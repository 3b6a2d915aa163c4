#pragma once

#include "files/PictureFile.h"

// Loaders of the imaging kit's formats. Each recognises its own files; the
// pictures are read through the kit's readers, which are not built in yet, so
// loading fails for now.

class GifLoader : public PictureLoader {
public:
    DrawArea* loadPicture() override;
    // Accepts a file whose first four bytes can be read and begin "GIF".
    bool identify(FILE* file) override;
};

class PcxLoader : public PictureLoader {
public:
    DrawArea* loadPicture() override;
    // Accepts a file whose first byte is 10.
    bool identify(FILE* file) override;
};

class PbmLoader : public PictureLoader {
public:
    DrawArea* loadPicture() override;
    // Accepts a file that starts with "P" and a decimal digit.
    bool identify(FILE* file) override;
};

// Targa files have no signature: a TgaLoader never recognises one.
class TgaLoader : public PictureLoader {
public:
    DrawArea* loadPicture() override;
};
