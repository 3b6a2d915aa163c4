// Feeds arbitrary bytes to the IFF-ILBM reader and the draw area it would make.

#include "base/DrawArea.h"
#include "files/IlbmReader.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader reports unpack errors on stdout; keep the fuzzer's output readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    IlbmImage image;
    if (readIlbm(file, image) && image.pixels) {
        DrawArea area(image.pixels, image.width, image.height);
        volatile int last = area.get_pixel(image.width - 1, image.height - 1);
        (void)last;
    }
    std::fclose(file);
    return 0;
}
