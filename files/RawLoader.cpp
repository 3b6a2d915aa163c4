/*
 * Loads headerless pictures and 768-byte palettes from stdio streams; the named-file variants
 * open, read and close the file through readNamedFile. A picture load checks the set size and
 * compares the bytes it needs with what is left in the file. It then reads palette and pixels in
 * the configured order and gives the area the file's palette, the preferred palette or the default
 * one.
 */
#include "files/RawLoader.h"

#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "files/ByteOrder.h"
#include "files/FileAccess.h"
#include "files/kit/KitImage.h"
#include "files/kit/KitMemory.h"
#include "palette/DefaultPalette.h"
#include "palette/Palette.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <memory>
#include <new>

namespace {

constexpr size_t kPaletteBytes = 768;

bool readAll(FILE* f, uint8_t* p, size_t n) {
    return std::fread(p, 1, n, f) == n;
}

} // namespace

void RawLoader::setPalettePosition(int position) {
    // For example, 5 becomes kRawPaletteBehind and -1 becomes kRawNoPalette, so loadPicture only
    // ever sees one of its three layouts.
    palettePosition_ = std::clamp(position, int(kRawNoPalette), int(kRawPaletteBehind));
}

std::unique_ptr<DrawArea> RawLoader::loadPicture(FILE* file) {
    clearFailure();
    usePreferredPixelLimit();
    try {
        if (!file) return nullptr;
        if (KitStatus size = KitImage::checkSize(width_, height_, "raw picture"); !size) {
            setFailure(size.reason());
            return nullptr;
        }
        const uint64_t pixelCount = uint64_t(width_) * uint64_t(height_);
        // Example: 320x200 with a palette needs 64000 + 768 = 64768 bytes; the product is formed
        // in 64 bits.
        const uint64_t need = pixelCount + (palettePosition_ != kRawNoPalette ? kPaletteBytes : 0);
        // Refuse sizes the file cannot hold before anything is allocated.
        const int64_t left = bytesLeft(file);
        // A negative result from bytesLeft is refused in the same way as a short file.
        if (left < 0 || uint64_t(left) < need) {
            setFailure("file too short: " + std::to_string(need) + " bytes needed for " +
                       std::to_string(width_) + "x" + std::to_string(height_) +
                       (palettePosition_ != kRawNoPalette ? " and the palette" : ""));
            return nullptr;
        }

        uint8_t paletteBytes[kPaletteBytes];
        std::unique_ptr<uint8_t[]> pixels(kit::newLarge(pixelCount));
        // A null result from kit::newLarge becomes bad_alloc, so it reaches the same out of memory
        // report as other allocation failures.
        if (!pixels) throw std::bad_alloc();
        // Short-circuit order gives the file layout: palette first only for kRawPaletteBefore,
        // then the pixels, then the palette only for kRawPaletteBehind; reading stops at the first
        // short read.
        if ((palettePosition_ == kRawPaletteBefore &&
             !readAll(file, paletteBytes, kPaletteBytes)) ||
            !readAll(file, pixels.get(), pixelCount) ||
            (palettePosition_ == kRawPaletteBehind &&
             !readAll(file, paletteBytes, kPaletteBytes))) {
            setFailure("read error");
            return nullptr;
        }

        auto area = std::make_unique<DrawArea>(std::move(pixels), width_, height_);
        if (palettePosition_ != kRawNoPalette) {
            // The 768 bytes are taken as 256 entries at bitsPerGun_ bits per gun.
            Palette palette(paletteBytes, 256, bitsPerGun_);
            area->set_palette(&palette);
        } else if (preferences) {
            Palette palette;
            preferences->getPalette(palette);
            area->set_palette(&palette);
        } else {
            Palette palette = defaultPalette();
            area->set_palette(&palette);
        }
        return area;
    } catch (const std::bad_alloc&) {
        setFailure("out of memory");
        return nullptr;
    }
}

template <class T>
std::unique_ptr<T> RawLoader::readNamedFile(std::unique_ptr<T> (RawLoader::*read)(FILE*)) {
    FILE* file = openNamedFile();
    if (!file) return nullptr;
    std::unique_ptr<T> result = (this->*read)(file);
    // A failing fclose turns even a successful read into a null result with a read error.
    if (std::fclose(file) != 0) {
        setFailure("read error");
        return nullptr;
    }
    return result;
}

std::unique_ptr<DrawArea> RawLoader::loadPicture() {
    return readNamedFile<DrawArea>(&RawLoader::loadPicture);
}

std::unique_ptr<Palette> RawLoader::loadPalette(FILE* file) {
    clearFailure();
    try {
        uint8_t bytes[kPaletteBytes];
        if (!file) return nullptr;
        if (!readAll(file, bytes, kPaletteBytes)) {
            // ferror separates a stream failure from a file that simply ends before 768 bytes.
            setFailure(std::ferror(file) ? "read error" : "palette file shorter than 768 bytes");
            return nullptr;
        }
        return std::make_unique<Palette>(bytes, 256, bitsPerGun_);
    } catch (const std::bad_alloc&) {
        setFailure("out of memory");
        return nullptr;
    }
}

std::unique_ptr<Palette> RawLoader::loadPalette() {
    return readNamedFile<Palette>(&RawLoader::loadPalette);
}
