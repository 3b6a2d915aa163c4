/*
 * Reads IFF-ILBM and chunky PBM pictures into an IlbmImage. Reader walks the chunks to the end of
 * the file: it keeps the latest BMHD, CMAP and GRAB, and appends each CRNG or CCRT cycle. A BODY
 * is decoded at once with the BMHD read so far, so a BODY before any BMHD yields no pixels.
 * decodeIlbm and decodePbm first check that ByteRun1 data unpacks, then allocate and unpack it
 * into one byte per pixel. readIlbm clears the image on every failure, so callers see a whole
 * picture or an empty record.
 */
#include "files/IlbmReader.h"

#include "files/Bitplanes.h"
#include "files/ByteOrder.h"
#include "files/ByteRun1.h"
#include "files/FileAccess.h"
#include "files/kit/KitImage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace {

// A plane row may take at most this many compressed bytes.
constexpr int64_t kPlaneRowSourceLimit = 32767;

struct Bmhd {
    int width = 0;
    int height = 0;
    int planes = 0;
    int compression = 0;
};

// Reads all 20 bytes of a BMHD in file order and keeps only the size, plane count and compression;
// any short read fails.
bool readBmhd(FILE* f, Bmhd& h) {
    uint16_t width, height, x, y, transparent, pageWidth, pageHeight;
    uint8_t planes, masking, compression, pad, xAspect, yAspect;
    if (!readBe16(f, width) || !readBe16(f, height) || !readBe16(f, x) || !readBe16(f, y) ||
        !readU8(f, planes) || !readU8(f, masking) || !readU8(f, compression) || !readU8(f, pad) ||
        !readBe16(f, transparent) || !readU8(f, xAspect) || !readU8(f, yAspect) ||
        !readBe16(f, pageWidth) || !readBe16(f, pageHeight))
        return false;
    h.width = width;
    h.height = height;
    h.planes = planes;
    h.compression = compression;
    return true;
}

// nothrow: a failed allocation gives null, which callers report as out of memory, rather than
// throwing.
std::unique_ptr<uint8_t[]> allocate(uint64_t n) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[n]);
}

// Interleaved bitplanes, plain or ByteRun1, to chunky pixels.
std::unique_ptr<uint8_t[]> decodeIlbm(const uint8_t* body, uint64_t n, const Bmhd& h,
                                      const char*& why) {
    const size_t rowBytes = planeRowBytes(h.width);
    const uint64_t pixelCount = uint64_t(h.width) * h.height;
    const int planes = h.planes;

    if (h.compression == 0) {
        // The plain body must hold every plane row of every row: with 5 planes and 40-byte plane
        // rows, 200 rows need 40000 bytes.
        if (n < uint64_t(planes) * rowBytes * h.height) {
            why = "BODY chunk too short for the picture";
            return nullptr;
        }
        auto pixels = allocate(pixelCount);
        if (!pixels) {
            why = "out of memory";
            return nullptr;
        }
        for (int y = 0; y < h.height; y++)
            planesToChunky(body + uint64_t(y) * planes * rowBytes, planes, rowBytes, h.width,
                           pixels.get() + uint64_t(y) * h.width);
        return pixels;
    }

    // ByteRun1: make sure the whole body unpacks before the picture is allocated,
    // so that a broken file never costs more memory than its own size.
    const uint8_t* end = body + n;
    // src moves on with each call, so each plane row decodes from where the previous one ended.
    const uint8_t* src = body;
    for (int y = 0; y < h.height; y++)
        for (int i = 0; i < planes; i++)
            if (!checkByteRun1(src, std::min<int64_t>(kPlaneRowSourceLimit, end - src),
                               static_cast<int64_t>(rowBytes))) {
                why = "broken or truncated ByteRun1 data";
                return nullptr;
            }

    // Only the first eight planes fit into a byte per pixel; extra planes are still walked so that
    // src stays in step.
    const int kept = std::min(planes, 8);
    auto pixels = allocate(pixelCount);
    auto rows = allocate(uint64_t(kept) * rowBytes);
    if (!pixels || !rows) {
        why = "out of memory";
        return nullptr;
    }
    // Rewound for the second pass over the same data.
    src = body;
    for (int y = 0; y < h.height; y++) {
        for (int i = 0; i < planes; i++) {
            int64_t limit = std::min<int64_t>(kPlaneRowSourceLimit, end - src);
            if (i < kept) {
                uint8_t* dst = rows.get() + i * rowBytes;
                // The results are not checked because the first pass proved that this data
                // unpacks.
                unpackByteRun1(src, limit, dst, static_cast<int64_t>(rowBytes));
            } else {
                checkByteRun1(src, limit, static_cast<int64_t>(rowBytes));
            }
        }
        // rows holds one picture row at a time and is overwritten for the next.
        planesToChunky(rows.get(), kept, rowBytes, h.width, pixels.get() + uint64_t(y) * h.width);
    }
    return pixels;
}

