#include "files/KitLoaders.h"

#include "base/DrawArea.h"
#include "files/ColorBytes.h"
#include "files/FileAccess.h"
#include "files/kit/KitFormats.h"
#include "palette/Palette.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A new area holding the mapped kit picture, with a palette of 256 entries
// from its colour map (black beyond it).
std::unique_ptr<DrawArea> areaOf(const KitImage& image) {
    std::unique_ptr<DrawArea> area;
    if (image.rowStride() == image.width) {
        area = std::make_unique<DrawArea>(image.pixels, image.width, image.height);
    } else {
        area = std::make_unique<DrawArea>(image.width, image.height);
        for (int y = 0; y < image.height; y++)
            std::memcpy(area->pixels() + size_t(y) * area->stride(), image.row(y),
                        size_t(image.width));
    }
    Palette palette(256);
    const int count = std::clamp(image.colourMap ? image.colours : 0, 0, 256);
    for (int i = 0; i < count; i++) {
        const uint8_t* rgb = image.colourMap + 3 * i;
        palette.setColor(i, Color(componentFromByte(rgb[0]), componentFromByte(rgb[1]),
                                  componentFromByte(rgb[2])));
    }
    area->set_palette(&palette);
    return area;
}

// Reads the file through the kit reader of the named format. Anything the kit
// raises and any failure it reports end in none.
DrawArea* kitLoad(const char* path, const char* formatName) {
    const KitFormat* format = findKitFormat(formatName);
    if (!path || !format) return nullptr;
    FILE* file = openFile(path, "rb");
    if (!file) return nullptr;

    KitImage image;
    KitStatus status = KitStatus::failure("not read");
    try {
        status = kitRead(*format, file, image);
    } catch (...) {
        std::fclose(file);
        return nullptr;
    }
    if (std::fclose(file) != 0 || !status) return nullptr;

    if (image.depth > 8) {
        KitImage mapped;
        try {
            status = kitQuantize(image, mapped, 256);
        } catch (...) {
            status = KitStatus::failure("quantiser raised");
        }
        kitFree(image);
        if (!status) return nullptr;
        image = std::move(mapped);
    }
    if (image.depth < 1 || image.depth > 8 || !image.pixels) return nullptr;

    try {
        std::unique_ptr<DrawArea> area = areaOf(image);
        kitFree(image);
        return area.release();
    } catch (...) {
        kitFree(image);
        return nullptr;
    }
}

} // namespace

DrawArea* GifLoader::loadPicture() {
    return kitLoad(name(), "gif");
}

bool GifLoader::identify(FILE* file) {
    char head[4];
    return std::fread(head, 1, 4, file) == 4 && std::memcmp(head, "GIF", 3) == 0;
}

DrawArea* PcxLoader::loadPicture() {
    return kitLoad(name(), "pcx");
}

bool PcxLoader::identify(FILE* file) {
    return std::fgetc(file) == 10;
}

DrawArea* PbmLoader::loadPicture() {
    return kitLoad(name(), "pbm");
}

bool PbmLoader::identify(FILE* file) {
    if (std::fgetc(file) != 'P') return false;
    int digit = std::fgetc(file);
    return digit >= '0' && digit <= '9';
}

DrawArea* TgaLoader::loadPicture() {
    return kitLoad(name(), "tga");
}
