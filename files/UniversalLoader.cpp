#include "files/UniversalLoader.h"

#include "base/DrawArea.h"
#include "files/FileAccess.h"

PictureLoader* UniversalLoader::choose() {
    if (!name()) return nullptr;
    FILE* file = openFile(name(), "rb");
    if (!file) return nullptr;
    PictureLoader* chosen = nullptr;
    for (TyIterator<PictureLoader*> it(loaders_); it && !chosen; ++it) {
        if (std::fseek(file, 0, SEEK_SET) != 0) break;
        if (it.current()->identify(file)) chosen = it.current();
    }
    std::fclose(file);
    return chosen;
}

DrawArea* UniversalLoader::loadPicture() {
    PictureLoader* loader = choose();
    if (!loader) return nullptr;
    loader->setName(name());
    return loader->loadPicture();
}
