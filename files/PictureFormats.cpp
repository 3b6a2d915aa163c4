/*
 * Holds the fixed table of picture formats and finds an entry by name, file extension or start-up
 * letter. Lookups compare words without regard to ASCII case and return a pointer into the static
 * table, which stays valid for the program's life. The first matching entry in table order wins.
 */
#include "files/PictureFormats.h"

#include "files/IffLoader.h"
#include "files/IffSaver.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/PngLoader.h"
#include "files/PngSaver.h"
#include "files/RawLoader.h"
#include "files/RawSaver.h"

#include <cctype>

namespace {

// Each table entry gets a function that creates its loader or saver and returns it as the base
// type.
template <class T, class Base> std::unique_ptr<Base> make() {
    return std::make_unique<T>();
}

const PictureFormat kFormats[] = {
    {"GIF", "gif", "gif", 'g', make<GifLoader, PictureLoader>, make<GifSaver, PictureSaver>},
    {"IFF-ILBM", "pic", "ilbm pic iff lbm", 'i', make<IffLoader, PictureLoader>,
     make<IffSaver, PictureSaver>},
    {"PCX", "pcx", "pcx", 'p', make<PcxLoader, PictureLoader>, make<PcxSaver, PictureSaver>},
    {"PBM", "pbm", "pbm pgm ppm pnm", 'b', make<PbmLoader, PictureLoader>,
     make<PbmSaver, PictureSaver>},
    {"RAW", "raw", "raw", 0, make<RawLoader, PictureLoader>, make<RawSaver, PictureSaver>},
    {"TGA", "tga", "tga targa", 't', make<TgaLoader, PictureLoader>, make<TgaSaver, PictureSaver>},
    {"PNG", "png", "png", 0, make<PngLoader, PictureLoader>, make<PngSaver, PictureSaver>},
};

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Checks the display name, then each space-separated word; e.g. "LBM" fails against "IFF-ILBM",
// "ilbm", "pic" and "iff", then matches "lbm".
bool hasWord(const PictureFormat& format, std::string_view word) {
    if (sameWord(format.name, word)) return true;
    std::string_view words = format.words;
    while (!words.empty()) {
        size_t space = words.find(' ');
        if (sameWord(words.substr(0, space), word)) return true;
        // The last word has no space after it: find gives npos, substr takes the rest of the
        // string, and the loop ends here.
        if (space == std::string_view::npos) break;
        words.remove_prefix(space + 1);
    }
    return false;
}

} // namespace

std::span<const PictureFormat> pictureFormats() {
    return kFormats;
}

const PictureFormat* findPictureFormat(std::string_view word) {
    // An empty word, such as the extension of a name that ends in a dot, matches nothing.
    if (word.empty()) return nullptr;
    for (const PictureFormat& format : kFormats)
        if (hasWord(format, word)) return &format;
    return nullptr;
}

const PictureFormat* pictureFormatOfFile(std::string_view path) {
    size_t slash = path.rfind('/');
    // Only the part after the last slash is searched, so a dot in a directory name is ignored:
    // "a.d/pic" has no extension.
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind('.');
    // A name whose only dot comes first, such as ".gif", has no extension.
    if (dot == std::string_view::npos || dot == 0) return nullptr;
    return findPictureFormat(base.substr(dot + 1));
}

const PictureFormat* pictureFormatOfLetter(char letter) {
    // 0 means no letter, and RAW and PNG carry 0, so 0 must not match them.
    if (letter == 0) return nullptr;
    for (const PictureFormat& format : kFormats)
        if (format.letter == letter) return &format;
    return nullptr;
}
