/*
 * Gives the shared behaviour of picture loaders and savers: storing the name, opening the named
 * file and setting the pixel limit from the preferences. It also holds the fallbacks for palettes,
 * frames and identification.
 */
#include "files/PictureFile.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "files/FileAccess.h"
#include "files/kit/KitImage.h"
#include "palette/Palette.h"

#include <memory>
#include <new>

void usePreferredPixelLimit() {
    // Without preferences, the kit's current limit stays as it is.
    if (preferences) KitImage::setPixelLimit(preferences->maxPicturePixels());
}

void PictureFile::setName(const char* name) {
    // hasName_ keeps a null name apart from an empty one, so name() can return null.
    hasName_ = name != nullptr;
    name_ = name ? name : "";
}

const char* PictureFile::name() const {
    return hasName_ ? name_.c_str() : nullptr;
}

FILE* PictureFile::openNamedFile() {
    clearFailure();
    // Without a name, the result is null and the failure stays empty.
    if (!name()) return nullptr;
    return openForReading(name(), failure_);
}

bool PictureSaver::savePalette(const DrawArea&) {
    return false;
}

std::unique_ptr<Palette> PictureLoader::loadPalette() {
    try {
        std::unique_ptr<DrawArea> area(loadPicture());
        if (!area || !area->palette()) return nullptr;
        return std::make_unique<Palette>(*area->palette());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool PictureLoader::loadFrames(PictureFrames& out) {
    // out is reset first, so a failure leaves it with no frames.
    out = PictureFrames();
    std::unique_ptr<DrawArea> picture(loadPicture());
    if (!picture) return false;
    try {
        out.frames.push_back(std::move(picture));
    } catch (...) {
        setFailure("out of memory");
        return false;
    }
    return true;
}

bool PictureSaver::saveFrames(const FramesToSave&) {
    setFailure("the format keeps no frames");
    return false;
}

bool PictureLoader::identify(FILE*) {
    return false;
}
