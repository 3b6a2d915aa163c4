#include "files/kit/KitFormats.h"

#include "files/kit/GifReader.h"
#include "files/kit/GifWriter.h"
#include "files/kit/KitFile.h"
#include "files/kit/PcxReader.h"
#include "files/kit/PcxWriter.h"
#include "files/kit/PnmReader.h"
#include "files/kit/PnmWriter.h"
#include "files/kit/TgaReader.h"
#include "files/kit/TgaWriter.h"
#include "files/kit/WuQuantizer.h"

namespace {

const KitFormat kFormats[] = {
    {"gif", "gif", GifReader::identify, GifReader::read, GifWriter::encode},
    {"pcx", "pcx", PcxReader::identify, PcxReader::read, PcxWriter::encode},
    {"tga", "tga", TgaReader::identify, TgaReader::read, TgaWriter::encode},
    {"pbm", "pbm", PnmReader::identify, PnmReader::read, PnmWriter::encode},
};

const KitFormat kPixmap = {"ppm", "ppm", PnmReader::identify, PnmReader::read,
                           PnmWriter::encodePixmap};

bool sameWord(std::string_view a, const char* b) {
    std::string_view w(b);
    if (a.size() != w.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = w[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

std::span<const KitFormat> kitFormats() {
    return kFormats;
}

const KitFormat& kitPixmapFormat() {
    return kPixmap;
}

const KitFormat* findKitFormat(std::string_view name) {
    for (const KitFormat& f : kFormats) {
        if (sameWord(name, f.name) || sameWord(name, f.extension)) return &f;
    }
    // The netpbm family shares one reader and writer.
    if (sameWord(name, "pgm") || sameWord(name, "ppm") || sameWord(name, "pnm"))
        return &kFormats[3];
    return nullptr;
}

KitStatus kitRead(const KitFormat& format, std::FILE* file, KitImage& out) {
    out.free();
    std::vector<uint8_t> bytes;
    KitStatus status = kit::readStream(file, bytes);
    if (!status) return status;
    return format.read(bytes, out);
}

KitStatus kitReadPath(const KitFormat& format, const char* path, KitImage& out) {
    out.free();
    std::vector<uint8_t> bytes;
    KitStatus status = kit::readPath(path, bytes);
    if (!status) return status;
    return format.read(bytes, out);
}

KitStatus kitWrite(const KitFormat& format, const char* path, const KitImage& image) {
    std::vector<uint8_t> bytes;
    KitStatus status = format.encode(image, bytes);
    if (!status) return status;
    return kit::writePathReplacing(path, bytes);
}

KitStatus kitQuantize(const KitImage& in, KitImage& out, int colours) {
    return WuQuantizer::quantize(in, out, colours);
}

void kitFree(KitImage& image) {
    image.free();
}
