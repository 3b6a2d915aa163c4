#pragma once

#include "files/IlbmImage.h"

#include <cstdio>

// Reads an IFF FORM of type "ILBM" (interleaved bitplanes, plain or ByteRun1)
// or "PBM " (chunky) into image, which is cleared first. Returns 1 on success,
// 0 on failure; a file without BODY succeeds with no pixels.
int readIlbm(const char* name, IlbmImage& image);

// The same on a stream positioned at the start of the FORM; the stream stays open.
int readIlbm(FILE* file, IlbmImage& image);