// Chunky "PBM " body: one byte per pixel, plain or ByteRun1.
std::unique_ptr<uint8_t[]> decodePbm(const uint8_t* body, uint64_t n, const Bmhd& h,
                                     const char*& why) {
    const uint64_t pixelCount = uint64_t(h.width) * h.height;
    if (h.compression == 0) {
        if (n < pixelCount) {
            why = "BODY chunk too short for the picture";
            return nullptr;
        }
        auto pixels = allocate(pixelCount);
        if (pixels)
            std::memcpy(pixels.get(), body, pixelCount);
        else
            why = "out of memory";
        return pixels;
    }
    const uint8_t* src = body;
    // A PBM body is one ByteRun1 stream for the whole picture, not one per row, limited only by
    // the body's size.
    if (!checkByteRun1(src, static_cast<int64_t>(n), static_cast<int64_t>(pixelCount))) {
        why = "broken or truncated ByteRun1 data";
        return nullptr;
    }
    auto pixels = allocate(pixelCount);
    if (!pixels) {
        why = "out of memory";
        return nullptr;
    }
    src = body;
    uint8_t* dst = pixels.get();
    // Cannot fail, because the check above walked the same data with the same limits.
    unpackByteRun1(src, static_cast<int64_t>(n), dst, static_cast<int64_t>(pixelCount));
    return pixels;
}

// Holds the state of one read: the latest BMHD, the one the body was decoded with, whether the
// FORM is PBM, and the failure text.
class Reader {
public:
    Reader(FILE* file, IlbmImage& image) : file_(file), image_(image) {}

    // Why read() failed.
    std::string reason() const { return why_ ? why_ : "cannot read the file"; }

    bool read() {
        int64_t length = bytesLeft(file_);
        if (length < 0) return fail("cannot read the file");

        uint8_t id[4], type[4];
        uint32_t formSize;
        if (std::fread(id, 1, 4, file_) != 4 || !readBe32(file_, formSize) ||
            std::fread(type, 1, 4, file_) != 4)
            return fail(std::ferror(file_) ? "read error" : "not an IFF file");
        if (std::memcmp(id, "FORM", 4) != 0) return fail("not an IFF file");
        if (std::memcmp(type, "ILBM", 4) == 0)
            pbm_ = false;
        else if (std::memcmp(type, "PBM ", 4) == 0)
            pbm_ = true;
        else
            return fail("IFF FORM is neither ILBM nor PBM");

        // Chunks are read up to the end of the file, whatever the FORM size says.
        int64_t pos = 12;
        while (pos < length) {
            uint32_t n;
            if (std::fread(id, 1, 4, file_) != 4 || !readBe32(file_, n))
                return fail("truncated chunk header");
            // p is where this chunk's data starts, and left is how many file bytes follow that
            // point.
            const int64_t p = pos + 8;
            const int64_t left = length - p;
            if (std::memcmp(id, "BMHD", 4) == 0) {
                // BMHD is read as 20 bytes, whatever the chunk size says; a second BMHD replaces
                // the first.
                if (!readBmhd(file_, bmhd_)) return fail("truncated BMHD chunk");
            } else if (std::memcmp(id, "CMAP", 4) == 0) {
                if (!readCmap(n, left)) return false;
            } else if (std::memcmp(id, "GRAB", 4) == 0) {
                uint16_t x, y;
                if (!readBe16(file_, x) || !readBe16(file_, y)) return fail("truncated GRAB chunk");
                image_.grabX = x;
                image_.grabY = y;
            } else if (std::memcmp(id, "BODY", 4) == 0) {
                if (!readBody(n, left)) return false;
            } else if (std::memcmp(id, "CRNG", 4) == 0) {
                readCrng(n, left);
            } else if (std::memcmp(id, "CCRT", 4) == 0) {
                readCcrt(n, left);
            }
            // Every chunk is followed by a pad byte when it ends at an odd offset.
            pos = p + n + ((p + n) & 1);
            // The seek also skips unknown chunks and any bytes a handler left unread; at the end
            // of the file it is not needed.
            if (pos < length && fseeko(file_, pos, SEEK_SET) != 0) return fail("seek error");
        }

        // The pixels keep the size they were decoded with, whatever a later BMHD says.
        const Bmhd& size = image_.pixelStore ? bodyBmhd_ : bmhd_;
        image_.width = size.width;
        image_.height = size.height;
        image_.depth = size.planes;
        // pixels is null when no BODY was decoded, including when the picture has no pixels.
        image_.pixels = image_.pixelStore.get();
        image_.colorMap = image_.colorMapStore.get();
        return true;
    }

private:
    // Only the pointer is kept, so the text must outlive the Reader; built messages therefore live
    // in limitText_.
    bool fail(const char* why) {
        why_ = why;
        return false;
    }

    bool readCmap(uint32_t n, int64_t left) {
        if (n > left) return fail("truncated CMAP chunk");
        // A trailing partial entry is ignored: n = 50 gives 16 colours from 48 bytes, and the seek
        // after the chunk skips the other two.
        const uint32_t count = n / 3;
        // At least one byte is allocated, so an empty CMAP still leaves a store, with colorCount
        // 0.
        auto map = allocate(n ? n : 1);
        if (!map) return fail("out of memory");
        if (std::fread(map.get(), 1, 3 * size_t(count), file_) != 3 * size_t(count))
            return fail("truncated CMAP chunk");
        // A later CMAP replaces an earlier one.
        image_.colorMapStore = std::move(map);
        image_.colorCount = static_cast<int>(count);
        return true;
    }

