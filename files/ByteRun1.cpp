/*
 * Decodes ByteRun1 run-length data with one loop built twice: unpackByteRun1 writes the bytes,
 * checkByteRun1 only walks them so a caller can validate data before allocating. The counters s
 * and d hold the source bytes left and the output bytes still owed. Any step that would drive
 * either below zero stops with an error, so output never exceeds dstCount.
 */
#include "files/ByteRun1.h"

#include <cstdio>
#include <cstring>

namespace {

template <bool Write>
bool unpack(const uint8_t*& src, int64_t srcLimit, uint8_t*& dst, int64_t dstCount) {
    int64_t s = srcLimit;
    int64_t d = dstCount;
    int64_t n = 0;
    const uint8_t* in = src;
    uint8_t* out = dst;
    bool error = false;
    while (d > 0) {
        // Every control byte costs one source byte, even -128.
        if (--s < 0) {
            error = true;
            break;
        }
        int c = static_cast<int8_t>(*in++);
        if (c >= 0) {
            // For c = 2 three literal bytes follow, and three are taken from both counters.
            n = c + 1;
            s -= n;
            d -= n;
            if (s < 0 || d < 0) {
                error = true;
                break;
            }
            if constexpr (Write) {
                std::memcpy(out, in, n);
                out += n;
            }
            in += n;
        } else if (c != -128) {
            // For c = -3 the next byte is repeated n = 4 times, at a cost of one source byte.
            n = 1 - c;
            s -= 1;
            d -= n;
            if (s < 0 || d < 0) {
                error = true;
                break;
            }
            if constexpr (Write) {
                std::memset(out, *in, n);
                out += n;
            }
            in += 1;
        }
    }
    // Both pointers are handed back where decoding stopped, also after an error.
    src = in;
    dst = out;
    if (error) {
        std::printf("unpackrow exit: srcBytes=%lld->%lld dstBytes=%lld->%lld n=%lld error=%d\n",
                    static_cast<long long>(srcLimit), static_cast<long long>(s),
                    static_cast<long long>(dstCount), static_cast<long long>(d),
                    static_cast<long long>(n), 1);
        return false;
    }
    return true;
}

} // namespace

bool unpackByteRun1(const uint8_t*& src, int64_t srcLimit, uint8_t*& dst, int64_t dstCount) {
    return unpack<true>(src, srcLimit, dst, dstCount);
}

bool checkByteRun1(const uint8_t*& src, int64_t srcLimit, int64_t dstCount) {
    uint8_t* none = nullptr;
    return unpack<false>(src, srcLimit, none, dstCount);
}
