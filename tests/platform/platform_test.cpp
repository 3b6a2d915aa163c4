// The platform layer without a desktop: the PNG writer, the tick clock, scan
// codes and the headless display.

#include "platform/Cp850.h"
#include "platform/HeadlessVideoDevice.h"
#include "platform/PngWriter.h"
#include "platform/ProgramPath.h"
#include "platform/SdlVideoDevice.h"
#include "platform/ScanCodes.h"
#include "platform/TickClock.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// Reads a big-endian 32-bit value, the byte order PNG uses for chunk lengths and CRCs and zlib
// uses for the Adler-32.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// ok is set only after every check in decodeStoredPng passes; colourType stays -1 until an IHDR
// chunk is read.
struct DecodedPng {
    int width = 0, height = 0, colourType = -1;
    std::vector<uint8_t> palette, raw; // raw: filtered scan lines
    bool ok = false;
};

// Reads back a PNG whose image data is stored (uncompressed) deflate blocks,
// checking every CRC and the Adler-32.
DecodedPng decodeStoredPng(const std::vector<uint8_t>& png) {
    DecodedPng out;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), sig, 8) != 0) return out;
    std::vector<uint8_t> z;
    size_t pos = 8;
    bool ended = false;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12 bytes
    // around the data. Chunks of any other type are skipped.
    while (pos + 12 <= png.size()) {
        uint32_t len = be32(&png[pos]);
        if (pos + 12 + len > png.size()) return out;
        std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
        const uint8_t* data = &png[pos + 8];
        // The CRC covers the type and the data, len + 4 bytes.
        if (crc32(&png[pos + 4], len + 4) != be32(data + len)) return out;
        if (type == "IHDR") {
            out.width = static_cast<int>(be32(data));
            out.height = static_cast<int>(be32(data + 4));
            // Byte 9 of IHDR is the PNG colour type.
            out.colourType = data[9];
        } else if (type == "PLTE") {
            out.palette.assign(data, data + len);
        } else if (type == "IDAT") {
            // Image data may be split across several IDAT chunks, so their contents are joined
            // before the zlib stream is read.
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + len;
    }
    // The zlib stream needs at least its 2-byte header and 4-byte trailer. The header is skipped
    // without being checked.
    if (!ended || z.size() < 6) return out;
    size_t p = 2;
    for (;;) {
        if (p + 5 > z.size()) return out;
        bool last = z[p] & 1;
        // Bit 0 is the final-block flag. The remaining bits must be zero, which rejects the
        // compressed block types.
        if ((z[p] >> 1) != 0) return out; // not a stored block
        uint16_t n = static_cast<uint16_t>(z[p + 1] | z[p + 2] << 8);
        uint16_t nn = static_cast<uint16_t>(z[p + 3] | z[p + 4] << 8);
        // LEN and NLEN are little-endian, and NLEN must be LEN's ones' complement. The block must
        // also fit inside the stream.
        if (static_cast<uint16_t>(~n) != nn || p + 5 + n > z.size()) return out;
        out.raw.insert(out.raw.end(), z.begin() + p + 5, z.begin() + p + 5 + n);
        p += 5 + n;
        if (last) break;
    }
    // Exactly four bytes must follow the last block: the Adler-32 of all the decoded bytes.
    if (p + 4 != z.size() || be32(&z[p]) != adler32(out.raw.data(), out.raw.size())) return out;
    out.ok = true;
    return out;
}

TEST(PngWriter, KnownChecksums) {
    const char* digits = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for the nine ASCII digits.
    EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(digits), 9), 0xCBF43926u);
    const char* wiki = "Wikipedia";
    EXPECT_EQ(adler32(reinterpret_cast<const uint8_t*>(wiki), 9), 0x11E60398u);
    // Adler-32 over more than one reduction block.
    std::vector<uint8_t> big(100000, 0xFF);
    // The reference reduces both sums modulo 65521 after every byte, so it is correct at any
    // length and checks adler32 over 100000 bytes of 0xFF.
    uint32_t a = 1, b = 0;
    for (uint8_t v : big) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(adler32(big.data(), big.size()), b << 16 | a);
}

