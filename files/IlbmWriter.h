#pragma once

#include <string>

#include "files/IlbmImage.h"

// Writes image as an uncompressed IFF-ILBM file with the chunks FORM, BMHD,
// CMAP, CAMG, GRAB and BODY. Returns 1 on success, 0 on failure; a failed
// write leaves any previous file of that name as it was.
// When reason is given, a failure stores there why ("cannot write: No space left on device").
int writeIlbm(const char* name, const IlbmImage& image, std::string* reason = nullptr);
