#include "app/CommandLinePicture.h"

#include "base/painter/Painter.h"
#include "base/store/PictureSource.h"
#include "files/IffLoader.h"
#include "files/KitLoaders.h"
#include "files/UniversalLoader.h"

bool loadCommandLinePicture(Painter& target, const char* name, char type) {
    GifLoader gif;
    IffLoader iff;
    PcxLoader pcx;
    PbmLoader pbm;
    TgaLoader tga;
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
        loader = &universal;
        break;
    default:
        return false;
    }
    loader->setName(name);
    PictureSourceFor<PictureLoader> source(*loader);
    return target.load_picture(source);
}
