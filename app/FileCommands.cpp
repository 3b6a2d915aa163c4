/*
 * Connects the file commands to the painter. A command shows a load or save requester from a
 * lazily made pair, with a completion callback. On confirmation the callback wraps the chosen
 * loader or saver in a picture source or sink and asks the painter to load or save. It then shows
 * a one-line failure requester on error and refreshes the palette. The picture pair comes from the
 * buffer window when it exists, the palette pair is file-local, and destroyFileRequesters frees
 * them all.
 */
#include "app/FileCommands.h"

#include "app/Application.h"
#include "app/BufferWindow.h"
#include "base/painter/Painter.h"
#include "base/store/PictureSource.h"
#include "gui/requester/FileRequester.h"
#include "gui/requester/PictureRequester.h"
#include "gui/requester/Requester.h"

#include <string>

namespace {

// Used while no buffer window exists; pictureRequesters switches to the window's pair once one
// does.
PictureRequesterPair pictureFiles;
PictureRequesterPair paletteFiles;

// "Error loading!" and the like: one line and "Ok", made on first use.
std::unique_ptr<Requester> failureRequester;
// Null-terminated line list handed to the failure requester; only slot 0 changes.
const char* failureLines[] = {nullptr, nullptr};

} // namespace

void showFailure(const char* text) {
    // Without a GUI screen the failure goes unshown. The requester is built once and later given
    // the same array again, now holding the new text.
    if (!guiScreen) return;
    failureLines[0] = text;
    static const char* const kOk[] = {"Ok", nullptr};
    if (!failureRequester)
        failureRequester =
            std::make_unique<Requester>(guiScreen, 320, "TESSIL ERROR MESSAGE", failureLines, kOk);
    else
        failureRequester->setLines(failureLines);
    failureRequester->show();
}

namespace {

void loaded(bool ok, const char* failure) {
    if (!ok) showFailure(failure);
    // The palette is refreshed after every confirmed load or save, failed ones included.
    if (application) application->refreshPalette();
}

// A name without an extension gets the one of the chosen format, as the
// requester's pattern suggests ("sky" saved as PCX becomes "sky.pcx").
void addExtension(PictureRequester& requester, PictureSaver& saver) {
    // Example: for name "pics/sky" and extension "pcx", the base "sky" has no dot, so the name
    // becomes "pics/sky.pcx". The name "pics/sky.iff", a name ending in '/', or an extension
    // starting with '*' is left as it is.
    const char* extension = requester.entry(requester.selected()).extension();
    std::string name = saver.name() ? saver.name() : "";
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty() || base.find('.') != std::string::npos || extension[0] == '*') return;
    saver.setName((name + "." + extension).c_str());
}

void pictureChosen(PictureRequester* requester, void*) {
    // A result other than 1 means the requester was not confirmed; then, or without a painter,
    // nothing happens.
    if (requester->result() != 1 || !painter) return;
    PictureSourceFor<PictureLoader> source(static_cast<LoadPictureRequester*>(requester)->chosen());
    loaded(painter->loadPicture(source), "Error loading!");
}

void pictureSaveChosen(PictureRequester* requester, void*) {
    if (requester->result() != 1 || !painter) return;
    PictureSaver& saver = static_cast<SavePictureRequester*>(requester)->chosen();
    addExtension(*requester, saver);
    PictureSinkFor<PictureSaver> sink(saver);
    loaded(painter->savePicture(sink), "Error saving!");
}

void paletteChosen(PictureRequester* requester, void*) {
    if (requester->result() != 1 || !painter) return;
    PictureSourceFor<PictureLoader> source(static_cast<LoadPictureRequester*>(requester)->chosen());
    loaded(painter->loadPalette(source), "Error loading palette!");
}

void paletteSaveChosen(PictureRequester* requester, void*) {
    if (requester->result() != 1 || !painter) return;
    PictureSaver& saver = static_cast<SavePictureRequester*>(requester)->chosen();
    addExtension(*requester, saver);
    PictureSinkFor<PictureSaver> sink(saver);
    loaded(painter->savePalette(sink), "Error saving palette!");
}

} // namespace

PictureRequesterPair::PictureRequesterPair() = default;
PictureRequesterPair::~PictureRequesterPair() = default;

LoadPictureRequester& PictureRequesterPair::loader() {
    // Made on first use against guiScreen; the commands check guiScreen before calling.
    if (!load_) load_ = std::make_unique<LoadPictureRequester>(guiScreen);
    return *load_;
}

SavePictureRequester& PictureRequesterPair::saver() {
    if (!save_) save_ = std::make_unique<SavePictureRequester>(guiScreen);
    return *save_;
}

void PictureRequesterPair::reset() {
    load_.reset();
    save_.reset();
}

// The buffer window owns the picture requesters while it exists.
PictureRequesterPair& pictureRequesters() {
    return bufferWindow ? bufferWindow->pictureFiles() : pictureFiles;
}

PictureRequesterPair& paletteRequesters() {
    return paletteFiles;
}

void loadPicture(PictureRequesterPair& pair) {
    if (guiScreen) pair.loader().show(pictureChosen, nullptr);
}

void savePicture(PictureRequesterPair& pair) {
    if (guiScreen) pair.saver().show(pictureSaveChosen, nullptr);
}

void loadPalette(PictureRequesterPair& pair) {
    if (guiScreen) pair.loader().show(paletteChosen, nullptr);
}

void savePalette(PictureRequesterPair& pair) {
    if (guiScreen) pair.saver().show(paletteSaveChosen, nullptr);
}

void loadPicture() {
    loadPicture(pictureRequesters());
}

void savePicture() {
    savePicture(pictureRequesters());
}

void loadPalette() {
    loadPalette(paletteFiles);
}

void savePalette() {
    savePalette(paletteFiles);
}

Requester* fileFailureRequester() {
    return failureRequester.get();
}

void destroyFileRequesters() {
    failureRequester.reset();
    pictureFiles.reset();
    paletteFiles.reset();
}
