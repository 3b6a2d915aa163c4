// Animated GIF: the layout that is written, what Pillow and ImageMagick make of it, the
// frames of GIFs that gifsicle puts together with every disposal method, damaged files, and
// the one-frame save that must stay the GIF87a it always was.

#include "FileTestSupport.h"

#include "base/DrawArea.h"
#include "base/store/AnimFrame.h"
#include "base/store/Buffer.h"
#include "base/store/PictureSource.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/UniversalLoader.h"
#include "files/kit/GifAnimation.h"
#include "files/kit/GifWriter.h"
#include "palette/Palette.h"

#include <cstring>
#include <sstream>

using namespace filetest;

namespace {

// Pillow comes with Debian's own Python.
const char* const kPython = "/usr/bin/python3";

uint64_t fnv1a(const Bytes& data) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : data) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

Palette testPalette() {
    Palette palette(256);
    for (int i = 0; i < 256; ++i)
        palette.setColor(i, Color(uint16_t(i << 8), uint16_t((255 - i) << 8),
                                  uint16_t(((i * 3) & 255) << 8)));
    return palette;
}

std::unique_ptr<DrawArea> pattern(int w, int h) {
    auto area = std::make_unique<DrawArea>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            area->pixels()[size_t(y) * area->stride() + x] =
                uint8_t((x * 7 + y * 13 + (x * y) % 5) & 0xFF);
    Palette palette = testPalette();
    area->set_palette(&palette);
    return area;
}

Bytes packed(const DrawArea& a) {
    Bytes b;
    for (int y = 0; y < a.Height(); ++y)
        b.insert(b.end(), a.pixels() + size_t(y) * a.stride(),
                 a.pixels() + size_t(y) * a.stride() + a.Width());
    return b;
}

// RGB of indexed pixels through a 768-byte colour map.
Bytes rgbOf(const Bytes& indices, const uint8_t* map) {
    Bytes rgb;
    for (uint8_t c : indices) rgb.insert(rgb.end(), map + 3 * c, map + 3 * c + 3);
    return rgb;
}

// The blocks of a GIF89a written by the animation writer, in order.
struct Layout {
    int loops = -1;
    std::vector<int> delays, disposals;
    std::vector<std::array<int, 4>> rects; // left, top, width, height
};

Layout layoutOf(const Bytes& gif) {
    Layout l;
    size_t p = 13 + ((gif[10] & 0x80) ? 3u * (2u << (gif[10] & 7)) : 0u);
    auto skipBlocks = [&] {
        while (p < gif.size() && gif[p] != 0) p += gif[p] + 1u;
        ++p;
    };
    while (p < gif.size() && gif[p] != 0x3B) {
        if (gif[p] == 0x21 && gif[p + 1] == 0xFF) {
            if (std::memcmp(&gif[p + 3], "NETSCAPE2.0", 11) == 0) l.loops = gif[p + 16] | gif[p + 17] << 8;
            p += 2;
            skipBlocks();
        } else if (gif[p] == 0x21 && gif[p + 1] == 0xF9) {
            l.disposals.push_back((gif[p + 3] >> 2) & 7);
            l.delays.push_back(gif[p + 4] | gif[p + 5] << 8);
            p += 2;
            skipBlocks();
        } else if (gif[p] == 0x2C) {
            auto le = [&](size_t at) { return int(gif[at] | gif[at + 1] << 8); };
            l.rects.push_back({le(p + 1), le(p + 3), le(p + 5), le(p + 7)});
            p += 10 + 1; // descriptor, minimum code size
            skipBlocks();
        } else {
            ADD_FAILURE() << "unexpected block " << int(gif[p]) << " at " << p;
            break;
        }
    }
    return l;
}

// A PAM (what ImageMagick writes for "-coalesce x-%d.pam"): RGB with alpha.
struct Pam {
    int width = 0, height = 0, depth = 0;
    Bytes samples;
};

bool readPam(const std::string& path, Pam& pam) {
    Bytes data = readFile(path);
    const std::string text(data.begin(), data.end());
    const size_t end = text.find("ENDHDR\n");
    if (end == std::string::npos) return false;
    std::istringstream head(text.substr(0, end));
    std::string key;
    while (head >> key) {
        if (key == "WIDTH") head >> pam.width;
        else if (key == "HEIGHT") head >> pam.height;
        else if (key == "DEPTH") head >> pam.depth;
    }
    pam.samples.assign(data.begin() + ptrdiff_t(end + 7), data.end());
    return pam.samples.size() == size_t(pam.width) * pam.height * pam.depth;
}

