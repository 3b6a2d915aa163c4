/*
 * Writes an indexed picture as an uncompressed IFF-ILBM file through AtomicFile. writeIlbm first
 * checks that every size fits the BMHD's 16-bit fields and the FORM's 32-bit length. It then
 * allocates one conversion buffer and writes the header chunks in a fixed order (BMHD, CMAP, one
 * CRNG per cycle, CAMG, GRAB). Last comes the BODY, built from blocks of chunky rows turned into
 * bitplanes by chunkyToPlanes. The file is committed only when every write succeeded; otherwise
 * the reason comes from AtomicFile.
 */
#include "files/IlbmWriter.h"

#include "files/AtomicFile.h"
#include "files/Bitplanes.h"
#include "files/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Rows are converted and written in blocks of about this many bytes.
constexpr size_t kBlockBytes = 1 << 18;

// A zero-byte write succeeds without calling fwrite, so an empty CMAP or an absent pad byte costs
// nothing.
bool put(FILE* f, const void* data, size_t n) {
    return n == 0 || std::fwrite(data, 1, n, f) == n;
}

bool writeChunkHeader(FILE* f, const char* id, uint32_t length) {
    return put(f, id, 4) && writeBe32(f, length);
}

} // namespace

int writeIlbm(const char* name, const IlbmImage& image, std::string* reason) {
    auto fail = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return 0;
    };
    const int w = image.width, h = image.height, planes = image.depth, k = image.colorCount;
    // What the BMHD and the chunk lengths cannot express is refused.
    if (w < 1 || w > 0xFFFF || h < 1 || h > 0xFFFF || planes < 1 || planes > 0xFF || k < 0 ||
        !image.pixels || (k > 0 && !image.colorMap))
        return fail("picture too large for IFF-ILBM");
    const size_t rowBytes = planeRowBytes(w);
    const uint64_t bodyLength = uint64_t(h) * rowBytes * planes;
    const uint64_t cmapLength = 3 * uint64_t(k);
    const uint64_t cmapPad = cmapLength & 1; // keeps the following chunks at even offsets
    // Each colour cycle is a CRNG chunk of 8 bytes after the CMAP.
    const uint64_t crngLength = 16 * uint64_t(image.cycles.size());
    // 72 counts the fixed parts inside the FORM: the type "ILBM" (4), BMHD with its header (28),
    // the CMAP header (8), CAMG and GRAB with their headers (12 each) and the BODY header (8).
    const uint64_t formSize = bodyLength + cmapLength + cmapPad + crngLength + 72;
    if (formSize > 0xFFFFFFFFu) return fail("picture too large for IFF-ILBM");

    const size_t rowBlock = size_t(planes) * rowBytes;
    // There is at least one row per block even when a single row is larger than kBlockBytes; e.g.
    // with rowBlock = 200 bytes, 262144 / 200 gives 1310 rows per block.
    const int rowsPerBlock = static_cast<int>(std::max<size_t>(1, kBlockBytes / rowBlock));
    // The nothrow allocation turns a shortage into a reason instead of an exception, and it
    // happens before the file is opened, so nothing is created when memory is short.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[rowBlock * rowsPerBlock]);
    if (!block) return fail("out of memory");

    AtomicFile file(name);
    FILE* f = file.stream();
    if (!f) return fail(file.failure());

    uint8_t bmhd[20];
    storeBe16(bmhd + 0, static_cast<uint16_t>(w));
    storeBe16(bmhd + 2, static_cast<uint16_t>(h));
    storeBe16(bmhd + 4, 0); // x position
    storeBe16(bmhd + 6, 0); // y position
    bmhd[8] = static_cast<uint8_t>(planes);
    bmhd[9] = 0;             // masking
    bmhd[10] = 0;            // compression
    bmhd[11] = 0;            // pad
    storeBe16(bmhd + 12, 0); // transparent colour
    bmhd[14] = 1;            // x aspect
    bmhd[15] = 1;            // y aspect
    storeBe16(bmhd + 16, 640);
    storeBe16(bmhd + 18, 512);
    static const uint8_t camg[4] = {0, 0, 128, 4};
    const uint8_t zero = 0;

    // Each step runs only while every earlier one succeeded; ok turns false at the first failed
    // write, and the later writes are skipped.
    bool ok = put(f, "FORM", 4) && writeBe32(f, static_cast<uint32_t>(formSize)) &&
              put(f, "ILBM", 4) && writeChunkHeader(f, "BMHD", 20) && put(f, bmhd, 20) &&
              writeChunkHeader(f, "CMAP", static_cast<uint32_t>(cmapLength)) &&
              put(f, image.colorMap, cmapLength) && put(f, &zero, cmapPad);
    for (const IlbmCycle& cycle : image.cycles) {
        uint8_t crng[8];
        storeBe16(crng, 0); // pad
        storeBe16(crng + 2, static_cast<uint16_t>(cycle.rate));
        storeBe16(crng + 4,
                  static_cast<uint16_t>((cycle.active ? 1 : 0) | (cycle.reverse ? 2 : 0)));
        crng[6] = static_cast<uint8_t>(cycle.low);
        crng[7] = static_cast<uint8_t>(cycle.high);
        ok = ok && writeChunkHeader(f, "CRNG", 8) && put(f, crng, 8);
    }
    ok = ok && writeChunkHeader(f, "CAMG", 4) && put(f, camg, 4) &&
         writeChunkHeader(f, "GRAB", 4) && writeBe16(f, static_cast<uint16_t>(image.grabX)) &&
         writeBe16(f, static_cast<uint16_t>(image.grabY)) &&
         writeChunkHeader(f, "BODY", static_cast<uint32_t>(bodyLength));

    // Each pass converts up to rowsPerBlock rows into block and writes them with one call; the
    // last block holds only the remaining h - y rows, and the loop stops at the first failed
    // write.
    for (int y = 0; ok && y < h; y += rowsPerBlock) {
        const int rows = std::min(rowsPerBlock, h - y);
        for (int r = 0; r < rows; r++)
            chunkyToPlanes(image.pixels + uint64_t(y + r) * w, w, planes, rowBytes,
                           block.get() + r * rowBlock);
        ok = put(f, block.get(), rows * rowBlock);
    }
    if (!ok) file.noteError();
    // commit runs only when all writes succeeded; on either kind of failure the reason is whatever
    // AtomicFile recorded.
    if (!ok || !file.commit()) return fail(file.failure());
    return 1;
}
