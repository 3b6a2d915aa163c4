#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// CRC-32 (the PNG and zip polynomial) and Adler-32 of a block, continuing from crc / adler.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// The bytes of a PNG file of width x height 8-bit palette indices (rows pitch
// bytes apart) with a 256-entry palette of red, green, blue bytes. The image
// data uses stored (uncompressed) deflate blocks.
std::vector<uint8_t> encodeIndexedPng(const uint8_t* pixels, int width, int height, int pitch,
                                      const uint8_t* palette);

// Writes that PNG to path; false when the file cannot be written.
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     int pitch, const uint8_t* palette);

} // namespace platform
