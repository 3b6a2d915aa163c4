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

// Prefix for every message, both in the usage text and in the errors that fail prints.
const char* const kProgram = "tessil-convert";

// Writes help to stdout, not stderr. It is reached through -h/--help, which then exits with 0, and
// through main when there are no arguments. The default pixel limit is printed as long long so
// that the %lld conversion matches whatever type KitImage::kMaxPixels has.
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
                "      --frames         keep animation frames: an animated input written to a\n"
                "                       format without frames becomes numbered files; several\n"
                "                       inputs, or a name with a run of '#' (frame-###.pcx, from\n"
                "                       0 up to the first missing number), become the frames\n"
                "                       of an animated GIF in the first picture's palette\n"
                "      --rate N         frames per second of a built animation, 1 to 60\n"
                "                       (default: the input's, else 10)\n"
                "\n"
                "Formats:",
                kProgram, static_cast<long long>(KitImage::kMaxPixels));
    // The format list comes from the same table that the loaders and savers are built from, so it
    // always matches what the program accepts.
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

// Accepts only whole decimal text from 0 to 1000000. Callers reject the values they can't use,
// such as a zero size or a rate outside 1 to 60.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // A nonzero *end means text follows the digits, so "12a" fails. The upper bound keeps the cast
    // to int exact.
    if (*end || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Takes a word or its digit, with "after" as another name for behind. Because fail never returns,
// no return is needed after it.
int parsePosition(const std::string& text) {
    if (text == "none" || text == "0") return kRawNoPalette;
    if (text == "before" || text == "1") return kRawPaletteBefore;
    if (text == "behind" || text == "after" || text == "2") return kRawPaletteBehind;
    fail("unknown palette position \"" + text + "\" (none, before or behind)");
}

// Only 6 and 8 are accepted; any other text ends the program.
int parseBits(const std::string& text) {
    if (text == "6") return 6;
    if (text == "8") return 8;
    fail("bits per gun must be 6 or 8, not \"" + text + "\"");
}

// A null from findPictureFormat ends the program, so the returned reference is never null.
const PictureFormat& parseFormat(const std::string& text) {
    const PictureFormat* format = findPictureFormat(text);
    if (!format) fail("unknown picture format \"" + text + "\"");
    return *format;
}

// The format word of an output: the --to text, else the file's extension.
std::string outputWord(const std::string& to, const std::string& path) {
    // The extension counts only when its dot lies after the last slash and not directly after it.
    // "out/pic.PCX" gives "pcx", while "dir/.hidden", "a.b/c" and "file" give an empty word. The
    // --to text is lowercased the same way.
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

// Raw settings default to 320x200 with the palette before the pixels at 6 bits per gun. files
// collects every non-option argument; the last of them is the output.
struct Options {
    const PictureFormat* from = nullptr;
    const PictureFormat* to = nullptr;
    std::string toWord;
    std::string paletteFile;
    int width = 320, height = 200;
    int position = kRawPaletteBefore, bits = 6;
    int outPosition = -1, outBits = -1; // -1: as the input
    bool frames = false;
    int rate = 0; // 0: the input's
    std::vector<std::string> files;
};

// --max-pixels and --dither change global state at once instead of being stored in Options. Files
// and options may come in any order.
Options parseArguments(int argc, char** argv) {
    Options o;
    bool optionsEnd = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // A lone "-" is shorter than two characters, so it counts as a file name, and so does
        // every argument after "--".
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
        // Only long options split at '='. "-s=3x4" stays whole, matches nothing and is reported as
        // an unknown option.
        bool inlineValue = arg.starts_with("--") && eq != std::string::npos;
        if (inlineValue) {
            value = arg.substr(eq + 1);
            // Cutting off "=value" lets the comparisons below and the error messages use the bare
            // option name.
            arg.resize(eq);
        }
        // Without an inline value this consumes the next argument by advancing i. A missing value
        // at the end of the line ends the program.
        auto takeValue = [&]() {
            if (inlineValue) return value;
            if (i + 1 >= argc) fail("option " + arg + " needs a value");
            return std::string(argv[++i]);
        };
        if (arg == "-f" || arg == "--from") {
            std::string v = takeValue();
            // Leaving from null makes Loaders fall back to the universal loader, which recognises
            // files by their contents.
            o.from = (v == "auto" || v == "universal") ? nullptr : &parseFormat(v);
        } else if (arg == "-t" || arg == "--to") {
            o.toWord = takeValue();
            // The word is kept as well, because newSaver checks it for "ppm" on its own.
            o.to = &parseFormat(o.toWord);
        } else if (arg == "-s" || arg == "--size") {
            std::string v = takeValue();
            // For example, "640x480" splits at the first x or X into 640 and 480. "640x480x2"
            // fails because its height text is "480x2", and zero in either dimension is rejected.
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
        } else if (arg == "--frames") {
            o.frames = true;
        } else if (arg == "--rate") {
            std::string v = takeValue();
            if (!parseInt(v, o.rate) || o.rate < 1 || o.rate > 60)
                fail("--rate must be a number from 1 to 60, not \"" + v + "\"");
        } else if (arg == "--max-pixels") {
            std::string v = takeValue();
            char* end = nullptr;
            long long n = std::strtoll(v.c_str(), &end, 10);
            // The limit must lie from 1 to INT32_MAX. It is applied at once, so it holds for every
            // load that follows.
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
    // Exactly two files are always allowed. More, such as "a.gif b.gif out.gif", are allowed only
    // with --frames.
    if (o.files.size() != 2 && !(o.frames && o.files.size() > 2))
        fail("needs one input and one output file (run without arguments for help)");
    return o;
}

} // namespace

namespace {

// One loader of every format; the universal loader tries those that recognise files.
class Loaders {
public:
    // Builds one loader per format in table order and adds each to the universal loader. chosen_
    // stays the universal loader unless o.from is the address of one of these table entries.
    explicit Loaders(const Options& o) {
        chosen_ = &universal_;
        for (const PictureFormat& format : pictureFormats()) {
            loaders_.emplace_back(format.newLoader());
            universal_.add(loaders_.back().get());
            if (&format == o.from) chosen_ = loaders_.back().get();
            // Only raw loaders get the size and palette settings. They apply whether the raw
            // loader is chosen directly or through the universal loader.
            if (auto* raw = dynamic_cast<RawLoader*>(loaders_.back().get())) {
                raw->setWidth(o.width);
                raw->setHeight(o.height);
                raw->setPalettePosition(o.position);
                raw->setBitsPerGun(o.bits);
            }
        }
    }

    // The picture in input (every frame with frames), or the program ends with the reason.
    PictureFrames load(const std::string& input, bool frames) {
        // Every input goes through the same chosen loader, so all inputs are read the same way.
        PictureLoader* loader = chosen_;
        loader->setName(input.c_str());
        // When the universal loader cannot choose, the input is opened as a test. A file that
        // won't open reports the universal loader's failure text; one that opens but isn't
        // recognised asks for --from.
        if (loader == &universal_ && !universal_.choose()) {
            if (FILE* f = std::fopen(input.c_str(), "rb"))
                std::fclose(f);
            else
                fail(input + ": " + universal_.failure());
            fail(input + ": format not recognised (name it with --from)");
        }
        PictureFrames out;
        bool loaded;
        // With frames, every frame is read. Otherwise the single picture becomes frame 0, and an
        // empty failure text is replaced by "cannot load".
        if (frames) {
            loaded = loader->loadFrames(out);
        } else {
            std::unique_ptr<DrawArea> picture(loader->loadPicture());
            loaded = picture != nullptr;
            if (loaded) out.frames.push_back(std::move(picture));
        }
        if (!loaded)
            fail(input + ": " + (loader->failure().empty() ? "cannot load" : loader->failure()));
        // This is remembered so that loadRanges asks the loader that actually produced the file.
        last_ = loader;
        return out;
    }

    // The colour ranges the last loaded file carried (none for most formats).
    void loadRanges(RangeSet& ranges) const {
        // Before any load last_ is null, and ranges is left as it was.
        if (last_) last_->loadRanges(ranges);
    }

private:
    std::vector<std::unique_ptr<PictureLoader>> loaders_;
    // It holds pointers to the loaders in loaders_. Declared after them, it is destroyed first, so
    // those pointers never dangle while it exists.
    UniversalLoader universal_;
    PictureLoader* chosen_;
    PictureLoader* last_ = nullptr;
};

// name with its run of '#' replaced by n, zero-padded to the run's length; without a run,
// "-NNN" goes before the extension.
std::string numberedName(const std::string& name, int n) {
    // For example, "frame-###.pcx" with 7 gives "frame-007.pcx", and "out.gif" becomes
    // "out-###.gif" and then "out-007.gif". A '#' found before the last slash does not count as a
    // run.
    size_t hash = name.find('#');
    size_t slash = name.rfind('/');
    if (hash == std::string::npos || (slash != std::string::npos && hash < slash)) {
        size_t dot = name.rfind('.');
        // A dot that is missing or lies in a directory puts the suffix at the end, so "dir.d/out"
        // becomes "dir.d/out-###".
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
        return numberedName(name.substr(0, dot) + "-###" + name.substr(dot), n);
    }
    size_t end = hash;
    while (end < name.size() && name[end] == '#') ++end;
    std::string digits = std::to_string(n);
    // Numbers are padded but never cut: "##" with 1234 gives "1234".
    if (digits.size() < end - hash) digits.insert(0, end - hash - digits.size(), '0');
    return name.substr(0, hash) + digits + name.substr(end);
}

// Uses the same rule as numberedName: a '#' counts only after the last slash.
bool hasNumberRun(const std::string& name) {
    size_t hash = name.find('#');
    size_t slash = name.rfind('/');
    return hash != std::string::npos && (slash == std::string::npos || hash > slash);
}

// A file that fopen can't open for reading counts as missing.
bool exists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The pixels of picture in the colours of palette: each index becomes the nearest entry.
void remapTo(DrawArea& picture, const Palette& palette) {
    // A picture without a palette is left as it is.
    const Palette* own = picture.palette();
    if (!own) return;
    uint8_t lookup[256];
    bool same = true;
    // For each of the 256 indices it finds the closest target entry by squared distance, comparing
    // colour components shifted down by 8 bits. Only a strictly smaller distance replaces the
    // best, so ties keep the lower index. If entries 3 and 10 are equal, index 10 maps to 3.
    for (int c = 0; c < 256; ++c) {
        const Color want = own->colorAt(c);
        long best = -1;
        for (int i = 0; i < 256; ++i) {
            const Color have = palette.colorAt(i);
            const long dr = (want.red() >> 8) - (have.red() >> 8);
            const long dg = (want.green() >> 8) - (have.green() >> 8);
            const long db = (want.blue() >> 8) - (have.blue() >> 8);
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                lookup[c] = uint8_t(i);
                // It stops early only when the index itself matches exactly, which is the common
                // case when the palettes are equal.
                if (d == 0 && i == c) break;
            }
        }
        // If every index maps to itself, same stays true and the pixel pass is skipped.
        same = same && lookup[c] == c;
    }
    if (!same) {
        for (int y = 0; y < picture.Height(); ++y) {
            // Rows are stride bytes apart, which may be more than the width.
            uint8_t* row = picture.pixels() + size_t(y) * picture.stride();
            for (int x = 0; x < picture.Width(); ++x) row[x] = lookup[row[x]];
        }
    }
    // The palette is set even when no pixel changed.
    picture.set_palette(&palette);
}

} // namespace

int main(int argc, char** argv) {
    // Running with no arguments prints the help and succeeds.
    if (argc < 2) {
        printUsage();
        return 0;
    }
    Options o = parseArguments(argc, argv);
    // The last file is the output and the rest are inputs, in order.
    const std::string output = o.files.back();
    std::vector<std::string> inputs(o.files.begin(), o.files.end() - 1);

    // --to wins over the output's name. An unknown output format ends the program before any input
    // is read.
    const PictureFormat* to = o.to ? o.to : pictureFormatOfFile(output);
    if (!to) fail("cannot tell the output format from \"" + output + "\" (name one with --to)");

    // Numbered input files: from 0 (or 1 when there is no 0) up to the first missing one.
    if (o.frames && inputs.size() == 1 && hasNumberRun(inputs[0])) {
        const std::string pattern = inputs[0];
        inputs.clear();
        // For example, with "f-##.pcx", where f-00 is missing and f-01 and f-02 exist but f-03
        // doesn't, the inputs become f-01 and f-02.
        int n = exists(numberedName(pattern, 0)) ? 0 : 1;
        for (; exists(numberedName(pattern, n)); ++n) inputs.push_back(numberedName(pattern, n));
        // When neither number 0 nor number 1 exists, the message names the file numbered 0.
        if (inputs.empty()) fail(pattern + ": no numbered files (" + numberedName(pattern, 0) + ")");
    }

    Loaders loaders(o);
    PictureFrames picture;
    // Colour cycles go from file to file where both formats carry them (IFF-ILBM).
    RangeSet ranges;
    for (const std::string& input : inputs) {
        // The first input becomes the picture and gives the colour ranges. Later inputs add only
        // their frames.
        PictureFrames loaded = loaders.load(input, o.frames);
        if (picture.frames.empty()) {
            picture = std::move(loaded);
            loaders.loadRanges(ranges);
            continue;
        }
        const DrawArea& first = *picture.frames[0];
        for (auto& frame : loaded.frames) {
            // Every later frame must match the first frame's size exactly, or the program ends.
            if (frame->Width() != first.Width() || frame->Height() != first.Height())
                fail(input + ": " + std::to_string(frame->Width()) + "x" +
                     std::to_string(frame->Height()) + " differs from the first picture's " +
                     std::to_string(first.Width()) + "x" + std::to_string(first.Height()));
            picture.frames.push_back(std::move(frame));
        }
    }
    // --rate overrides the rate of the loaded animation.
    if (o.rate > 0) picture.frameRate = o.rate;

    // The palette file is read with the input's --bits and given to every frame. The pixel indices
    // stay as they are, so only the colours change.
    if (!o.paletteFile.empty()) {
        RawLoader paletteLoader;
        paletteLoader.setBitsPerGun(o.bits);
        paletteLoader.setName(o.paletteFile.c_str());
        std::unique_ptr<Palette> palette(paletteLoader.loadPalette());
        if (!palette) fail(o.paletteFile + ": " + paletteLoader.failure());
        for (auto& frame : picture.frames) frame->set_palette(palette.get());
    } else {
        // Frames from several files share the first one's colours.
        const Palette* palette = picture.frames[0]->palette();
        for (size_t i = 1; palette && i < picture.frames.size(); ++i)
            remapTo(*picture.frames[i], *palette);
    }

    // ".ppm" promises colour: it is written as a pixmap, not as the PBM format's greymap.
    auto newSaver = [&]() {
        // A "ppm" word, from --to or the extension, picks PpmSaver whatever format was resolved.
        // Raw savers get the --out settings or, failing them, the input's.
        std::unique_ptr<PictureSaver> saver;
        if (outputWord(o.toWord, output) == "ppm")
            saver = std::make_unique<PpmSaver>();
        else
            saver = to->newSaver();
        if (auto* raw = dynamic_cast<RawSaver*>(saver.get())) {
            raw->setPalettePosition(o.outPosition >= 0 ? o.outPosition : o.position);
            raw->setBitsPerGun(o.outBits >= 0 ? o.outBits : o.bits);
        }
        return saver;
    };
    // One saver writes every output file, including each numbered file.
    std::unique_ptr<PictureSaver> saver = newSaver();
    // An empty failure text is replaced by "cannot save".
    auto failSave = [&](const std::string& name) {
        fail(name + ": " + (saver->failure().empty() ? "cannot save" : saver->failure()));
    };

    // A single frame goes to one file with the colour ranges, unless --frames was given with a '#'
    // run in the output name.
    if (picture.frames.size() == 1 && !(o.frames && hasNumberRun(output))) {
        saver->setName(output.c_str());
        saver->setRanges(&ranges);
        if (!saver->savePicture(*picture.frames[0])) failSave(output);
        return 0;
    }
    // A saver that takes frames gets all of them with frame 0's palette and the rate; no colour
    // ranges are passed.
    if (saver->savesFrames()) {
        FramesToSave frames;
        for (const auto& frame : picture.frames) frames.frames.push_back(frame.get());
        frames.palette = picture.frames[0]->palette();
        frames.frameRate = picture.frameRate;
        saver->setName(output.c_str());
        if (!saver->saveFrames(frames)) failSave(output);
        return 0;
    }
    // A format without frames: one numbered file a frame.
    for (size_t i = 0; i < picture.frames.size(); ++i) {
        // For example, "out.pcx" with three frames gives out-000.pcx, out-001.pcx and out-002.pcx.
        const std::string name = numberedName(output, int(i));
        saver->setName(name.c_str());
        if (!saver->savePicture(*picture.frames[i])) failSave(name);
    }
    return 0;
}
