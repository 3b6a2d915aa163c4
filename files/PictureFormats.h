#pragma once

#include "files/PictureFile.h"

#include <memory>
#include <span>
#include <string_view>

// One picture format: how it is named and which objects read and write it.
struct PictureFormat {
    const char* name;      // as the file requesters show it: "IFF-ILBM"
    const char* extension; // offered by the file requesters: "pic"
    const char* words;     // names and file extensions that select it, space-separated
    char letter;           // the start-up's picture type letter; 0 when there is none
    std::unique_ptr<PictureLoader> (*newLoader)();
    std::unique_ptr<PictureSaver> (*newSaver)();
};

// Every format, in the order the file requesters offer them (the universal
// loader tries them in this order too).
std::span<const PictureFormat> pictureFormats();

// The format named by word, one of its words (a name or an extension), in any case; or null.
const PictureFormat* findPictureFormat(std::string_view word);
// The format whose words hold the extension of path; or null.
const PictureFormat* pictureFormatOfFile(std::string_view path);
// The format of a start-up picture type letter; or null.
const PictureFormat* pictureFormatOfLetter(char letter);
