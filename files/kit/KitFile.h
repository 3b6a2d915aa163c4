#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace kit {

// Reads everything from the stream's position to its end.
KitStatus readStream(std::FILE* file, std::vector<uint8_t>& bytes);
// Reads a whole file.
KitStatus readPath(const char* path, std::vector<uint8_t>& bytes);
// Writes bytes as the file at path so that a failure never destroys what was there: the data
// go to a temporary file in the same directory, which replaces the target only after it was
// completely written and closed. A replaced file keeps its permissions; a symbolic link keeps
// pointing where it did, at the new contents.
KitStatus writePathReplacing(const char* path, std::span<const uint8_t> bytes);

} // namespace kit
