/*
 * Saves a DrawArea as IFF-ILBM by filling an IlbmImage, which borrows the pixels and colour map,
 * and passing it to writeIlbm; the area's colour ranges go along as cycles.
 */
#include "files/IffSaver.h"

#include "base/DrawArea.h"
#include "files/ColorBytes.h"
#include "files/IlbmWriter.h"
#include "palette/RangeSet.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

bool IffSaver::savePicture(const DrawArea& area) {
    clearFailure();
    try {
        const int w = area.Width(), h = area.Height();
        // An empty area fails before any memory is taken.
        if (w <= 0 || h <= 0 || !area.pixels()) {
            setFailure("no picture");
            return false;
        }
        uint8_t colorMap[768];
        // A null palette gives an all-zero colour map.
        paletteToBytes(area.palette(), colorMap);

        // The writer wants rows of exactly the width; copy when the area's stride differs.
        std::unique_ptr<uint8_t[]> packed;
        const uint8_t* pixels = area.pixels();
        // With width 320 and stride 328, each row's 320 bytes are copied and its 8 trailing bytes
        // skipped.
        if (area.stride() != w) {
            packed = std::make_unique_for_overwrite<uint8_t[]>(size_t(w) * h);
            for (int y = 0; y < h; y++)
                std::copy_n(area.pixels() + size_t(y) * area.stride(), w,
                            packed.get() + size_t(y) * w);
            pixels = packed.get();
        }

        IlbmImage image;
        image.width = w;
        image.height = h;
        image.depth = 8;
        image.colorCount = 256;
        image.pixels = pixels;
        image.colorMap = colorMap;
        image.grabX = 0;
        image.grabY = 0;
        // Ranges with a rate travel as CRNG chunks; only an unbroken run of colours fits one.
        for (int i = 0; ranges() && i < RangeSet::kRanges; ++i) {
            const ColorRange& range = ranges()->range(i);
            IlbmCycle cycle;
            if (range.rate() <= 0 || !range.contiguousRun(cycle.low, cycle.high)) continue;
            cycle.rate = range.rate();
            // A range that is switched off still travels, as an inactive cycle.
            cycle.active = range.direction() != CycleDirection::kOff;
            cycle.reverse = range.direction() == CycleDirection::kBackward;
            image.cycles.push_back(cycle);
        }
        std::string why;
        // writeIlbm signals success with 1; any other result is a failure reported with why.
        if (writeIlbm(name(), image, &why) == 1) return true;
        setFailure(why);
        return false;
    } catch (const std::bad_alloc&) {
        setFailure("out of memory");
        return false;
    }
}
