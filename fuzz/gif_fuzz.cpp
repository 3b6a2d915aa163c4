// Feeds arbitrary bytes to the kit's GIF reader.
#include "fuzz/KitFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzKitReader("gif", data, size);
}
