#include "files/KitSavers.h"

#include "base/DrawArea.h"
#include "files/ColorBytes.h"
#include "files/kit/KitFormats.h"

#include <string>

namespace {

// Writes area through the kit writer of the named format; true only when the
// writer reports the file written.
bool kitSave(const char* path, const char* formatName, const DrawArea& area) {
    const KitFormat* format = findKitFormat(formatName);
    if (!path || !format) return false;

    uint8_t colourMap[768];
    paletteToBytes(area.palette(), colourMap);
    KitImage image;
    image.width = area.Width();
    image.height = area.Height();
    image.depth = 8;
    image.colours = 256;
    image.pixels = area.pixels(); // the area's own pixels, not copied
    image.stride = area.stride();
    image.colourMap = colourMap;
    image.magic = KitImage::kLive;

    try {
        const std::string nameCopy(path);
        return bool(kitWrite(*format, nameCopy.c_str(), image));
    } catch (...) {
        return false;
    }
}

} // namespace

bool GifSaver::savePicture(const DrawArea& area) {
    return kitSave(name(), "gif", area);
}

bool PcxSaver::savePicture(const DrawArea& area) {
    return kitSave(name(), "pcx", area);
}

bool PbmSaver::savePicture(const DrawArea& area) {
    return kitSave(name(), "pbm", area);
}

bool TgaSaver::savePicture(const DrawArea& area) {
    return kitSave(name(), "tga", area);
}
