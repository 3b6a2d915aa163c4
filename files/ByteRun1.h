#pragma once

#include <cstdint>

// ByteRun1 run-length unpacking. A signed control byte c is followed by c + 1
// literal bytes (0 <= c <= 127) or by one byte to repeat 1 - c times
// (-127 <= c <= -1); -128 is a no-op.
//
// Both calls take at most srcLimit bytes from src and produce exactly
// dstCount bytes; src (and dst) stay advanced for the next call. On an error
// they print the "unpackrow exit" line on stdout and return false.

// Unpacks into dst.
bool unpackByteRun1(const uint8_t*& src, int64_t srcLimit, uint8_t*& dst, int64_t dstCount);

// Walks the same data without writing, to learn whether it unpacks.
bool checkByteRun1(const uint8_t*& src, int64_t srcLimit, int64_t dstCount);
