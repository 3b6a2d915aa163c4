// tessil-convert: converts picture files between the formats Tessil reads and
// writes (IFF-ILBM, raw, GIF, PCX, PBM/PGM/PPM, Targa and PNG), through the program's
// own loaders and savers.

#include "base/DrawArea.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/PictureFormats.h"
#include "files/RawLoader.h"
#include "files/RawSaver.h"
#include "files/UniversalLoader.h"
#include "files/kit/KitImage.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kProgram = "tessil-convert";

void printUsage() {
    std::printf("usage: %s [options] input output\n"
                "Converts a picture file into another format.\n"
                "\n"
                "  -f, --from FORMAT    read the input as FORMAT (default: recognise it by its\n"
                "                       contents; raw and Targa pictures must be named)\n"
                "  -t, --to FORMAT      write the output as FORMAT (default: by the output\n"
                "                       file's extension)\n"
                "  -s, --size WxH       size of raw input pictures (default 320x200)\n"
                "  -p, --palette WHERE  raw palette position: none, before or behind the\n"
                "                       pixels (default before)\n"
                "  -b, --bits N         raw palette bits per gun, 6 or 8 (default 6)\n"
                "      --out-palette WHERE, --out-bits N\n"
                "                       the same for raw output, when it differs from the input\n"
                "      --palette-file FILE\n"
                "                       give the picture the palette of a 768-byte palette\n"
                "                       file (red, green, blue; --bits gives its bits per gun)\n"
                "      --max-pixels N   refuse input pictures of more than N pixels\n"
                "                       (default %lld)\n"
                "      --dither         reduce true-colour input with error diffusion\n"
                "                       (Floyd-Steinberg); off by default\n"
                "\n"
                "Formats:",
                kProgram, static_cast<long long>(KitImage::kMaxPixels));
    for (const PictureFormat& format : pictureFormats())
        std::printf(" %s (%s)", format.name, format.words);
    std::printf("\n"
                "True-colour PCX, PPM, Targa and PNG input is reduced to 256 colours.\n"
                "A .ppm output is a binary pixmap (P6) in the picture's colours; .pbm and .pgm\n"
                "output (and --to pbm) is Tessil's PBM format, a binary greymap (P5): the\n"
                "colours become grey levels.\n");
}

// Ends the program with a one-line message on stderr.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::exit(1);
}

bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

int parsePosition(const std::string& text) {
    if (text == "none" || text == "0") return kRawNoPalette;
    if (text == "before" || text == "1") return kRawPaletteBefore;
    if (text == "behind" || text == "after" || text == "2") return kRawPaletteBehind;
    fail("unknown palette position \"" + text + "\" (none, before or behind)");
}

int parseBits(const std::string& text) {
    if (text == "6") return 6;
    if (text == "8") return 8;
    fail("bits per gun must be 6 or 8, not \"" + text + "\"");
}

const PictureFormat& parseFormat(const std::string& text) {
    const PictureFormat* format = findPictureFormat(text);
    if (!format) fail("unknown picture format \"" + text + "\"");
    return *format;
}

// The format word of an output: the --to text, else the file's extension.
std::string outputWord(const std::string& to, const std::string& path) {
    std::string word = to;
    if (word.empty()) {
        size_t slash = path.rfind('/');
        size_t dot = path.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
            word = path.substr(dot + 1);
    }
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return word;
}

struct Options {
    const PictureFormat* from = nullptr;
    const PictureFormat* to = nullptr;
    std::string toWord;
    std::string paletteFile;
    int width = 320, height = 200;
    int position = kRawPaletteBefore, bits = 6;
    int outPosition = -1, outBits = -1; // -1: as the input
    std::vector<std::string> files;
};

