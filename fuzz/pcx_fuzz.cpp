// Feeds arbitrary bytes to the kit's PCX reader.
#include "fuzz/KitFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzKitReader("pcx", data, size);
}
