#include "files/KitSavers.h"

bool GifSaver::savePicture(const DrawArea&) {
    return false;
}
bool PcxSaver::savePicture(const DrawArea&) {
    return false;
}
bool PbmSaver::savePicture(const DrawArea&) {
    return false;
}
bool TgaSaver::savePicture(const DrawArea&) {
    return false;
}
