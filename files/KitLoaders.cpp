#include "files/KitLoaders.h"

#include <cstring>

DrawArea* GifLoader::loadPicture() {
    return nullptr;
}

bool GifLoader::identify(FILE* file) {
    char head[4];
    return std::fread(head, 1, 4, file) == 4 && std::memcmp(head, "GIF", 3) == 0;
}

DrawArea* PcxLoader::loadPicture() {
    return nullptr;
}

bool PcxLoader::identify(FILE* file) {
    return std::fgetc(file) == 10;
}

DrawArea* PbmLoader::loadPicture() {
    return nullptr;
}

bool PbmLoader::identify(FILE* file) {
    if (std::fgetc(file) != 'P') return false;
    int digit = std::fgetc(file);
    return digit >= '0' && digit <= '9';
}

DrawArea* TgaLoader::loadPicture() {
    return nullptr;
}
