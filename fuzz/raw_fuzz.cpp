// Feeds arbitrary bytes to the raw picture and palette loader. The first six
// bytes choose the settings: width and height (16 bits each, little-endian),
// palette position and bits per gun; the rest is the file.

#include "base/DrawArea.h"
#include "files/RawLoader.h"
#include "palette/Palette.h"

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size <= 6) return 0;
    RawLoader loader;
    loader.setWidth(data[0] | (data[1] << 8));
    loader.setHeight(data[2] | (data[3] << 8));
    loader.setPalettePosition(static_cast<int8_t>(data[4]));
    loader.setBitsPerGun(data[5]);
    FILE* file = fmemopen(const_cast<uint8_t*>(data + 6), size - 6, "rb");
    if (!file) return 0;
    std::unique_ptr<DrawArea> area(loader.loadPicture(file));
    if (area && (!area->palette() || area->palette()->count() != 256)) __builtin_trap();
    std::rewind(file);
    std::unique_ptr<Palette> palette(loader.loadPalette(file));
    std::fclose(file);
    return 0;
}
