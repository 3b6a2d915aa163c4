#include "files/PngReader.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Deflate turns at most 1032 bytes of output into one byte of input (a 258-byte match in two
// bits). A file whose size times this is less than its pixel data is not a picture but a lie
// about its size, and is refused before its pixels are allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The bytes libpng reads from and the message of its first error.
struct Source {
    const uint8_t* data;
    size_t size;
    size_t at;
    char message[160];
};

// libpng's errors leave through its jump buffer, back into PngReader::read.
void onError(png_structp png, png_const_charp message) {
    Source* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, size_t count) {
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "truncated file");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// A colour sample shown over black with the given opacity.
inline uint8_t overBlack(uint8_t value, uint8_t alpha) {
    return uint8_t((unsigned(value) * alpha + 127) / 255);
}

// Turns one decoded row of `channels` bytes per pixel (grey+alpha, RGB or RGBA) into row y of
// the picture.
void convertRow(const uint8_t* in, int channels, KitImage& out, int y) {
    const size_t at = size_t(y) * size_t(out.width);
    uint8_t* red = out.pixels + at;
    if (channels == 2) {
        for (int x = 0; x < out.width; ++x, in += 2) red[x] = overBlack(in[0], in[1]);
        return;
    }
    uint8_t* green = out.green + at;
    uint8_t* blue = out.blue + at;
    if (channels == 3) {
        for (int x = 0; x < out.width; ++x, in += 3) {
            red[x] = in[0];
            green[x] = in[1];
            blue[x] = in[2];
        }
        return;
    }
    for (int x = 0; x < out.width; ++x, in += 4) {
        red[x] = overBlack(in[0], in[3]);
        green[x] = overBlack(in[1], in[3]);
        blue[x] = overBlack(in[2], in[3]);
    }
}

enum class Outcome { kRead, kTooLarge, kTooShort, kNoMemory };

// Decodes the picture. libpng may jump out of any call here, so every local is trivially
// destructible; scratch is the caller's to free.
Outcome decode(png_structp png, png_infop info, size_t fileSize, KitImage& out, uint8_t*& scratch) {
    png_set_user_limits(png, KitImage::kMaxSide, KitImage::kMaxSide);
    // Only the picture matters: every ancillary chunk but tRNS is skipped unread (its CRC is
    // still checked), so no text or profile is ever inflated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_benign_errors(png, 1);
    png_set_check_for_invalid_index(png, 0); // indices past the palette show black
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!KitImage::sizeAllowed(width, height)) return Outcome::kTooLarge;
    const uint64_t rawRow = (uint64_t(width) * png_get_channels(png, info) * bitDepth + 7) / 8;
    if (uint64_t(height) * (rawRow + 1) > uint64_t(fileSize) * kMaxDeflateRatio)
        return Outcome::kTooShort;

    const bool palette = colourType == PNG_COLOR_TYPE_PALETTE;
    const bool grey = !(colourType & PNG_COLOR_MASK_COLOR);
    if (bitDepth == 16) png_set_scale_16(png);
    if (bitDepth < 8) png_set_packing(png); // one byte per pixel, values as they are
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);

    // Palette and plain grey rows decode straight into the picture.
    const bool direct = channels == 1;
    const int levels = palette || bitDepth >= 8 ? 256 : 1 << bitDepth;
    const bool allocated =
        direct ? bool(out.allocate(int(width), int(height), 8, levels))
               : bool(out.allocate(int(width), int(height), grey ? 8 : 24, grey ? 256 : 0));
    if (!allocated) return Outcome::kNoMemory;
    if (palette) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) & PNG_INFO_PLTE) {
            for (int i = 0; i < count && i < 256; ++i) {
                out.colourMap[3 * i] = entries[i].red;
                out.colourMap[3 * i + 1] = entries[i].green;
                out.colourMap[3 * i + 2] = entries[i].blue;
            }
        }
    } else if (grey) {
        const int top = out.colours - 1;
        for (int i = 0; i <= top; ++i)
            std::memset(out.colourMap + 3 * i, (i * 255 + top / 2) / top, 3);
    }

    if (direct) {
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, out.pixels + size_t(y) * width, nullptr);
    } else {
        // An interlaced picture's passes refine whole rows, so all rows must be kept.
        const size_t rows = passes > 1 ? height : 1;
        scratch = static_cast<uint8_t*>(std::malloc(rowBytes * rows));
        if (!scratch) return Outcome::kNoMemory;
        if (passes > 1) {
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y)
                    png_read_row(png, scratch + rowBytes * y, nullptr);
            for (png_uint_32 y = 0; y < height; ++y)
                convertRow(scratch + rowBytes * y, channels, out, int(y));
        } else {
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, scratch, nullptr);
                convertRow(scratch, channels, out, int(y));
            }
        }
    }
    png_read_end(png, nullptr);
    return Outcome::kRead;
}

// Runs decode with libpng's jump buffer set here, where no local changes; false when libpng
// gave up with an error.
bool decodeGuarded(png_structp png, png_infop info, size_t fileSize, KitImage& out,
                   uint8_t*& scratch, Outcome& outcome) {
    if (setjmp(png_jmpbuf(png))) return false;
    outcome = decode(png, info, fileSize, out, scratch);
    return true;
}

} // namespace

bool PngReader::identify(std::span<const uint8_t> data) {
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

KitStatus PngReader::read(std::span<const uint8_t> data, KitImage& out) {
    out.free();
    if (!identify(data)) return KitStatus::failure("not a PNG file");

    Source source{data.data(), data.size(), 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    if (!png) return KitStatus::failure("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return KitStatus::failure("out of memory");
    }
    png_set_read_fn(png, &source, readBytes);
    uint8_t* scratch = nullptr;
    Outcome outcome = Outcome::kNoMemory;
    const bool jumped = !decodeGuarded(png, info, data.size(), out, scratch, outcome);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(scratch);

    if (jumped) {
        out.free();
        return KitStatus::failure(std::string("bad PNG: ") + source.message);
    }
    switch (outcome) {
    case Outcome::kRead:
        return KitStatus::success();
    case Outcome::kTooLarge:
        return KitImage::checkSize(width, height, "PNG");
    case Outcome::kTooShort:
        return KitStatus::failure("PNG data too short for its picture size");
    case Outcome::kNoMemory:
        break;
    }
    out.free();
    return KitStatus::failure("out of memory");
}
