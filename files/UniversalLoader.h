#pragma once

#include "base/TyList.h"
#include "files/PictureFile.h"

// Loads a picture of any format that one of its loaders recognises: the first
// loader in list order whose identify accepts the file reads it.
class UniversalLoader : public PictureLoader {
public:
    std::unique_ptr<DrawArea> loadPicture() override;
    // The ranges of the loader that read the last picture.
    void loadRanges(RangeSet& ranges) const override;
    bool loadFrames(PictureFrames& out) override;

    // Appends loader to the list of loaders to try; the list does not own it.
    void add(PictureLoader* loader) { loaders_.append(loader); }

    // The loader that recognises the file named name(), or null.
    PictureLoader* choose();

private:
    TyList<PictureLoader*> loaders_;
    PictureLoader* used_ = nullptr; // the loader of the last successful load
};
