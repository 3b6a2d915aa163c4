#pragma once

#include "files/IlbmImage.h"
#include "files/PictureFile.h"

#include <vector>

// Loads IFF-ILBM (and chunky "PBM ") pictures.
class IffLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
    // Accepts a file that starts with "FORM".
    bool identify(FILE* file) override;
    // The file's colour cycles (CRNG, CCRT) become ranges 1, 2, ... in file order: each a run
    // of its colours from slot 0, with its rate and direction. At most 16; the others stay.
    void loadRanges(RangeSet& ranges) const override;

private:
    std::vector<IlbmCycle> cycles_; // of the picture loaded last
};
