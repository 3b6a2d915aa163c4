#pragma once

#include "files/IlbmImage.h"

#include <cstdio>
#include <string>

// Reads an IFF FORM of type "ILBM" (interleaved bitplanes, plain or ByteRun1)
// or "PBM " (chunky) into image, which is cleared first. Returns 1 on success,
// 0 on failure; a file without BODY succeeds with no pixels.
// When reason is given, a failure stores there why ("truncated BODY chunk", ...).
int readIlbm(const char* name, IlbmImage& image, std::string* reason = nullptr);

// The same on a stream positioned at the start of the FORM; the stream stays open.
int readIlbm(FILE* file, IlbmImage& image, std::string* reason = nullptr);
