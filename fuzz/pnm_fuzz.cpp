// Feeds arbitrary bytes to the kit's PNM reader.
#include "fuzz/KitFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzKitReader("pbm", data, size);
}
