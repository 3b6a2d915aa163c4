#pragma once

// Small stand-ins for the picture store's neighbours: a picture file that hands out a given
// picture or palette, a sink that keeps what it is asked to save, and a display that records
// what it is told.

#include "base/DrawArea.h"
#include "base/store/BufferObserver.h"
#include "base/store/PictureSource.h"
#include "palette/Palette.h"

#include <memory>
#include <string>
#include <vector>

// An area of width x height whose pixel (x, y) is (x + 16 * y) & 255, with a palette.
inline DrawArea* patternArea(int width, int height) {
    auto* area = new DrawArea(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) area->setPixel(x, y, (x + 16 * y) & 255);
    Palette palette;
    area->set_palette(&palette);
    return area;
}

// True when a and b have the same size and pixels.
inline bool samePixels(const DrawArea& a, const DrawArea& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y)) return false;
    return true;
}

class FakeSource : public PictureSource {
public:
    FakeSource(const char* name, DrawArea* picture, Palette* palette = nullptr)
        : name_(name ? name : ""), hasName_(name != nullptr), picture_(picture), palette_(palette) {
    }
    std::unique_ptr<DrawArea> loadPicture() override {
        return picture_ ? std::make_unique<DrawArea>(*picture_) : nullptr;
    }
    std::unique_ptr<Palette> loadPalette() override {
        return palette_ ? std::make_unique<Palette>(*palette_) : nullptr;
    }
    const char* name() const override { return hasName_ ? name_.c_str() : nullptr; }

private:
    std::string name_;
    bool hasName_;
    std::unique_ptr<DrawArea> picture_;
    std::unique_ptr<Palette> palette_;
};

class FakeSink : public PictureSink {
public:
    bool savePicture(const DrawArea& area) override {
        picture.reset(new DrawArea(area));
        return true;
    }
    bool savePalette(const DrawArea& area) override {
        if (!area.palette()) return false;
        palette.reset(new Palette(*area.palette()));
        return true;
    }
    std::unique_ptr<DrawArea> picture;
    std::unique_ptr<Palette> palette;
};

// Records what the display object of a view area and the observer of a buffer are told.
class RecordingObserver : public BufferObserver {
public:
    bool providePixels(int, int, uint8_t*&, int&) override { return false; }
    void pixelChanged(int x, int y, int colour) override { pixels.push_back({x, y, colour}); }
    void areaChanged(const uint8_t*, int, int x, int y, int width, int height) override {
        areas.push_back(Rect{x, y, width, height});
    }
    void beginUpdate() override { ++depth; }
    void endUpdate() override { --depth; }
    void bufferActivated() override { ++activations; }
    void frameChanged(int number) override { frames.push_back(number); }

    void reset() {
        pixels.clear();
        areas.clear();
        frames.clear();
        activations = 0;
    }

    struct Pixel {
        int x, y, colour;
    };
    std::vector<Pixel> pixels;
    std::vector<Rect> areas;
    std::vector<int> frames;
    int activations = 0;
    int depth = 0;
};
