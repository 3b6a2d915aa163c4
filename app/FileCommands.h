#pragma once

#include <memory>

class LoadPictureRequester;
class Requester;
class SavePictureRequester;

// A load and a save requester made on first use and kept, so that path,
// pattern, format and options persist between uses. The buffer window owns
// the picture pair (the File menu uses it), the palette window another.
class PictureRequesterPair {
public:
    PictureRequesterPair();
    ~PictureRequesterPair();
    LoadPictureRequester& loader();
    SavePictureRequester& saver();
    // Frees both (before the screen goes).
    void reset();

private:
    std::unique_ptr<LoadPictureRequester> load_;
    std::unique_ptr<SavePictureRequester> save_;
};

// The picture pair (the buffer window's, or a pair of its own before the
// window exists) and the palette window's.
PictureRequesterPair& pictureRequesters();
PictureRequesterPair& paletteRequesters();

// The file commands, for menus, icons and keys. Each opens its requester and
// returns; the work happens when the user confirms, cancelling does nothing.
// A failure shows "Error loading!" (or saving, or the palette's messages) and
// leaves the buffer and the file as they were; the palette is refreshed
// after every confirmed choice.
void loadPicture();
void savePicture();
void loadPalette();
void savePalette();
// The same with a given pair.
void loadPicture(PictureRequesterPair& pair);
void savePicture(PictureRequesterPair& pair);
void loadPalette(PictureRequesterPair& pair);
void savePalette(PictureRequesterPair& pair);

// "TESSIL ERROR MESSAGE" with the one line text and "Ok".
void showFailure(const char* text);

// The requester that reports a failed load or save; none before the first failure.
Requester* fileFailureRequester();

// Frees every pair and the failure requester (the application's end).
void destroyFileRequesters();
