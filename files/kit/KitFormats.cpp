/*
 * Connects format names to their readers and writers, and runs whole-file reads and writes through
 * them. Each read first loads the stream or path into a FileBytes buffer and hands the reader a
 * span of it. Each write encodes into a vector and then replaces the target file. kitReadMapped
 * makes two passes over the same buffer: CountingSink feeds every row to the quantiser, choose
 * builds the mapped record, and MappingSink maps the rows again into that record.
 */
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
    {"pcx", "pcx", PcxReader::identify, PcxReader::read, PcxWriter::encode, PcxReader::readRows},
    {"tga", "tga", TgaReader::identify, TgaReader::read, TgaWriter::encode, TgaReader::readRows},
    {"pbm", "pbm", PnmReader::identify, PnmReader::read, PnmWriter::encode, PnmReader::readRows},
};

// Not in kFormats, so findKitFormat never returns it, even for "ppm"; it is reached only through
// kitPixmapFormat.
const KitFormat kPixmap = {"ppm",           "ppm",
                           PnmReader::identify, PnmReader::read,
                           PnmWriter::encodePixmap, PnmReader::readRows};

// The first pass over a true-colour picture's rows: the quantiser counts them.
class CountingSink : public KitRowSink {
public:
    explicit CountingSink(WuQuantizer& quantizer) : quantizer_(quantizer) {}
    KitStatus begin(int width, int height) override {
        width_ = width;
        height_ = height;
        return quantizer_.start();
    }
    void row(int y, const uint8_t* rgb) override { quantizer_.count(rgb, width_, y); }
    int width_ = 0, height_ = 0;

private:
    WuQuantizer& quantizer_;
};

// The second pass: the quantiser maps each row into the mapped picture.
class MappingSink : public KitRowSink {
public:
    MappingSink(WuQuantizer& quantizer, KitImage& out) : quantizer_(quantizer), out_(out) {}
    // The second pass must see the size that choose allocated for, since row writes out_.width
    // bytes at y times out_.width into out_.pixels.
    KitStatus begin(int width, int height) override {
        return width == out_.width && height == out_.height
                   ? KitStatus::success()
                   : KitStatus::failure("picture changed while read");
    }
    void row(int y, const uint8_t* rgb) override {
        quantizer_.map(rgb, out_.width, out_.pixels + size_t(y) * size_t(out_.width));
    }

private:
    WuQuantizer& quantizer_;
    KitImage& out_;
};

// Only a is folded to lower case, so b must be written in lower case, as every table entry and
// netpbm word is: "GIF" matches "gif", but no a matches a b of "GIF".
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

// Each table entry's name and extension are tried first. "pgm", "ppm" and "pnm" then all give the
// pbm entry at index 3, which writes with PnmWriter::encode and not the pixmap writer.
const KitFormat* findKitFormat(std::string_view name) {
    for (const KitFormat& f : kFormats) {
        if (sameWord(name, f.name) || sameWord(name, f.extension)) return &f;
    }
    // The netpbm family shares one reader and writer.
    if (sameWord(name, "pgm") || sameWord(name, "ppm") || sameWord(name, "pnm"))
        return &kFormats[3];
    return nullptr;
}

// out is freed before anything can fail, so a failed read leaves an empty record. The span handed
// to the reader points into a buffer that lives only until this call returns.
KitStatus kitRead(const KitFormat& format, std::FILE* file, KitImage& out) {
    out.free();
    kit::FileBytes bytes;
    KitStatus status = kit::readStream(file, bytes);
    if (!status) return status;
    return format.read(bytes.span(), out);
}

KitStatus kitReadMapped(const KitFormat& format, std::FILE* file, KitImage& out,
                        KitReduction reduction) {
    out.free();
    kit::FileBytes bytes;
    KitStatus status = kit::readStream(file, bytes);
    if (!status) return status;
    if (format.readRows) {
        WuQuantizer quantizer(reduction.colours, reduction.dither);
        CountingSink counting(quantizer);
        bool trueColour = false;
        // When trueColour comes back false, nothing was streamed, and the code falls through to
        // the whole-picture read below.
        status = format.readRows(bytes.span(), counting, trueColour);
        if (!status) return status;
        if (trueColour) {
            status = quantizer.choose(counting.width_, counting.height_, out);
            if (!status) return status;
            MappingSink mapping(quantizer, out);
            status = format.readRows(bytes.span(), mapping, trueColour);
            // A failed second pass leaves out freed rather than half mapped.
            if (!status) out.free();
            return status;
        }
    }
    status = format.read(bytes.span(), out);
    // Formats without readRows, and pictures not streamed, land here; a depth 24 result is reduced
    // whole into a new record that is moved into out.
    if (status && out.depth == 24) {
        KitImage mapped;
        status = WuQuantizer::quantize(out, mapped, reduction.colours, reduction.dither);
        out = std::move(mapped);
    }
    return status;
}

KitStatus kitReadPath(const KitFormat& format, const char* path, KitImage& out) {
    out.free();
    kit::FileBytes bytes;
    KitStatus status = kit::readPath(path, bytes);
    if (!status) return status;
    return format.read(bytes.span(), out);
}

// The picture is encoded completely in memory first, so a failure to encode never touches the file
// at path.
KitStatus kitWrite(const KitFormat& format, const char* path, const KitImage& image) {
    std::vector<uint8_t> bytes;
    KitStatus status = format.encode(image, bytes);
    if (!status) return status;
    return kit::writePathReplacing(path, bytes);
}

KitStatus kitQuantize(const KitImage& in, KitImage& out, int colours, bool dither) {
    return WuQuantizer::quantize(in, out, colours, dither);
}

void kitFree(KitImage& image) {
    image.free();
}