    // Colour cycles are extras: a short or truncated cycling chunk is skipped, not an error.
    void readCrng(uint32_t n, int64_t left) {
        uint8_t d[8];
        if (n < sizeof d || left < int64_t(sizeof d) ||
            std::fread(d, 1, sizeof d, file_) != sizeof d)
            return;
        // pad (16 bits), rate, flags (bit 0 active, bit 1 reverse), low, high
        const int flags = loadBe16(d + 4);
        addCycle(loadBe16(d + 2), flags & 1, flags & 2, d[6], d[7]);
    }

    void readCcrt(uint32_t n, int64_t left) {
        uint8_t d[14];
        if (n < sizeof d || left < int64_t(sizeof d) ||
            std::fread(d, 1, sizeof d, file_) != sizeof d)
            return;
        // direction (16 bits: 0 still, 1 forward, -1 backward), start, end, seconds and
        // microseconds between steps (32 bits each), pad
        const auto direction = static_cast<int16_t>(loadBe16(d));
        // The delay between steps, in microseconds.
        const uint64_t delayUs = uint64_t(loadBe32(d + 4)) * 1000000 + loadBe32(d + 8);
        // 16384 units of rate are 60 steps a second.
        const uint64_t rate =
            delayUs == 0 ? 16384 : (16384ull * 1000000 / 60 + delayUs / 2) / delayUs;
        // The clamp keeps the rate between 1 and 16384, so a cycle never runs faster than 60 steps
        // a second.
        addCycle(static_cast<int>(std::clamp<uint64_t>(rate, 1, 16384)), direction != 0,
                 direction < 0, d[2], d[3]);
    }

    void addCycle(int rate, bool active, bool reverse, int low, int high) {
        IlbmCycle cycle;
        cycle.rate = rate;
        cycle.active = active;
        cycle.reverse = reverse;
        // Swapped when the file gives the registers in reverse order.
        cycle.low = std::min(low, high);
        cycle.high = std::max(low, high);
        image_.cycles.push_back(cycle);
    }

    bool readBody(uint32_t n, int64_t left) {
        if (n > left) return fail("truncated BODY chunk");
        // Any earlier body is dropped, so only the last BODY chunk counts.
        image_.pixelStore.reset();
        const uint64_t pixelCount = uint64_t(bmhd_.width) * bmhd_.height;
        // With no BMHD yet, or a zero size, the body is skipped and no pixels result.
        if (pixelCount == 0) return true; // nothing to show
        // Pictures over the pixel limit, and an ILBM without planes, whose picture no file
        // length could justify, are refused before anything is allocated.
        if (!pbm_ && bmhd_.planes == 0) return fail("ILBM without bitplanes");
        if (pixelCount > uint64_t(KitImage::pixelLimit())) {
            limitText_ = "picture larger than the limit " +
                         std::to_string(KitImage::pixelLimit()) + " pixels";
            return fail(limitText_.c_str());
        }
        // When n is odd the buffer gets one more byte, set to zero; only n bytes are read into it.
        auto body = allocate(uint64_t(n) + (n & 1));
        if (!body) return fail("out of memory");
        if (n & 1) body[n] = 0;
        if (std::fread(body.get(), 1, n, file_) != n) return fail("truncated BODY chunk");
        // The decoders report a failure through why_ and a null result.
        image_.pixelStore = pbm_ ? decodePbm(body.get(), n, bmhd_, why_)
                                 : decodeIlbm(body.get(), n, bmhd_, why_);
        bodyBmhd_ = bmhd_;
        return image_.pixelStore != nullptr;
    }

    FILE* file_;
    IlbmImage& image_;
    Bmhd bmhd_;
    Bmhd bodyBmhd_; // the header the pixels were decoded with
    bool pbm_ = false;
    const char* why_ = nullptr;
    std::string limitText_;
};

} // namespace

// Returns 1 on success and 0 otherwise; a null file gives 0 without touching reason.
int readIlbm(FILE* file, IlbmImage& image, std::string* reason) {
    image = IlbmImage{};
    if (!file) return 0;
    Reader reader(file, image);
    if (reader.read()) return 1;
    if (reason) *reason = reader.reason();
    // A failed read leaves no partial fields behind.
    image = IlbmImage{};
    return 0;
}

int readIlbm(const char* name, IlbmImage& image, std::string* reason) {
    image = IlbmImage{};
    if (!name) return 0;
    std::string why;
    FILE* file = openForReading(name, why);
    if (!file) {
        if (reason) *reason = why;
        return 0;
    }
    int ok = readIlbm(file, image, reason);
    // A close error turns a successful read into a failure, reported as a read error.
    if (std::fclose(file) != 0 && ok) {
        ok = 0;
        if (reason) *reason = "read error";
    }
    if (!ok) image = IlbmImage{};
    return ok;
}
