#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

// One format of the imaging kit: its reader and writer.
struct KitFormat {
    const char* name;      // "gif", "pcx", "tga", "pbm"
    const char* extension; // the usual file extension
    bool (*identify)(std::span<const uint8_t> data);
    KitStatus (*read)(std::span<const uint8_t> data, KitImage& out);
    KitStatus (*encode)(const KitImage& image, std::vector<uint8_t>& out);
    // Hands a true-colour picture's rows to a sink (trueColour set), so that it can be reduced
    // without a whole true-colour copy; null for formats without true colour.
    KitStatus (*readRows)(std::span<const uint8_t> data, KitRowSink& sink,
                          bool& trueColour) = nullptr;
};

// The kit's formats: GIF, PCX, Targa and PBM/PGM/PPM.
std::span<const KitFormat> kitFormats();
// PPM written as a colour pixmap (P6) through the colour map; it reads like "pbm".
const KitFormat& kitPixmapFormat();
// The format of that name or extension, in any case; null when there is none.
const KitFormat* findKitFormat(std::string_view name);

// Reads a picture from an open file, from its position to its end. The caller closes the file.
KitStatus kitRead(const KitFormat& format, std::FILE* file, KitImage& out);
// How kitReadMapped reduces true colour.
struct KitReduction {
    int colours = 256;
    bool dither = false;
};
// Reads a picture from an open file as a mapped picture: true colour is reduced on the way,
// in two passes over the file's rows, never held whole.
KitStatus kitReadMapped(const KitFormat& format, std::FILE* file, KitImage& out,
                        KitReduction reduction = {});
// Reads a picture from the file at path.
KitStatus kitReadPath(const KitFormat& format, const char* path, KitImage& out);
// Writes a mapped picture to the file at path; a failure leaves a file that was there intact.
KitStatus kitWrite(const KitFormat& format, const char* path, const KitImage& image);
// Reduces a true-colour picture to at most `colours` colours (Wu's quantiser).
KitStatus kitQuantize(const KitImage& in, KitImage& out, int colours = 256, bool dither = false);
// Releases what the kit allocated for a picture; its magic becomes KitImage::kFreed.
void kitFree(KitImage& image);