// Every frame of gif as ImageMagick composites it, RGB; transparent pixels become the
// colour `clear` (what the picture shows where nothing was drawn).
std::vector<Bytes> magickFrames(const ScratchDir& dir, const std::string& gif, const uint8_t* clear) {
    std::vector<Bytes> frames;
    const std::string pattern = dir / "im-%d.pam";
    if (run("convert " + shellQuote(gif) + " -coalesce " + shellQuote(pattern) + " 2>&1") != 0) {
        ADD_FAILURE() << "ImageMagick could not read " << gif;
        return frames;
    }
    for (int i = 0;; ++i) {
        const std::string path = dir / ("im-" + std::to_string(i) + ".pam");
        Pam pam;
        if (!fs::exists(path)) break;
        if (!readPam(path, pam) || pam.depth < 3) {
            ADD_FAILURE() << "unreadable " << path;
            break;
        }
        Bytes rgb;
        for (size_t p = 0; p < size_t(pam.width) * pam.height; ++p) {
            const uint8_t* s = &pam.samples[p * pam.depth];
            const bool transparent = pam.depth == 4 && s[3] == 0;
            rgb.insert(rgb.end(), transparent ? clear : s, (transparent ? clear : s) + 3);
        }
        frames.push_back(rgb);
        fs::remove(path);
    }
    return frames;
}

// One GIF87a picture of w x h in colour `index` of map, written through the kit.
void writeSingle(const std::string& path, int w, int h, uint8_t index, const uint8_t* map) {
    Bytes pixels(size_t(w) * h, index);
    pixels[0] = 0; // one pixel of colour 0, for transparency to show
    KitImage image;
    image.width = w;
    image.height = h;
    image.depth = 8;
    image.colours = 256;
    image.pixels = pixels.data();
    image.colourMap = const_cast<uint8_t*>(map);
    image.magic = KitImage::kLive;
    Bytes out;
    ASSERT_TRUE(GifWriter::encode(image, out));
    writeFile(path, out);
}

// Three frames of 23 x 17: a pattern, a block of it changed, and the same again.
std::vector<std::unique_ptr<DrawArea>> threeFrames() {
    std::vector<std::unique_ptr<DrawArea>> frames;
    frames.push_back(pattern(23, 17));
    frames.push_back(std::make_unique<DrawArea>(*frames[0]));
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 8; ++x) frames[1]->pixels()[size_t(y) * frames[1]->stride() + x] = 200;
    frames.push_back(std::make_unique<DrawArea>(*frames[1]));
    return frames;
}

} // namespace

