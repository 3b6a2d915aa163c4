/*
 * Loads a picture named on the command line through the loader picked by a type letter, and
 * explains in words why such a load failed. Every loader is a local, so the source wrapping the
 * chosen one is used only before the function returns.
 */
#include "app/CommandLinePicture.h"

#include "base/painter/Painter.h"
#include "base/store/PictureSource.h"
#include "files/IffLoader.h"
#include "files/KitLoaders.h"
#include "files/PngLoader.h"
#include "files/UniversalLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

bool loadCommandLinePicture(Painter& target, const char* name, char type) {
    GifLoader gif;
    IffLoader iff;
    PcxLoader pcx;
    PbmLoader pbm;
    TgaLoader tga;
    PngLoader png;
    UniversalLoader universal;
    PictureLoader* loader = nullptr;
    switch (type) {
    case 'b':
        loader = &pbm;
        break;
    case 'g':
        loader = &gif;
        break;
    case 'i':
        loader = &iff;
        break;
    case 'p':
        loader = &pcx;
        break;
    case 't':
        loader = &tga;
        break;
    case 'u':
        // Targa has no signature to recognise, so the universal loader goes without it.
        universal.add(&gif);
        universal.add(&iff);
        universal.add(&pcx);
        universal.add(&pbm);
        universal.add(&png);
        loader = &universal;
        break;
    default:
        // An unknown letter fails before any file is touched.
        return false;
    }
    loader->setName(name);
    PictureSourceFor<PictureLoader> source(*loader);
    return target.loadPicture(source);
}

std::string pictureLoadProblem(const char* name, char type) {
    struct stat st;
    // The system's reason comes first: a missing file or a refused open gives the error text from
    // stat or fopen, and only a file that opens gets the complaint for its letter.
    if (stat(name, &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    FILE* f = std::fopen(name, "rb");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    switch (type) {
    case 'b':
        return "not a readable PBM/PGM/PPM picture";
    case 'g':
        return "not a readable GIF picture";
    case 'i':
        return "not a readable IFF-ILBM picture";
    case 'p':
        return "not a readable PCX picture";
    case 't':
        return "not a readable Targa picture";
    default:
        // Any other letter, 'u' included, gets the list of the universal loader.
        return "not a readable GIF, IFF-ILBM, PCX, PBM/PGM/PPM or PNG picture (Targa needs /t t)";
    }
}
