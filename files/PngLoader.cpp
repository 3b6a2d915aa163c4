#include "files/PngLoader.h"

#include "base/DrawArea.h"
#include "files/KitLoaders.h"
#include "files/PngReader.h"
#include "files/kit/KitFormats.h"

#include <cstdint>
#include <string>

namespace {

// PNG through the kit's load path; it is read only, never written through the kit.
const KitFormat kPng = {"png", "png", PngReader::identify, PngReader::read, nullptr};

} // namespace

std::unique_ptr<DrawArea> PngLoader::loadPicture() {
    std::string why;
    std::unique_ptr<DrawArea> area = loadKitPicture(name(), &kPng, why);
    setFailure(area ? std::string() : why);
    return area;
}

bool PngLoader::identify(FILE* file) {
    uint8_t head[8];
    return std::fread(head, 1, 8, file) == 8 && PngReader::identify(head);
}
