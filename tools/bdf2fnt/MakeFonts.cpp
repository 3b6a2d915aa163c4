// mkfonts: writes the text tool's fonts, made from the built-in face, into a
// directory (the repository keeps them in assets/fonts).
#include "tools/bdf2fnt/TextToolFonts.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkfonts <directory>\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!dir.empty() && dir.back() != '/') dir += '/';
    for (const ShippedFont& font : makeTextToolFonts()) {
        std::string path = dir + font.fileName;
        std::vector<uint8_t> image = font.sheet.encode();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f && std::fwrite(image.data(), 1, image.size(), f) == image.size();
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) {
            std::fprintf(stderr, "mkfonts: cannot write '%s'\n", path.c_str());
            return 1;
        }
        std::printf("%s: height %u, strip width %u, %zu bytes\n", path.c_str(), font.sheet.height,
                    font.sheet.stripWidth, image.size());
    }
    return 0;
}
