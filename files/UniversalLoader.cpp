/*
 * Picks a format loader by asking each one, in list order, to identify the named file, then hands
 * the load to it. It copies the loader's failure text and remembers the loader, so loadRanges asks
 * that same loader for ranges.
 */
#include "files/UniversalLoader.h"

#include "base/DrawArea.h"

PictureLoader* UniversalLoader::choose() {
    FILE* file = openNamedFile();
    if (!file) return nullptr;
    PictureLoader* chosen = nullptr;
    for (TyIterator<PictureLoader*> it(loaders_); it && !chosen; ++it) {
        // Each loader's identify starts from the beginning of the file; a failed rewind stops the
        // search with nothing chosen.
        if (std::fseek(file, 0, SEEK_SET) != 0) break;
        if (it.current()->identify(file)) chosen = it.current();
    }
    std::fclose(file);
    if (!chosen) setFailure("format not recognised");
    return chosen;
}

std::unique_ptr<DrawArea> UniversalLoader::loadPicture() {
    used_ = nullptr;
    PictureLoader* loader = choose();
    if (!loader) return nullptr;
    loader->setName(name());
    std::unique_ptr<DrawArea> area = loader->loadPicture();
    setFailure(loader->failure());
    if (area) used_ = loader;
    return area;
}

void UniversalLoader::loadRanges(RangeSet& ranges) const {
    if (used_) used_->loadRanges(ranges);
}

bool UniversalLoader::loadFrames(PictureFrames& out) {
    out = PictureFrames();
    PictureLoader* loader = choose();
    if (!loader) return false;
    loader->setName(name());
    const bool loaded = loader->loadFrames(out);
    setFailure(loader->failure());
    return loaded;
}
