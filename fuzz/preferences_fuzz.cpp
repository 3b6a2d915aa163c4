// Feeds arbitrary bytes to the tessil.cfg reader. The record sits between two guard words
// that must survive, the palette keeps its 256 entries, and a record that was read writes
// out and reads back the same.
#include "base/Preferences.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Guarded {
    uint64_t before = 0x0123456789abcdefull;
    PreferencesRecord record;
    uint64_t after = 0xfedcba9876543210ull;
};

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Unknown chunks are reported on stdout; keep the fuzzer's output readable.
    check(std::freopen("/dev/null", "w", stdout) != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Guarded g;
    Preferences::parse(reinterpret_cast<const char*>(data), size, g.record);
    check(g.before == 0x0123456789abcdefull && g.after == 0xfedcba9876543210ull);
    check(g.record.palette.count() == 256);

    // The file keeps pattern cells as 0 or 1; apart from that a saved record reads back equal.
    for (auto& row : g.record.pattern) {
        for (uint8_t& cell : row) cell = cell != 0;
    }
    std::vector<char> text(64 * 1024);
    FILE* out = fmemopen(text.data(), text.size(), "w");
    check(out && Preferences::write(out, g.record));
    long written = std::ftell(out);
    std::fclose(out);
    PreferencesRecord back;
    Preferences::parse(text.data(), size_t(written), back);
    check(back == g.record);
    return 0;
}