Options parseArguments(int argc, char** argv) {
    Options o;
    bool optionsEnd = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            o.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            printUsage();
            std::exit(0);
        }
        std::string value;
        size_t eq = arg.find('=');
        bool inlineValue = arg.starts_with("--") && eq != std::string::npos;
        if (inlineValue) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        auto takeValue = [&]() {
            if (inlineValue) return value;
            if (i + 1 >= argc) fail("option " + arg + " needs a value");
            return std::string(argv[++i]);
        };
        if (arg == "-f" || arg == "--from") {
            std::string v = takeValue();
            o.from = (v == "auto" || v == "universal") ? nullptr : &parseFormat(v);
        } else if (arg == "-t" || arg == "--to") {
            o.toWord = takeValue();
            o.to = &parseFormat(o.toWord);
        } else if (arg == "-s" || arg == "--size") {
            std::string v = takeValue();
            size_t x = v.find_first_of("xX");
            if (x == std::string::npos || !parseInt(v.substr(0, x), o.width) ||
                !parseInt(v.substr(x + 1), o.height) || o.width == 0 || o.height == 0)
                fail("size must be WIDTHxHEIGHT, not \"" + v + "\"");
        } else if (arg == "-p" || arg == "--palette") {
            o.position = parsePosition(takeValue());
        } else if (arg == "-b" || arg == "--bits") {
            o.bits = parseBits(takeValue());
        } else if (arg == "--out-palette") {
            o.outPosition = parsePosition(takeValue());
        } else if (arg == "--out-bits") {
            o.outBits = parseBits(takeValue());
        } else if (arg == "--palette-file") {
            o.paletteFile = takeValue();
        } else if (arg == "--max-pixels") {
            std::string v = takeValue();
            char* end = nullptr;
            long long n = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || n < 1 || n > INT32_MAX)
                fail("--max-pixels must be a number from 1 to " + std::to_string(INT32_MAX) +
                     ", not \"" + v + "\"");
            KitImage::setPixelLimit(n);
        } else if (arg == "--dither") {
            setTrueColourDithering(true);
        } else {
            fail("unknown option " + arg + " (run without arguments for help)");
        }
    }
    if (o.files.size() != 2)
        fail("needs one input and one output file (run without arguments for help)");
    return o;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage();
        return 0;
    }
    Options o = parseArguments(argc, argv);
    const std::string& input = o.files[0];
    const std::string& output = o.files[1];

    const PictureFormat* to = o.to ? o.to : pictureFormatOfFile(output);
    if (!to) fail("cannot tell the output format from \"" + output + "\" (name one with --to)");

    // One loader of every format; the universal loader tries those that recognise files.
    std::vector<std::unique_ptr<PictureLoader>> loaders;
    UniversalLoader universal;
    PictureLoader* loader = &universal;
    for (const PictureFormat& format : pictureFormats()) {
        loaders.emplace_back(format.newLoader());
        universal.add(loaders.back().get());
        if (&format == o.from) loader = loaders.back().get();
        if (auto* raw = dynamic_cast<RawLoader*>(loaders.back().get())) {
            raw->setWidth(o.width);
            raw->setHeight(o.height);
            raw->setPalettePosition(o.position);
            raw->setBitsPerGun(o.bits);
        }
    }

    loader->setName(input.c_str());
    if (loader == &universal && !universal.choose()) {
        if (FILE* f = std::fopen(input.c_str(), "rb"))
            std::fclose(f);
        else
            fail(input + ": " + universal.failure());
        fail(input + ": format not recognised (name it with --from)");
    }
    std::unique_ptr<DrawArea> picture(loader->loadPicture());
    if (!picture)
        fail(input + ": " + (loader->failure().empty() ? "cannot load" : loader->failure()));
    // Colour cycles go from file to file where both formats carry them (IFF-ILBM).
    RangeSet ranges;
    loader->loadRanges(ranges);

    if (!o.paletteFile.empty()) {
        RawLoader paletteLoader;
        paletteLoader.setBitsPerGun(o.bits);
        paletteLoader.setName(o.paletteFile.c_str());
        std::unique_ptr<Palette> palette(paletteLoader.loadPalette());
        if (!palette) fail(o.paletteFile + ": " + paletteLoader.failure());
        picture->set_palette(palette.get());
    }

    // ".ppm" promises colour: it is written as a pixmap, not as the PBM format's greymap.
    std::unique_ptr<PictureSaver> saver;
    if (outputWord(o.toWord, output) == "ppm")
        saver = std::make_unique<PpmSaver>();
    else
        saver.reset(to->newSaver());
    if (auto* raw = dynamic_cast<RawSaver*>(saver.get())) {
        raw->setPalettePosition(o.outPosition >= 0 ? o.outPosition : o.position);
        raw->setBitsPerGun(o.outBits >= 0 ? o.outBits : o.bits);
    }
    saver->setName(output.c_str());
    saver->setRanges(&ranges);
    if (!saver->savePicture(*picture))
        fail(output + ": " + (saver->failure().empty() ? "cannot save" : saver->failure()));
    return 0;
}
