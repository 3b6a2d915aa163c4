#pragma once

#include <memory>

class LoadPictureRequester;
class Requester;
class SavePictureRequester;

// A load and a save requester made on first use and kept, so that path,
// pattern, format and options persist between uses. The File menu has one
// pair (until the buffer window owns it), the palette buttons another.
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

// The pairs of the File menu and of the palette window.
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

// The requester that reports a failed load or save; none before the first failure.
Requester* fileFailureRequester();

// Frees every pair and the failure requester (the application's end).
void destroyFileRequesters();
