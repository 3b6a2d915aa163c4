/*
 * Saves pictures and palettes as headerless bytes through AtomicFile. The palette is converted to
 * 768 bytes at the chosen bits per gun and written before or after the pixel rows as configured.
 * The file is committed only when every write succeeded.
 */
#include "files/RawSaver.h"

#include "base/DrawArea.h"
#include "files/AtomicFile.h"
#include "files/ColorBytes.h"

#include <algorithm>
#include <new>

void RawSaver::setPalettePosition(int position) {
    palettePosition_ = std::clamp(position, int(kRawNoPalette), int(kRawPaletteBehind));
}

bool RawSaver::savePicture(const DrawArea& area) {
    clearFailure();
    try {
        uint8_t paletteBytes[768];
        paletteToBytes(area.palette(), paletteBytes, bitsPerGun_);
        AtomicFile file(name());
        FILE* f = file.stream();
        if (!f) {
            setFailure(file.failure());
            return false;
        }
        // Unlike a plain stream write, every write is checked, so that a short
        // one never replaces the previous file.
        bool ok = true;
        if (palettePosition_ == kRawPaletteBefore)
            ok = std::fwrite(paletteBytes, 1, 768, f) == 768;
        const int w = area.Width(), h = area.Height();
        const uint8_t* pixels = area.pixels();
        if (w > 0 && h > 0 && pixels) {
            // When rows are packed without padding, the pixels go out in one write. Otherwise each
            // row of w bytes is written from its stride offset, and the loop stops at the first
            // short write.
            if (area.stride() == w) {
                ok = ok && std::fwrite(pixels, 1, size_t(w) * h, f) == size_t(w) * h;
            } else {
                for (int y = 0; ok && y < h; y++)
                    ok = std::fwrite(pixels + size_t(y) * area.stride(), 1, w, f) == size_t(w);
            }
        }
        if (palettePosition_ == kRawPaletteBehind)
            ok = ok && std::fwrite(paletteBytes, 1, 768, f) == 768;
        // After noteError no commit is attempted, so the previous file is kept and file.failure()
        // becomes the reason.
        if (!ok) file.noteError();
        if (ok && file.commit()) return true;
        setFailure(file.failure());
        return false;
    } catch (const std::bad_alloc&) {
        setFailure("out of memory");
        return false;
    }
}

bool RawSaver::savePalette(const DrawArea& area) {
    try {
        uint8_t paletteBytes[768];
        paletteToBytes(area.palette(), paletteBytes, bitsPerGun_);
        AtomicFile file(name());
        FILE* f = file.stream();
        // A null stream skips both branches and reports the AtomicFile's failure; a short write is
        // noted and never committed.
        if (f && std::fwrite(paletteBytes, 1, 768, f) != 768) file.noteError();
        else if (f && file.commit()) return true;
        setFailure(file.failure());
        return false;
    } catch (const std::bad_alloc&) {
        setFailure("out of memory");
        return false;
    }
}
