/*
 * Converts between GIF89a animations and lists of full frames that share one colour map. encode
 * writes a looping GIF in which each frame after the first holds only the rectangle that changed.
 * decode walks the block stream and rebuilds each image as a standalone GIF for GifReader. It
 * composites each image onto a canvas, stores a copy per frame and applies the disposal method
 * before the next image.
 */
#include "files/kit/GifAnimation.h"

#include "files/kit/GifReader.h"
#include "files/kit/GifWriter.h"
#include "files/kit/KitBytes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kDisposeKeep = 1;
constexpr uint8_t kDisposeBackground = 2;
constexpr uint8_t kDisposePrevious = 3;

// The smallest rectangle where the two frames differ; false when they are the same.
bool changedRect(const GifFrameView& a, const GifFrameView& b, int width, int height, int& left,
                 int& top, int& right, int& bottom) {
    auto rowA = [&](int y) { return a.pixels + size_t(y) * size_t(a.stride); };
    auto rowB = [&](int y) { return b.pixels + size_t(y) * size_t(b.stride); };
    top = 0;
    while (top < height && std::memcmp(rowA(top), rowB(top), size_t(width)) == 0) ++top;
    if (top == height) return false;
    // The row at top is known to differ, so the scan from the bottom stops there at the latest and
    // needs no bound check.
    bottom = height - 1;
    while (std::memcmp(rowA(bottom), rowB(bottom), size_t(width)) == 0) --bottom;
    left = width;
    right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* p = rowA(y);
        const uint8_t* q = rowB(y);
        // Each row only tests columns left of the best left edge so far and right of the best
        // right edge, so known changes are not rescanned. Example: width 10, one row differing at
        // x 3..5 and a later one at x 7 gives left 3 and right 7.
        int x = 0;
        while (x < left && p[x] == q[x]) ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && p[x] == q[x]) --x;
        right = std::max(right, x);
    }
    return true;
}

void putExtension(std::vector<uint8_t>& out, uint8_t label, std::initializer_list<uint8_t> body) {
    out.push_back(0x21);
    out.push_back(label);
    out.insert(out.end(), body);
}

bool skipSubBlocks(kit::ByteCursor& in) {
    // Sub-blocks are a length byte followed by that many bytes, ended by a zero length; false
    // means the data ran out first.
    uint8_t length = 0;
    for (;;) {
        if (!in.byte(length)) return false;
        if (length == 0) return true;
        if (!in.skip(length)) return false;
    }
}

// The palette entry (of the first `colours`) nearest to rgb by squared distance.
uint8_t nearestColour(const uint8_t* map, int colours, const uint8_t* rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < colours; ++i) {
        const long dr = map[3 * i] - rgb[0], dg = map[3 * i + 1] - rgb[1],
                   db = map[3 * i + 2] - rgb[2];
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return static_cast<uint8_t>(best);
}

// The Graphic Control Extension that applies to the next image.
struct Control {
    // The disposal method from bits 2 to 4 of the packed byte: 1 keeps the image, 2 restores its
    // rectangle to the background, 3 restores the previous canvas.
    uint8_t disposal = 0;
    bool transparent = false;
    uint8_t transparentIndex = 0;
    int delay = 0;
};

} // namespace

int GifAnimationCodec::delayFor(int framesPerSecond) {
    const int fps = std::clamp(framesPerSecond, 1, 60);
    // Rounded hundredths of a second per frame, at least 2: 25 fps gives (100 + 12) / 25 = 4, and
    // 60 fps gives 130 / 60 = 2.
    return std::max(2, (100 + fps / 2) / fps);
}

int GifAnimationCodec::framesPerSecond(int delay, int fallback) {
    if (delay <= 0) return fallback;
    // The inverse with rounding: a delay of 7 gives (100 + 3) / 7 = 14 fps; a zero or negative
    // delay takes the fallback.
    return std::clamp((100 + delay / 2) / delay, 1, 60);
}