TEST(GifAnimation, WritesLoopDelaysAndChangedRectanglesAndReadsThemBack) {
    auto frames = threeFrames();
    std::vector<GifFrameView> views;
    for (auto& f : frames) views.push_back({f->pixels(), f->stride()});
    uint8_t map[768];
    for (int i = 0; i < 768; ++i) map[i] = uint8_t(i * 5);
    Bytes gif;
    ASSERT_TRUE(GifAnimationCodec::encode(23, 17, map, views, GifAnimationCodec::delayFor(10), gif));

    ASSERT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    Layout l = layoutOf(gif);
    EXPECT_EQ(l.loops, 0);
    EXPECT_EQ(l.delays, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(l.disposals, (std::vector<int>{1, 1, 1}));
    ASSERT_EQ(l.rects.size(), 3u);
    EXPECT_EQ(l.rects[0], (std::array<int, 4>{0, 0, 23, 17}));
    EXPECT_EQ(l.rects[1], (std::array<int, 4>{3, 2, 5, 4})); // only the changed block
    EXPECT_EQ(l.rects[2], (std::array<int, 4>{0, 0, 1, 1})); // an unchanged frame: one pixel

    GifAnimation back;
    ASSERT_TRUE(GifAnimationCodec::decode(gif, back));
    ASSERT_EQ(back.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back.frames[i], packed(*frames[i])) << i;
    EXPECT_EQ(back.delays, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(0, std::memcmp(back.colourMap, map, 768));
}

TEST(GifAnimation, FrameRatesAndDelays) {
    struct Case {
        int fps, delay;
    } cases[] = {{1, 100}, {10, 10}, {15, 7}, {25, 4}, {50, 2}, {60, 2}, {0, 100}, {99, 2}};
    for (const Case& c : cases) EXPECT_EQ(GifAnimationCodec::delayFor(c.fps), c.delay) << c.fps;
    EXPECT_EQ(GifAnimationCodec::framesPerSecond(10, 10), 10);
    EXPECT_EQ(GifAnimationCodec::framesPerSecond(7, 10), 14);
    EXPECT_EQ(GifAnimationCodec::framesPerSecond(1, 10), 60);
    EXPECT_EQ(GifAnimationCodec::framesPerSecond(500, 10), 1);
    EXPECT_EQ(GifAnimationCodec::framesPerSecond(0, 12), 12);
}

// The single-picture GIF87a is what it was before animations: fingerprints of two pictures
// (one small, one large enough for the interleaved compressor) written by the earlier writer.
TEST(GifAnimation, OneFrameBufferStillSavesTheSameGif87a) {
    ScratchDir dir;
    struct Case {
        int w, h;
        size_t size;
        uint64_t hash;
    } cases[] = {{37, 23, 1755, 0xe136a2be8a949471ull}, {320, 240, 68378, 0x5db1554079091a32ull}};
    for (const Case& c : cases) {
        Buffer buffer(nullptr, nullptr, pattern(c.w, c.h));
        GifSaver saver;
        saver.setName((dir / "one.gif").c_str());
        PictureSinkFor<GifSaver> sink(saver);
        ASSERT_TRUE(buffer.save(sink)) << saver.failure();
        Bytes gif = readFile(dir / "one.gif");
        EXPECT_EQ(gif.size(), c.size) << c.w;
        EXPECT_EQ(fnv1a(gif), c.hash) << c.w;
    }
}

// A buffer of three frames saved as GIF: Pillow sees the frames, the delay and the loop, and
// ImageMagick composites the same pictures; loading it back gives the frames and the rate.
TEST(GifAnimation, SavedBufferPlaysInPillowAndImageMagickAndLoadsBack) {
    ScratchDir dir;
    auto frames = threeFrames();
    const std::string path = dir / "three.gif";
    {
        GifSaver saver;
        saver.setName(path.c_str());
        FramesToSave save;
        for (auto& f : frames) save.frames.push_back(f.get());
        save.palette = frames[0]->palette();
        save.frameRate = 5;
        ASSERT_TRUE(saver.saveFrames(save)) << saver.failure();
    }
    uint8_t map[768];
    Palette palette = testPalette();
    for (int i = 0; i < 256; ++i) {
        map[3 * i] = uint8_t(palette.colorAt(i).red() >> 8);
        map[3 * i + 1] = uint8_t(palette.colorAt(i).green() >> 8);
        map[3 * i + 2] = uint8_t(palette.colorAt(i).blue() >> 8);
    }

    std::string out;
    ASSERT_EQ(run(std::string(kPython) + " -c \"import sys\nfrom PIL import Image\n"
                                         "im = Image.open(sys.argv[1])\n"
                                         "print(im.n_frames, im.info.get('duration'), im.info.get('loop'))\n"
                                         "for i in range(im.n_frames):\n"
                                         "    im.seek(i)\n"
                                         "    sys.stdout.write(im.convert('RGB').tobytes().hex() + '\\n')\" " +
                      shellQuote(path),
                  &out),
              0)
        << out;
    std::istringstream lines(out);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, "3 200 0");
    for (size_t i = 0; i < 3; ++i) {
        std::string hex;
        std::getline(lines, hex);
        Bytes rgb = rgbOf(packed(*frames[i]), map);
        std::string want;
        char buf[3];
        for (uint8_t b : rgb) {
            std::snprintf(buf, sizeof buf, "%02x", b);
            want += buf;
        }
        EXPECT_EQ(hex, want) << "Pillow frame " << i;
    }

    std::vector<Bytes> magick = magickFrames(dir, path, map);
    ASSERT_EQ(magick.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(magick[i], rgbOf(packed(*frames[i]), map)) << "ImageMagick frame " << i;

    // Loaded into a buffer (through the universal loader, as the Load requester does).
    GifLoader gifLoader;
    UniversalLoader loader;
    loader.add(&gifLoader);
    loader.setName(path.c_str());
    PictureSourceFor<UniversalLoader> source(loader);
    Buffer buffer(nullptr, nullptr, source);
    ASSERT_TRUE(buffer.valid());
    ASSERT_EQ(buffer.frameCount(), 3);
    EXPECT_EQ(buffer.frameRate(), 5);
    EXPECT_STREQ(buffer.name(), "three");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(packed(*buffer.framePicture(i)), packed(*frames[i])) << i;
    // The single-picture path still gives the first image.
    std::unique_ptr<DrawArea> firstOnly(loader.loadPicture());
    ASSERT_TRUE(firstOnly);
    EXPECT_EQ(packed(*firstOnly), packed(*frames[0]));
}

// GIFs that gifsicle puts together from pictures of their own size, placed and disposed in
// every way, with a transparent colour and a local colour table: each frame loads as
// ImageMagick composites it (where ImageMagick leaves a pixel transparent, the picture shows
// the background colour).
TEST(GifAnimation, DisposalMethodsLoadAsImageMagickRendersThem) {
    ScratchDir dir;
    uint8_t map[768] = {};
    const uint8_t colours[][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int i = 0; i < 5; ++i) std::memcpy(map + 3 * i, colours[i], 3);
    // The third picture's own palette: the same colours in another order (a local table).
    uint8_t other[768] = {};
    const int order[] = {4, 3, 0, 1, 2};
    for (int i = 0; i < 5; ++i) std::memcpy(other + 3 * i, colours[order[i]], 3);
    writeSingle(dir / "a.gif", 12, 9, 1, map);
    writeSingle(dir / "b.gif", 5, 4, 2, map);
    writeSingle(dir / "c.gif", 4, 6, 1, other); // yellow... in its own table: entry 1 is blue
    writeSingle(dir / "d.gif", 3, 3, 4, map);

    const char* const disposals[] = {"none", "asis", "background", "previous"};
    for (const char* first : disposals) {
        for (const char* second : disposals) {
            const std::string gif = dir / "anim.gif";
            const std::string command =
                "gifsicle --no-warnings -d 7 --disposal=" + std::string(first) + " " +
                shellQuote(dir / "a.gif") + " --disposal=" + second + " --position 2,1 " +
                shellQuote(dir / "b.gif") + " --disposal=" + first + " --position 6,3 " +
                shellQuote(dir / "c.gif") + " --disposal=none --transparent 0 --position 1,5 " +
                shellQuote(dir / "d.gif") + " -o " + shellQuote(gif);
            ASSERT_EQ(run(command), 0) << command;
            GifAnimation ours;
            ASSERT_TRUE(GifAnimationCodec::decode(readFile(gif), ours)) << command;
            std::vector<Bytes> magick = magickFrames(dir, gif, map);
            ASSERT_EQ(ours.frames.size(), 4u) << command;
            ASSERT_EQ(magick.size(), 4u) << command;
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(rgbOf(ours.frames[i], ours.colourMap), magick[i])
                    << "frame " << i << " of " << command;
            EXPECT_EQ(ours.delays[0], 7);
        }
    }
}

TEST(GifAnimation, DamagedFilesKeepWhatCameBeforeOrFailCleanly) {
    auto frames = threeFrames();
    std::vector<GifFrameView> views;
    for (auto& f : frames) views.push_back({f->pixels(), f->stride()});
    uint8_t map[768] = {};
    Bytes gif;
    ASSERT_TRUE(GifAnimationCodec::encode(23, 17, map, views, 10, gif));
    // Where the second frame's control block starts.
    size_t second = 0;
    for (size_t p = 13 + 768 + 19 + 8; p + 1 < gif.size(); ++p)
        if (gif[p] == 0x21 && gif[p + 1] == 0xF9) {
            second = p;
            break;
        }
    ASSERT_GT(second, 0u);

    struct Case {
        const char* what;
        Bytes data;
        size_t frames; // 0: the load fails
    };
    Bytes cut(gif.begin(), gif.begin() + ptrdiff_t(second) + 12);
    Bytes garbage(gif.begin(), gif.begin() + ptrdiff_t(second));
    garbage.push_back(0x99);
    Bytes noImage(gif.begin(), gif.begin() + 13 + 768);
    noImage.push_back(0x3B);
    Bytes badCode = gif;
    badCode[13 + 768 + 19 + 8 + 12] = 0xFF; // the first image's first code: no such string
    const Case cases[] = {
        {"whole", gif, 3},
        {"cut inside the second image", cut, 1},
        {"garbage after the first image", garbage, 1},
        {"no image", noImage, 0},
        {"only the signature", Bytes(gif.begin(), gif.begin() + 6), 0},
        {"not a GIF", Bytes{'P', '6', ' ', '1'}, 0},
    };
    for (const Case& c : cases) {
        GifAnimation out;
        KitStatus status = GifAnimationCodec::decode(c.data, out);
        EXPECT_EQ(bool(status), c.frames > 0) << c.what;
        EXPECT_EQ(out.frames.size(), c.frames) << c.what;
    }
    GifAnimation out;
    EXPECT_FALSE(GifAnimationCodec::decode(badCode, out));

    // Frames beyond the pixel limit are refused, not allocated.
    const int64_t limit = KitImage::pixelLimit();
    KitImage::setPixelLimit(23 * 17 * 2);
    EXPECT_EQ(GifAnimationCodec::decode(gif, out).reason(),
              std::string("animation larger than the pixel limit"));
    KitImage::setPixelLimit(limit);
}
