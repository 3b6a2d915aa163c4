// Animated GIF through the GIF loader and saver: every frame in, every frame out.

#include "base/DrawArea.h"
#include "files/ColorBytes.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/kit/GifAnimation.h"
#include "files/kit/KitFile.h"
#include "palette/Palette.h"

#include <string>
#include <vector>

// Reads the whole file, decodes every frame, builds one 256-entry palette from the colour map and
// wraps each frame in a DrawArea; the rate comes from the first frame's delay.
bool GifLoader::loadFrames(PictureFrames& out) {
    out = PictureFrames();
    usePreferredPixelLimit();
    if (!name()) {
        setFailure("no file name");
        return false;
    }
    try {
        kit::FileBytes bytes;
        KitStatus status = kit::readPath(name(), bytes);
        GifAnimation animation;
        // One status carries whichever of reading or decoding failed first.
        if (status) status = GifAnimationCodec::decode(bytes.span(), animation);
        if (!status) {
            setFailure(status.reason());
            return false;
        }
        // The file bytes are released before the frames are wrapped, which lowers peak memory.
        bytes.clear();
        Palette palette(256);
        // Palette entries past animation.colours stay as the Palette constructor left them.
        for (int i = 0; i < animation.colours; ++i) {
            const uint8_t* rgb = animation.colourMap + 3 * i;
            palette.setColor(i, Color(componentFromByte(rgb[0]), componentFromByte(rgb[1]),
                                      componentFromByte(rgb[2])));
        }
        for (std::vector<uint8_t>& pixels : animation.frames) {
            auto area =
                std::make_unique<DrawArea>(pixels.data(), animation.width, animation.height);
            pixels = std::vector<uint8_t>(); // keeps one copy of each frame at a time
            area->set_palette(&palette);
            out.frames.push_back(std::move(area));
        }
        out.frameRate = GifAnimationCodec::framesPerSecond(animation.delays.front(),
                                                           PictureFrames::kDefaultFrameRate);
    } catch (...) {
        out = PictureFrames();
        setFailure("out of memory");
        return false;
    }
    clearFailure();
    return true;
}

// Checks that every frame exists and has the first frame's size, collects each frame's pixels and
// stride, converts the palette to bytes, then encodes and writes the file.
bool GifSaver::saveFrames(const FramesToSave& frames) {
    if (!name()) {
        setFailure("no file name");
        return false;
    }
    if (frames.frames.empty() || !frames.frames[0]) {
        setFailure("no picture");
        return false;
    }
    const DrawArea& first = *frames.frames[0];
    try {
        std::vector<GifFrameView> views;
        for (const DrawArea* frame : frames.frames) {
            // A null frame anywhere also fails here, under the size message.
            if (!frame || frame->Width() != first.Width() || frame->Height() != first.Height()) {
                setFailure("frames of different sizes");
                return false;
            }
            views.push_back(GifFrameView{frame->pixels(), frame->stride()});
        }
        uint8_t colourMap[768];
        // The palette given with the frames takes precedence over the first frame's own.
        paletteToBytes(frames.palette ? frames.palette : first.palette(), colourMap);
        std::vector<uint8_t> bytes;
        KitStatus status = GifAnimationCodec::encode(
            first.Width(), first.Height(), colourMap, views,
            GifAnimationCodec::delayFor(frames.frameRate), bytes);
        // The file is written only when encoding succeeded.
        if (status) status = kit::writePathReplacing(name(), bytes);
        if (!status) {
            setFailure(status.reason());
            return false;
        }
    } catch (...) {
        setFailure("out of memory");
        return false;
    }
    clearFailure();
    return true;
}
