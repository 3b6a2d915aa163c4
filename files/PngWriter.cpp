/*
 * Encodes a mapped kit picture as a palette PNG through libpng, either to a stdio stream or to a
 * byte vector. Both entry points fill a Sink and share writeTo, which checks the picture, creates
 * the libpng structures and runs encodeGuarded under setjmp. The error and write callbacks record
 * in the Sink why writing stopped. After a jump, writeTo reports an errno first, then a memory
 * failure, then libpng's own message.
 */
#include "files/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Where libpng's output goes, and what went wrong.
struct Sink {
    // Exactly one of file and bytes is set: writeBytes writes to the file when it is non-null and
    // appends to bytes otherwise.
    std::FILE* file;
    std::vector<uint8_t>* bytes;
    int error;
    bool noMemory;
    char message[160];
};

void onError(png_structp png, png_const_charp message) {
    Sink* sink = static_cast<Sink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    // The jump returns to the setjmp in encodeGuarded, which then returns false; the message stays
    // in the sink for writeTo.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, size_t count) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->file) {
        if (std::fwrite(data, 1, count, sink->file) != count) {
            // A zero errno still becomes EIO, so writeTo, which tests error before noMemory,
            // reports this as a system failure.
            sink->error = errno ? errno : EIO;
            png_error(png, "write failed");
        }
        return;
    }
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + count);
    } catch (...) {
        sink->noMemory = true;
    }
    // png_error is called after the catch block rather than inside it, so the jump never leaves a
    // handler that is still running.
    if (sink->noMemory) png_error(png, "out of memory");
}

// The stream is flushed by whoever owns it.
void flushNothing(png_structp) {}

// Writes the picture. libpng may jump out of any call here, so every local is trivially
// destructible.
bool encodeGuarded(png_structp png, png_infop info, const KitImage& image) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Entries past image.colours stay black because the array is zero-initialised; all 256 are
    // written so every 8-bit index has a palette entry.
    png_color palette[256] = {};
    for (int i = 0; i < image.colours && i < 256; ++i)
        palette[i] = {image.colourMap[3 * i], image.colourMap[3 * i + 1],
                      image.colourMap[3 * i + 2]};
    png_set_PLTE(png, info, palette, 256);
    // Filters rarely pay for palette indices: their differences are not colour differences.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_set_compression_buffer_size(png, 64 * 1024); // fewer, larger IDAT chunks
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.row(y));
    png_write_end(png, nullptr);
    return true;
}

KitStatus writeTo(const KitImage& image, Sink& sink) {
    if (KitStatus status = checkMappedImage(image); !status) return status;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png) return KitStatus::failure("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return KitStatus::failure("out of memory");
    }
    png_set_write_fn(png, &sink, writeBytes, flushNothing);
    const bool written = encodeGuarded(png, info, image);
    png_destroy_write_struct(&png, &info);
    if (written) return KitStatus::success();
    if (sink.error) return KitStatus::systemFailure("cannot write", sink.error);
    if (sink.noMemory) return KitStatus::failure("out of memory");
    return KitStatus::failure(std::string("PNG: ") + sink.message);
}

} // namespace

KitStatus PngWriter::write(const KitImage& image, std::FILE* file) {
    if (!file) return KitStatus::failure("no file");
    Sink sink{file, nullptr, 0, false, {}};
    return writeTo(image, sink);
}

KitStatus PngWriter::encode(const KitImage& image, std::vector<uint8_t>& out) {
    Sink sink{nullptr, &out, 0, false, {}};
    return writeTo(image, sink);
}