TEST(PngWriter, RoundTripsOddSizesAndLargeImages) {
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 31);
    // 1280 × 1024 is far beyond a stored deflate block's 65535-byte limit, so the writer must emit
    // many blocks and the decoder must follow them.
    for (auto [w, h] : {std::pair{1, 1}, {321, 7}, {1280, 1024}}) {
        // Five padding bytes per row must not reach the file. Each decoded row is a filter byte of
        // 0 followed by exactly w pixels, hence (w + 1) × h raw bytes.
        int pitch = w + 5;
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * h);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13 + i / 7);
        DecodedPng png = decodeStoredPng(encodeIndexedPng(pixels.data(), w, h, pitch, palette));
        ASSERT_TRUE(png.ok) << w << "x" << h;
        EXPECT_EQ(png.width, w);
        EXPECT_EQ(png.height, h);
        // Colour type 3 is indexed colour, with the 768 palette bytes in PLTE.
        EXPECT_EQ(png.colourType, 3);
        EXPECT_EQ(png.palette, std::vector<uint8_t>(palette, palette + 768));
        ASSERT_EQ(png.raw.size(), static_cast<size_t>(w + 1) * h);
        bool same = true;
        for (int y = 0; y < h; ++y) {
            same &= png.raw[y * (w + 1)] == 0;
            same &= std::memcmp(&png.raw[y * (w + 1) + 1], &pixels[y * pitch], w) == 0;
        }
        EXPECT_TRUE(same) << w << "x" << h;
    }
}

TEST(PngWriter, ImageMagickReadsTheFile) {
    // Skipped where ImageMagick's identify is not on the path.
    if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
    uint8_t palette[768] = {};
    // Every pixel is index 1 and entry 1 is pure red, so the sampled pixel at (3, 2) must read as
    // (255,0,0).
    palette[3] = 255; // entry 1 red
    std::vector<uint8_t> pixels(37 * 5, 1);
    const char* tmp = std::getenv("TMPDIR");
    // Uses TMPDIR when it is set and not empty, else /tmp.
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessil_png_test.png";
    ASSERT_TRUE(writeIndexedPng(path, pixels.data(), 37, 5, 37, palette));
    std::string cmd = "identify -format '%w %h %[pixel:p{3,2}]' " + path;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[128] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    std::string out(buf, n);
    EXPECT_EQ(out.substr(0, 5), "37 5 ");
    EXPECT_NE(out.find("(255,0,0)"), std::string::npos) << out;
    std::remove(path.c_str());
    // A path in a directory that cannot be opened makes the writer report failure.
    EXPECT_FALSE(writeIndexedPng("/nonexistent-dir/x.png", pixels.data(), 37, 5, 37, palette));
}

