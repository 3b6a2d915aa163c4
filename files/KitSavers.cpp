/*
 * Saves a DrawArea through the imaging kit's writers. describeForKit builds a KitImage that points
 * at the area's own pixels and at a caller-provided 768-byte colour map. kitSave fills one such
 * image on the stack and passes it to kitWrite for the chosen format, and each saver records the
 * reason when the write fails.
 */
#include "files/KitSavers.h"

#include "base/DrawArea.h"
#include "files/ColorBytes.h"
#include "files/kit/KitFormats.h"

#include <string>

void describeForKit(const DrawArea& area, uint8_t* colourMap, KitImage& image) {
    paletteToBytes(area.palette(), colourMap);
    image.width = area.Width();
    image.height = area.Height();
    image.depth = 8;
    image.colours = 256;
    image.pixels = area.pixels(); // the area's own pixels, not copied
    image.stride = area.stride();
    image.colourMap = colourMap;
    image.magic = KitImage::kLive;
}

namespace {

// Writes area through the kit writer of the named format; true only when the
// writer reports the file written.
bool kitSave(const char* path, const KitFormat* format, const DrawArea& area, std::string& why) {
    if (!path || !format) {
        why = "no file name";
        return false;
    }

    // The map holds 256 entries of three bytes. image points into it and at area's pixels, so both
    // stay valid for the whole kitWrite call.
    uint8_t colourMap[768];
    KitImage image;
    describeForKit(area, colourMap, image);

    // Copying the name can throw; the catch reports that, like anything kitWrite throws, as out of
    // memory.
    try {
        const std::string nameCopy(path);
        KitStatus status = kitWrite(*format, nameCopy.c_str(), image);
        if (!status) why = status.reason();
        return bool(status);
    } catch (...) {
        why = "out of memory";
        return false;
    }
}

} // namespace

bool GifSaver::savePicture(const DrawArea& area) {
    std::string why;
    const bool saved = kitSave(name(), findKitFormat("gif"), area, why);
    setFailure(saved ? std::string() : why);
    return saved;
}

bool PcxSaver::savePicture(const DrawArea& area) {
    std::string why;
    const bool saved = kitSave(name(), findKitFormat("pcx"), area, why);
    setFailure(saved ? std::string() : why);
    return saved;
}

bool PbmSaver::savePicture(const DrawArea& area) {
    std::string why;
    const bool saved = kitSave(name(), findKitFormat("pbm"), area, why);
    setFailure(saved ? std::string() : why);
    return saved;
}

bool TgaSaver::savePicture(const DrawArea& area) {
    std::string why;
    const bool saved = kitSave(name(), findKitFormat("tga"), area, why);
    setFailure(saved ? std::string() : why);
    return saved;
}

bool PpmSaver::savePicture(const DrawArea& area) {
    std::string why;
    // The pixmap format is taken directly, not looked up by name.
    const bool saved = kitSave(name(), &kitPixmapFormat(), area, why);
    setFailure(saved ? std::string() : why);
    return saved;
}
