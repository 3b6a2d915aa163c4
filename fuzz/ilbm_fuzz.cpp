// Feeds arbitrary bytes to the IFF-ILBM reader and the draw area it would make. A picture the
// reader accepts must write out and read back with the same pixels and colour map.

#include "base/DrawArea.h"
#include "files/IlbmReader.h"
#include "files/IlbmWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string roundTripPath;

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader reports unpack errors on stdout; keep the fuzzer's output readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    const char* tmp = std::getenv("TMPDIR");
    roundTripPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_ilbm_" +
                    std::to_string(getpid()) + ".pic";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    IlbmImage image;
    std::string reason;
    const bool read = readIlbm(file, image, &reason) == 1;
    std::fclose(file);
    if (!read) {
        check(!reason.empty() && image.pixels == nullptr);
        return 0;
    }
    if (!image.pixels) return 0;
    DrawArea area(image.pixels, image.width, image.height);
    volatile int last = area.getPixel(image.width - 1, image.height - 1);
    (void)last;

    // Written as 8 planes, the picture keeps every index whatever depth it was read with.
    IlbmImage out;
    out.width = image.width;
    out.height = image.height;
    out.depth = 8;
    out.colorCount = image.colorCount;
    out.pixels = image.pixels;
    out.colorMap = image.colorMap;
    check(writeIlbm(roundTripPath.c_str(), out) == 1);
    IlbmImage back;
    check(readIlbm(roundTripPath.c_str(), back) == 1);
    std::remove(roundTripPath.c_str());
    const size_t pixels = size_t(image.width) * size_t(image.height);
    check(back.width == image.width && back.height == image.height && back.depth == 8);
    check(std::memcmp(back.pixels, image.pixels, pixels) == 0);
    check(back.colorCount == image.colorCount);
    if (image.colorCount > 0)
        check(std::memcmp(back.colorMap, image.colorMap, 3 * size_t(image.colorCount)) == 0);
    return 0;
}