TEST(TickClock, NineteenTicksASecondOnlyWhileInstalled) {
    int64_t now = 0;
    // The clock reads time from the given function, so the test sets now by hand.
    TickClock clock([&] { return now; });
    EXPECT_EQ(clock.ticks(), 0u);
    now = 5'000'000'000; // not installed: nothing counts
    EXPECT_EQ(clock.ticks(), 0u);
    clock.install();
    EXPECT_EQ(clock.ticks(), 0u);
    struct Step {
        int64_t at; // ns since install
        uint32_t ticks;
    };
    // 10^9 / 19 = 52631578.9, so tick 1 arrives at 52631579 and tick 19 at exactly one second;
    // 999999999 still gives 18.
    for (Step s : {Step{52'631'578, 0},
                   {52'631'579, 1},
                   {999'999'999, 18},
                   {1'000'000'000, 19},
                   {10'000'000'000, 190}}) {
        now = 5'000'000'000 + s.at;
        EXPECT_EQ(clock.ticks(), s.ticks) << s.at;
    }
    now = 5'000'000'000 + 1'000'000'000 + 10'000'000;
    // Tick 20 is due at 20 × 10^9 / 19 = 1052631578.9. At 1010000000 the wait is therefore
    // 42631579, which is 52631579 - 10000000.
    EXPECT_EQ(clock.untilNextTick(), 52'631'579 - 10'000'000);
    clock.remove();
    now += 60'000'000'000;
    // While removed, time passes without counting. Reinstalling resumes from 19, so one more
    // second gives 38.
    EXPECT_EQ(clock.ticks(), 19u) << "stopped while removed";
    clock.install();
    now += 1'000'000'000;
    EXPECT_EQ(clock.ticks(), 38u);
}

TEST(ScanCodes, DesktopKeysBecomeSet1Bytes) {
    struct Case {
        SDL_Scancode key;
        std::vector<uint8_t> press, release;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, {0x1E}, {0x9E}},
        {SDL_SCANCODE_F1, {0x3B}, {0xBB}},
        {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
        {SDL_SCANCODE_KP_6, {0x4D}, {0xCD}},
        {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
        {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
        {SDL_SCANCODE_F13, {}, {}},
    };
    for (const Case& c : cases) {
        // Each desktop key becomes a scan code and then press and release byte sequences. Some
        // keys give several bytes, one gives no release bytes, and an unmapped key gives none.
        int code = pcScanCode(c.key);
        EXPECT_EQ(scanBytes(code, true), c.press) << c.key;
        EXPECT_EQ(scanBytes(code, false), c.release) << c.key;
    }
    // sdlScancodeOf maps a scan code back to the desktop key.
    EXPECT_EQ(sdlScancodeOf(0x10), SDL_SCANCODE_Q);
}

TEST(Cp850, ConvertsBothWays) {
    // Every code page byte survives a round trip through Unicode.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(unicodeToCp850(cp850ToUnicode(uint8_t(c))), c);
    EXPECT_EQ(unicodeToCp850(0x00E5), 0x86); // å
    EXPECT_EQ(unicodeToCp850(0x20AC), -1);   // no euro sign
    EXPECT_EQ(firstUtf8Char("\xC3\xA5x"), 0x00E5u);
    EXPECT_EQ(firstUtf8Char("\xE2\x82\xAC"), 0x20ACu);
    // A truncated multi-byte sequence or an empty string gives 0.
    EXPECT_EQ(firstUtf8Char("\xC3"), 0u);
    EXPECT_EQ(firstUtf8Char(""), 0u);
}

TEST(HeadlessVideoDevice, PresentsOnlyChangedRowsThroughThePalette) {
    HeadlessVideoDevice dev;
    ASSERT_TRUE(dev.setMode(64, 8, false));
    EXPECT_TRUE(dev.linear());
    dev.setPaletteEntry(1, 255, 0, 0);
    dev.setPaletteEntry(2, 0, 0, 255);
    uint8_t* fb = dev.frameBufferAddress();
    std::memset(fb, 1, 64 * 8);
    dev.markAllChanged();
    dev.present();
    // Shown pixels are 32-bit with full alpha in the top byte, so red entry 1 gives 0xFFFF0000.
    EXPECT_EQ(dev.shownPixels()[0], 0xFFFF0000u);

    // Written but not reported: not shown; reported rows are.
    std::memset(fb, 2, 64 * 8);
    // Rows 3 and 4 are redrawn. Row 5, like row 2, still shows the earlier red, so the end row is
    // excluded.
    dev.markRowsChanged(3, 5);
    dev.present();
    EXPECT_EQ(dev.shownPixels()[2 * 64], 0xFFFF0000u);
    EXPECT_EQ(dev.shownPixels()[3 * 64 + 10], 0xFF0000FFu);
    EXPECT_EQ(dev.shownPixels()[4 * 64 + 63], 0xFF0000FFu);
    EXPECT_EQ(dev.shownPixels()[5 * 64], 0xFFFF0000u);

    // A palette change shows on every row.
    dev.setPaletteEntry(2, 0, 255, 0);
    // Row 7 was not marked after the second fill, yet it shows entry 2's new green: a palette
    // change redraws every row.
    dev.present();
    EXPECT_EQ(dev.shownPixels()[7 * 64], 0xFF00FF00u);

    // Six-bit DAC values.
    dev.setPaletteEntry(3, 255, 130, 3, true);
    EXPECT_EQ(dev.palette()[9], 255);
    EXPECT_EQ(dev.palette()[10], 130);
    EXPECT_EQ(dev.palette()[11], 0);
}

TEST(HeadlessVideoDevice, BankWindowReachesTheWholeFrame) {
    HeadlessVideoDevice dev;
    // The banked mode exposes the frame through one window, and the bank selects a 65536-byte
    // slice of it.
    ASSERT_TRUE(dev.setMode(640, 480, true));
    EXPECT_FALSE(dev.linear());
    uint8_t* window = dev.frameBufferAddress();
    window[0] = 11;
    dev.selectBank(1);
    EXPECT_EQ(dev.currentBank(), 1);
    window[5] = 22;
    // The frame is 307200 bytes and bank 4 starts at 262144, so its window runs past the end.
    dev.selectBank(4); // the last bank, past the end of the frame
    window[100] = 33;
    dev.selectBank(0);
    EXPECT_EQ(window[0], 11);
    const uint8_t* fb = dev.frameBuffer();
    EXPECT_EQ(fb[0], 11);
    EXPECT_EQ(fb[65536 + 5], 22);
    EXPECT_EQ(fb[4 * 65536 + 100], 33);
    // An unknown bank is ignored, and the current bank is kept.
    dev.selectBank(99); // no such bank: nothing happens
    EXPECT_EQ(dev.currentBank(), 0);
}

TEST(HeadlessVideoDevice, InjectedPointerCarriesItsMotion) {
    HeadlessVideoDevice dev;
    ASSERT_TRUE(dev.setMode(640, 400, false));
    // Injected positions are absolute. The events carry the change from the last position,
    // starting from 0, 0.
    dev.injectPointer(10, 20);
    dev.injectPointer(5, 25);
    dev.injectButton(1, true);
    dev.injectScanByte(0x1E);
    InputEvent e;
    ASSERT_TRUE(dev.nextEvent(e));
    EXPECT_EQ(e.dx, 10);
    ASSERT_TRUE(dev.nextEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::kPointer);
    EXPECT_EQ(e.dx, -5);
    EXPECT_EQ(e.dy, 5);
    ASSERT_TRUE(dev.nextEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::kButton);
    EXPECT_EQ(e.button, 1);
    EXPECT_TRUE(e.down);
    // A button event carries the pointer's current position.
    EXPECT_EQ(e.x, 5);
    ASSERT_TRUE(dev.nextEvent(e));
    EXPECT_EQ(e.byte, 0x1E);
    EXPECT_FALSE(dev.nextEvent(e));
    // With the queue empty, waiting 10 ms gives no input.
    EXPECT_FALSE(dev.waitForInput(10));
}

TEST(VideoDevice, SelectedByTheEnvironment) {
    // TESSIL_VIDEO chooses the device. It is set back to headless for the tests that follow.
    setenv("TESSIL_VIDEO", "headless", 1);
    EXPECT_STREQ(VideoDevice::create()->name(), "headless");
    setenv("TESSIL_VIDEO", "sdl", 1);
    EXPECT_STREQ(VideoDevice::create()->name(), "sdl");
    setenv("TESSIL_VIDEO", "headless", 1);
}

TEST(SdlVideoDevice, WithoutADisplayItFailsWithAReason) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    // With no X or Wayland display and SDL forced to X11, opening must fail, leave an error
    // message and leave the device closed.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("TESSIL_VIDEO", "sdl", 1);
    auto dev = VideoDevice::create();
    EXPECT_FALSE(dev->setMode(640, 400, false));
    EXPECT_FALSE(dev->error().empty());
    EXPECT_FALSE(dev->isOpen());
    unsetenv("SDL_VIDEODRIVER");
    setenv("TESSIL_VIDEO", "headless", 1);
    // DISPLAY is put back only when it was set before.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

} // namespace

TEST(SdlVideoDevice, WindowFactorIsTheLargestWholeScaleThatFits) {
    struct Case {
        int w, h, areaW, areaH, forced, factor;
    } cases[] = {
        {800, 600, 1280, 1024, 0, 1},  {800, 600, 2560, 1600, 0, 2}, // height decides
        {640, 400, 1920, 1050, 0, 2},  {320, 200, 3840, 2160, 0, 10},
        {800, 600, 640, 480, 0, 1},    // a desktop smaller than the frame still gets 1
        {800, 600, 1280, 1024, 3, 3},  // TESSIL_SCALE wins, even past the desktop
        {800, 600, 0, 0, 0, 1},        // no usable area known
    };
    // The factor is the smaller of areaW / w and areaH / h, but at least 1. 800 × 600 on 2560 ×
    // 1600 gives min(3, 2) = 2, and 320 × 200 on 3840 × 2160 gives min(12, 10) = 10. A forced
    // factor is used as given.
    for (const Case& c : cases)
        EXPECT_EQ(platform::SdlVideoDevice::windowFactor(c.w, c.h, c.areaW, c.areaH, c.forced),
                  c.factor)
            << c.w << "x" << c.h << " on " << c.areaW << "x" << c.areaH;
}

TEST(ProgramPath, AssetsBesideTheProgramOrUnderTheInstallPrefix) {
    namespace fs = std::filesystem;
    // The process id keeps concurrent runs from sharing a directory.
    fs::path root = fs::temp_directory_path() / ("tessil-assets-" + std::to_string(getpid()));
    fs::create_directories(root / "bin");
    // With only share/tessil present, the first call finds it and returns a path that climbs out
    // of bin.
    fs::create_directories(root / "share/tessil/fonts");
    // Installed: bin/ beside share/tessil/.
    EXPECT_EQ(platform::assetDirectory((root / "bin").string() + "/"),
              (root / "bin").string() + "/../share/tessil/");
    // Unpacked with its assets beside it: those come first.
    fs::create_directories(root / "bin/assets/fonts");
    // An assets directory beside the program is preferred over the installed share directory.
    EXPECT_EQ(platform::assetDirectory((root / "bin").string() + "/"),
              (root / "bin").string() + "/assets/");
    // Anywhere else: the source tree's assets (this test runs from the build tree).
    std::string fallback = platform::assetDirectory((root / "bin/assets").string() + "/");
    // bin/assets/ has neither assets of its own nor a share directory beside it, so the
    // source-tree fallback is returned, and it must hold the font file.
    EXPECT_TRUE(fs::exists(fallback + "fonts/tessil16.fnt")) << fallback;
    // Removes the whole temporary tree, the assets directory included.
    fs::remove_all(root);
}
