/*
 * Loads pictures through the imaging kit's readers into DrawArea objects. loadKitPicture opens the
 * file and reads it with kitReadMapped, which reduces true colour, with dithering per the
 * process-wide setting. It then checks that the result is 1 to 8 bits deep, turns it into an area
 * with areaOf and frees the kit image. The per-format loaders only choose the kit format by name
 * and record the failure text.
 */
#include "files/KitLoaders.h"

#include "base/DrawArea.h"
#include "files/ColorBytes.h"
#include "files/FileAccess.h"
#include "files/kit/KitFormats.h"
#include "palette/Palette.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace {

// It is read once at the start of each load with relaxed ordering, so a change affects only loads
// that read it afterwards.
std::atomic<bool> ditherSetting{false};

// A new area holding the mapped kit picture, with a palette of 256 entries
// from its colour map (black beyond it).
std::unique_ptr<DrawArea> areaOf(KitImage& image) {
    std::unique_ptr<DrawArea> area;
    Palette palette(256);
    // A null colour map counts as no colours, and more than 256 are cut to 256; entries past count
    // keep what Palette(256) gave them.
    const int count = std::clamp(image.colourMap ? image.colours : 0, 0, 256);
    for (int i = 0; i < count; i++) {
        const uint8_t* rgb = image.colourMap + 3 * i;
        palette.setColor(i, Color(componentFromByte(rgb[0]), componentFromByte(rgb[1]),
                                  componentFromByte(rgb[2])));
    }
    // These are saved before takePixels, so the first branch never reads image after it has handed
    // over its pixels.
    const int width = image.width, height = image.height;
    if (std::unique_ptr<uint8_t[]> pixels = image.takePixels()) {
        // The kit's memory becomes the area's: no copy of the picture.
        area = std::make_unique<DrawArea>(std::move(pixels), width, height);
    } else if (image.rowStride() == image.width) {
        area = std::make_unique<DrawArea>(image.pixels, image.width, image.height);
    } else {
        // The kit's rows are rowStride() apart and the area's rows are area->stride() apart, so
        // each row of width bytes is copied on its own.
        area = std::make_unique<DrawArea>(image.width, image.height);
        for (int y = 0; y < image.height; y++)
            std::memcpy(area->pixels() + size_t(y) * area->stride(), image.row(y),
                        size_t(image.width));
    }
    area->set_palette(&palette);
    return area;
}

} // namespace

std::unique_ptr<DrawArea> loadKitPicture(const char* path, const KitFormat* format, std::string& why) {
    // The limit is set before reading, so the kit checks this picture against the current
    // preference.
    usePreferredPixelLimit();
    if (!path || !format) {
        why = "no file name";
        return nullptr;
    }
    FILE* file = openForReading(path, why);
    if (!file) return nullptr;

    KitImage image;
    KitStatus status = KitStatus::failure("not read");
    try {
        KitReduction reduction;
        reduction.dither = ditherSetting.load(std::memory_order_relaxed);
        status = kitReadMapped(*format, file, image, reduction);
    } catch (...) {
        std::fclose(file);
        why = "out of memory";
        return nullptr;
    }
    // A close error turns a successful read into a failure, but it never replaces a reason the
    // reader already gave.
    if (std::fclose(file) != 0 && status) status = KitStatus::failure("read error");
    if (!status) {
        why = status.reason();
        return nullptr;
    }

    // Only 1- to 8-bit results fit the area's one byte per pixel with a 256-entry palette.
    if (image.depth < 1 || image.depth > 8 || !image.pixels) {
        why = "unsupported picture depth";
        return nullptr;
    }

    // kitFree runs on both paths, after areaOf has taken or copied what it needs from image.
    try {
        std::unique_ptr<DrawArea> area = areaOf(image);
        kitFree(image);
        return area;
    } catch (...) {
        kitFree(image);
        why = "out of memory";
        return nullptr;
    }
}

namespace {

std::unique_ptr<DrawArea> kitLoad(const char* path, const char* formatName, std::string& why) {
    return loadKitPicture(path, findKitFormat(formatName), why);
}

} // namespace

void setTrueColourDithering(bool on) {
    ditherSetting.store(on, std::memory_order_relaxed);
}

std::unique_ptr<DrawArea> GifLoader::loadPicture() {
    std::string why;
    std::unique_ptr<DrawArea> area = kitLoad(name(), "gif", why);
    // The empty string clears a failure left over from an earlier load.
    setFailure(area ? std::string() : why);
    return area;
}

bool GifLoader::identify(FILE* file) {
    char head[4];
    // Four bytes are read but only three compared, so a file shorter than four bytes is refused
    // even if it starts with "GIF".
    return std::fread(head, 1, 4, file) == 4 && std::memcmp(head, "GIF", 3) == 0;
}

std::unique_ptr<DrawArea> PcxLoader::loadPicture() {
    std::string why;
    std::unique_ptr<DrawArea> area = kitLoad(name(), "pcx", why);
    setFailure(area ? std::string() : why);
    return area;
}

bool PcxLoader::identify(FILE* file) {
    return std::fgetc(file) == 10;
}

std::unique_ptr<DrawArea> PbmLoader::loadPicture() {
    std::string why;
    std::unique_ptr<DrawArea> area = kitLoad(name(), "pbm", why);
    setFailure(area ? std::string() : why);
    return area;
}

bool PbmLoader::identify(FILE* file) {
    if (std::fgetc(file) != 'P') return false;
    int digit = std::fgetc(file);
    return digit >= '0' && digit <= '9';
}

std::unique_ptr<DrawArea> TgaLoader::loadPicture() {
    std::string why;
    std::unique_ptr<DrawArea> area = kitLoad(name(), "tga", why);
    setFailure(area ? std::string() : why);
    return area;
}