KitStatus GifAnimationCodec::encode(int width, int height, const uint8_t colourMap[768],
                                    std::span<const GifFrameView> frames, int delay,
                                    std::vector<uint8_t>& out) {
    out.clear();
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return KitStatus::failure("picture too large for GIF");
    if (frames.empty() || !colourMap) return KitStatus::failure("no picture");
    for (const GifFrameView& f : frames)
        if (!f.pixels || f.stride < width) return KitStatus::failure("no picture");
    const unsigned ticks = unsigned(std::clamp(delay, 0, 0xFFFF));

    try {
        static const uint8_t signature[] = {'G', 'I', 'F', '8', '9', 'a'};
        out.insert(out.end(), signature, signature + 6);
        kit::putLe16(out, unsigned(width));
        kit::putLe16(out, unsigned(height));
        out.push_back(0xF7); // global colour table of 256 entries, 8 bits of colour resolution
        out.push_back(0);    // background index
        out.push_back(0);    // aspect ratio
        out.insert(out.end(), colourMap, colourMap + 768);
        // Loop forever.
        putExtension(out, 0xFF,
                     {11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});

        for (size_t k = 0; k < frames.size(); ++k) {
            // The first frame is always written whole; later frames cover only what changed since
            // the frame before.
            int left = 0, top = 0, right = width - 1, bottom = height - 1;
            if (k > 0 &&
                !changedRect(frames[k - 1], frames[k], width, height, left, top, right, bottom)) {
                // The same picture again: one pixel keeps the frame and its time.
                left = top = right = bottom = 0;
            }
            // Every frame asks for disposal 1, keep, so the next partial frame draws over what is
            // already shown; no transparency flag is set.
            putExtension(out, 0xF9,
                         {4, uint8_t(kDisposeKeep << 2), uint8_t(ticks), uint8_t(ticks >> 8), 0,
                          0});
            out.push_back(0x2C);
            kit::putLe16(out, unsigned(left));
            kit::putLe16(out, unsigned(top));
            kit::putLe16(out, unsigned(right - left + 1));
            kit::putLe16(out, unsigned(bottom - top + 1));
            out.push_back(0); // no local colour table, not interlaced

            KitImage part;
            part.width = right - left + 1;
            part.height = bottom - top + 1;
            part.depth = 8;
            part.colours = 256;
            // part views the changed rectangle inside the caller's frame without copying: it
            // starts at (left, top) and keeps the frame's stride.
            part.pixels = const_cast<uint8_t*>(frames[k].pixels) +
                          size_t(top) * size_t(frames[k].stride) + size_t(left);
            part.stride = frames[k].stride;
            part.colourMap = const_cast<uint8_t*>(colourMap);
            part.magic = KitImage::kLive;
            KitStatus status = GifWriter::encodeImageData(part, out);
            if (!status) {
                // out is cleared on any failure, so a caller never sees a partial file.
                out.clear();
                return status;
            }
        }
        out.push_back(0x3B);
    } catch (...) {
        out.clear();
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}

KitStatus GifAnimationCodec::decode(std::span<const uint8_t> data, GifAnimation& out) {
    out = GifAnimation();
    kit::ByteCursor in(data);
    GifScreen screen;
    if (KitStatus status = readGifScreen(in, screen); !status) return status;
    const uint16_t width = screen.width, height = screen.height;
    const uint8_t packed = screen.packed, background = screen.background;
    if (KitStatus size = KitImage::checkSize(width, height, "GIF"); !size) return size;
    const uint8_t* globalMap = screen.globalMap;
    const int globalColours = screen.globalColours;
    if (globalMap) {
        std::memcpy(out.colourMap, globalMap, size_t(globalColours) * 3);
        out.colours = globalColours;
    }
    out.width = width;
    out.height = height;
    const size_t screenPixels = size_t(width) * height;
    // Each decoded frame is a full copy of the screen, so this caps the frame count; for a 100x100
    // screen, a limit of 1000000 pixels would allow 100 frames.
    const int64_t frameLimit = KitImage::pixelLimit() / int64_t(screenPixels);

    try {
        // The canvas starts filled with the background index and carries the composited picture
        // from frame to frame.
        std::vector<uint8_t> canvas(screenPixels, background);
        std::vector<uint8_t> saved;
        std::vector<uint8_t> single; // one image as a GIF of its own, for the image reader
        Control control;
        KitStatus failure = KitStatus::success();
        for (;;) {
            uint8_t block;
            if (!in.byte(block)) {
                failure = KitStatus::failure("GIF file without an image");
                break;
            }
            // The trailer is the normal way out of the loop; the failure set here only matters
            // when no frame was decoded.
            if (block == 0x3B) {
                failure = KitStatus::failure("GIF file without an image");
                break;
            }
            if (block == 0x21) {
                uint8_t label;
                if (!in.byte(label)) {
                    failure = KitStatus::failure("truncated GIF extension");
                    break;
                }
                // A control extension is read in place only when its body has at least 4 bytes and
                // 5 bytes remain; either way the whole extension is then skipped as sub-blocks.
                if (label == 0xF9 && in.remaining() >= 5 && in.here()[0] >= 4) {
                    const uint8_t* gce = in.here() + 1;
                    control.disposal = (gce[0] >> 2) & 7;
                    control.transparent = gce[0] & 1;
                    control.delay = kit::le16(gce + 1);
                    control.transparentIndex = gce[3];
                }
                if (!skipSubBlocks(in)) {
                    failure = KitStatus::failure("truncated GIF extension");
                    break;
                }
                continue;
            }
            if (block != 0x2C) {
                failure = KitStatus::failure("bad GIF block");
                break;
            }

            // An image: its descriptor, local colour table and data go to the image reader as
            // a GIF of their own, placed at (0, 0).
            const uint8_t* descriptor = in.take(9);
            if (!descriptor) {
                failure = KitStatus::failure("truncated GIF image descriptor");
                break;
            }
            const int left = kit::le16(descriptor), top = kit::le16(descriptor + 2);
            const int imageWidth = kit::le16(descriptor + 4);
            const int imageHeight = kit::le16(descriptor + 6);
            const uint8_t imagePacked = descriptor[8];
            const uint8_t* localMap = nullptr;
            int localColours = 0;
            if (imagePacked & 0x80) {
                // A local table holds 2 << n entries: n = 7 gives 256 and n = 0 gives 2.
                localColours = 2 << (imagePacked & 7);
                localMap = in.take(size_t(localColours) * 3);
                if (!localMap) {
                    failure = KitStatus::failure("truncated GIF colour table");
                    break;
                }
            }
            // dataStart marks the LZW minimum code size, so the copy below takes it and every data
            // sub-block up to and including the terminator.
            const size_t dataStart = in.position();
            uint8_t minCodeSize;
            if (!in.byte(minCodeSize) || !skipSubBlocks(in)) {
                failure = KitStatus::failure("truncated LZW data");
                break;
            }
            // Going past the frame cap drops every frame decoded so far, unlike the errors that
            // break the loop.
            if (int64_t(out.frames.size()) >= frameLimit) {
                out = GifAnimation();
                return KitStatus::failure("animation larger than the pixel limit");
            }
            single.assign({'G', 'I', 'F', '8', '9', 'a'});
            kit::putLe16(single, unsigned(imageWidth));
            kit::putLe16(single, unsigned(imageHeight));
            // With the global table in use, its flag and size bits (mask 0x87) are copied; the
            // colour resolution and sort bits are cleared.
            single.push_back(localMap || !globalMap ? 0 : uint8_t(packed & 0x87));
            single.push_back(0);
            single.push_back(0);
            if (!localMap && globalMap)
                single.insert(single.end(), globalMap, globalMap + size_t(globalColours) * 3);
            single.push_back(0x2C);
            // The image sits at (0, 0) of a screen its own size, so GifReader returns exactly its
            // pixels; the real offset is applied when compositing.
            kit::putLe16(single, 0);
            kit::putLe16(single, 0);
            single.insert(single.end(), descriptor + 4, descriptor + 9);
            if (localMap) single.insert(single.end(), localMap, localMap + size_t(localColours) * 3);
            single.insert(single.end(), data.data() + dataStart, in.here());
            single.push_back(0x3B);
            KitImage image;
            KitStatus read = GifReader::read(single, image);
            if (!read) {
                failure = read;
                break;
            }

            // Indices of this image in the animation's colour map.
            uint8_t lookup[256];
            // Identity by default: indices that use the global table already refer to the
            // animation's map.
            for (int c = 0; c < 256; ++c) lookup[c] = uint8_t(c);
            if (out.colours == 0) {
                // No global table: the first image's own becomes the animation's.
                std::memcpy(out.colourMap, localMap, size_t(localColours) * 3);
                out.colours = localColours;
            } else if (localMap) {
                // All frames share one map, so each local colour is replaced by the nearest colour
                // of the animation's map.
                for (int c = 0; c < localColours; ++c)
                    lookup[c] = nearestColour(out.colourMap, out.colours, localMap + 3 * c);
            }

            // Disposal 3 needs the canvas as it was before this image is drawn.
            if (control.disposal == kDisposePrevious) saved = canvas;
            // Images that reach past the screen are clipped on the right and bottom.
            const int x1 = std::min<int>(left + imageWidth, width);
            const int y1 = std::min<int>(top + imageHeight, height);
            for (int y = top; y < y1; ++y) {
                const uint8_t* src = image.pixels + size_t(y - top) * size_t(imageWidth);
                uint8_t* dst = canvas.data() + size_t(y) * width;
                for (int x = left; x < x1; ++x) {
                    const uint8_t c = src[x - left];
                    // Transparent pixels leave the canvas as it was, so earlier frames show
                    // through.
                    if (control.transparent && c == control.transparentIndex) continue;
                    dst[x] = lookup[c];
                }
            }
            image.free();
            // The frame is stored before disposal, since disposal only changes what the next image
            // is drawn over.
            out.frames.push_back(canvas);
            out.delays.push_back(control.delay);

            if (control.disposal == kDisposeBackground) {
                // Disposal 2 resets the image's clipped rectangle to the background index; the
                // left < x1 test skips rectangles with no width.
                for (int y = top; y < y1 && left < x1; ++y)
                    std::memset(canvas.data() + size_t(y) * width + left, background,
                                size_t(x1 - left));
            } else if (control.disposal == kDisposePrevious) {
                // Swapping brings back the saved canvas; saved's contents no longer matter until
                // the next disposal 3 copies into it.
                canvas.swap(saved);
            }
            control = Control();
        }
        // A file that ends badly after some frames keeps them, as players do.
        if (out.frames.empty()) {
            out = GifAnimation();
            return failure;
        }
    } catch (...) {
        out = GifAnimation();
        return KitStatus::failure("out of memory");
    }
    return KitStatus::success();
}
