/*
 * Saves a drawing area as a PNG. It describes the area as a kit picture, writes it with PngWriter
 * into an AtomicFile, and commits only after the write succeeds, so any failure leaves an existing
 * file unchanged.
 */
#include "files/PngSaver.h"

#include "base/DrawArea.h"
#include "files/AtomicFile.h"
#include "files/KitSavers.h"
#include "files/PngWriter.h"

bool PngSaver::savePicture(const DrawArea& area) {
    clearFailure();
    if (!name()) {
        setFailure("no file name");
        return false;
    }
    uint8_t colourMap[768];
    KitImage image;
    describeForKit(area, colourMap, image);

    AtomicFile file(name());
    if (!file.stream()) {
        setFailure(file.failure());
        return false;
    }
    KitStatus status = PngWriter::write(image, file.stream());
    if (!status) {
        setFailure(status.reason()); // the temporary file goes, the target stays
        return false;
    }
    if (!file.commit()) {
        setFailure(file.failure());
        return false;
    }
    return true;
}
