#pragma once

#include "files/PictureFile.h"

#include <string>

struct KitFormat;

// Loaders of the imaging kit's formats. Each reads its files through its kit
// reader; a true-colour picture is reduced to 256 colours by the kit's
// quantiser. The palette takes the file's colour map, black beyond it.

// Whether the loaders reduce true colour with error diffusion (Floyd-Steinberg); off unless
// set. The setting holds for the whole process.
void setTrueColourDithering(bool on);

// loadPicture reads the first image; loadFrames every image of an animated GIF.
class GifLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
    bool loadFrames(PictureFrames& out) override;
    // Accepts a file whose first four bytes can be read and begin "GIF".
    bool identify(FILE* file) override;
};

class PcxLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
    // Accepts a file whose first byte is 10.
    bool identify(FILE* file) override;
};

// PBM, PGM and PPM in their binary forms (P4, P5, P6).
class PbmLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
    // Accepts a file that starts with "P" and a decimal digit.
    bool identify(FILE* file) override;
};

// Targa files have no signature: a TgaLoader never recognises one.
class TgaLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
};

// Reads the file at path through a kit-style reader: a true-colour picture is reduced to 256
// colours, the palette takes the colour map (black beyond it). Anything raised and any failure
// reported end in none, with the reason in why.
std::unique_ptr<DrawArea> loadKitPicture(const char* path, const KitFormat* format, std::string& why);
