#pragma once

#include <string>

class Painter;

// Loads the picture named on the command line into the painter's current buffer through the
// loader of the type letter: 'b' PBM, 'g' GIF, 'i' IFF-ILBM, 'p' PCX, 't' Targa, 'u' the
// universal loader trying GIF, IFF-ILBM, PCX and PBM in this order. False for another letter
// or when the file cannot be read; the buffer then stays as it was.
bool loadCommandLinePicture(Painter& target, const char* name, char type);

// Why the picture of that name could not be loaded with that type letter: the
// system's reason when the file cannot be opened, else what the loader wanted.
std::string pictureLoadProblem(const char* name, char type);
