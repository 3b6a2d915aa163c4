#pragma once

#include "files/PictureFile.h"

// Savers of the imaging kit's formats. The pictures are written through the
// kit's writers, which are not built in yet, so saving fails for now. None of
// them writes a palette file.

class GifSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};

class PcxSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};

class PbmSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};

class TgaSaver : public PictureSaver {
public:
    bool savePicture(const DrawArea& area) override;
};
