/*
 * Loads IFF pictures through readIlbm. The record's colour map becomes a 256-entry Palette and its
 * pixels become a DrawArea. Its colour cycles are kept in cycles_, so that loadRanges, called
 * after loadPicture, can turn them into ranges.
 */
#include "files/IffLoader.h"

#include "base/DrawArea.h"
#include "files/ColorBytes.h"
#include "files/IlbmReader.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

std::unique_ptr<DrawArea> IffLoader::loadPicture() {
    clearFailure();
    // Cleared first so that a failed load leaves no cycles from an earlier picture.
    cycles_.clear();
    usePreferredPixelLimit();
    try {
        IlbmImage image;
        std::string why;
        if (!readIlbm(name(), image, &why)) {
            setFailure(why);
            return nullptr;
        }
        if (!image.pixels) {
            setFailure("no BODY chunk");
            return nullptr;
        }
        Palette palette(256);
        // Colours beyond 256 are dropped; slots past colorCount stay as the Palette constructor
        // left them.
        const int count = std::min(image.colorCount, 256);
        for (int i = 0; i < count; i++) {
            const uint8_t* rgb = image.colorMap + 3 * i;
            palette.setColor(i, Color(componentFromByte(rgb[0]), componentFromByte(rgb[1]),
                                      componentFromByte(rgb[2])));
        }
        // The decoded pixels become the area's without a copy.
        auto area = image.pixelStore && image.pixels == image.pixelStore.get()
                        ? std::make_unique<DrawArea>(std::move(image.pixelStore), image.width,
                                                     image.height)
                        : std::make_unique<DrawArea>(image.pixels, image.width, image.height);
        area->set_palette(&palette);
        // Cycles are taken only once the picture has loaded.
        cycles_ = std::move(image.cycles);
        return area;
    } catch (const std::bad_alloc&) {
        setFailure("out of memory");
        return nullptr;
    }
}

bool IffLoader::identify(FILE* file) {
    char id[4];
    // Reads four bytes at the current position, so the file position moves on by what was read.
    return std::fread(id, 1, 4, file) == 4 && std::memcmp(id, "FORM", 4) == 0;
}

void IffLoader::loadRanges(RangeSet& ranges) const {
    // Cycles past RangeSet::kRanges are dropped, and ranges from n onwards are not touched.
    const int n = std::min<int>(static_cast<int>(cycles_.size()), RangeSet::kRanges);
    for (int i = 0; i < n; ++i) {
        const IlbmCycle& cycle = cycles_[i];
        ColorRange& range = ranges.range(i);
        range.clear();
        range.set_run(0, cycle.low, cycle.high);
        range.setRate(cycle.rate);
        // An inactive cycle is off, whatever its reverse flag says.
        range.setDirection(!cycle.active   ? CycleDirection::kOff
                           : cycle.reverse ? CycleDirection::kBackward
                                           : CycleDirection::kForward);
    }
}
