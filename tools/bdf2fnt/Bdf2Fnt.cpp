// bdf2fnt: converts a BDF bitmap font into a FONT file for the text tool.
#include "tools/bdf2fnt/BdfFont.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: bdf2fnt [--unicode | --raw] [--ink N] input.bdf output.fnt\n"
                 "  --unicode  encodings are Unicode code points (converted to code page 850)\n"
                 "  --raw      encodings 0..255 are code page 850 codes as they are\n"
                 "             (default: chosen by the font's CHARSET_REGISTRY)\n"
                 "  --ink N    pixel value of the glyphs' ink, 1..255 (default 1)\n");
}

} // namespace

int main(int argc, char** argv) {
    BdfOptions options;
    const char* input = nullptr;
    const char* output = nullptr;
    // Arguments are scanned left to right, so a later --unicode or --raw overrides an earlier one.
    // The first two arguments that are not options become input and output. A lone "-" counts as a
    // path, because only a dash followed by more characters is taken as an option.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--unicode") == 0) {
            options.mapping = BdfMapping::kUnicode;
        } else if (std::strcmp(argv[i], "--raw") == 0) {
            options.mapping = BdfMapping::kRaw;
        } else if (std::strcmp(argv[i], "--ink") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long ink = std::strtol(argv[++i], &end, 10);
            // A nonzero *end rejects trailing characters, as in "3x". An empty value parses as 0
            // and fails the range check. Usage errors exit with 2, and read, parse or write
            // failures exit with 1.
            if (*end || ink < 1 || ink > 255) {
                std::fprintf(stderr, "bdf2fnt: --ink wants a value from 1 to 255\n");
                return 2;
            }
            options.ink = static_cast<int>(ink);
        } else if (argv[i][0] == '-' && argv[i][1]) {
            usage();
            return 2;
        } else if (!input) {
            input = argv[i];
        } else if (!output) {
            output = argv[i];
        } else {
            usage();
            return 2;
        }
    }
    if (!input || !output) {
        usage();
        return 2;
    }

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bdf2fnt: cannot read '%s'\n", input);
        return 1;
    }
    // The whole file is read into memory, because convertBdf takes the font as one string.
    std::ostringstream text;
    text << in.rdbuf();

    BdfConversion result;
    std::string error;
    if (!convertBdf(text.str(), options, result, error)) {
        std::fprintf(stderr, "bdf2fnt: %s: %s\n", input, error.c_str());
        return 1;
    }
    std::vector<uint8_t> image = result.sheet.encode();
    std::FILE* f = std::fopen(output, "wb");
    bool ok = f && std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // A failing fclose also counts as a write failure, since buffered bytes may only reach the
    // disk when the file is closed.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "bdf2fnt: cannot write '%s'\n", output);
        return 1;
    }
    std::printf("%s: %d glyphs, height %u, strip width %u", output, result.glyphs,
                result.sheet.height, result.sheet.stripWidth);
    // skipped counts every glyph convertBdf did not place. That includes glyphs without an
    // encoding and later glyphs whose code was already taken.
    if (result.skipped) std::printf(" (%d glyphs outside code page 850 left out)", result.skipped);
    std::printf("\n");
    return 0;
}
