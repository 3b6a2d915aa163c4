// Opening and closing the screen, modes and switches, the palette and its
// shadow, pens, suspend and resume, the preview and the probe.

#include "GuiTestSupport.h"

#include "base/DrawArea.h"
#include "base/Error.h"
#include "gui/SystemProbe.h"
#include "palette/Palette.h"
#include "platform/HeadlessVideoDevice.h"

namespace {

const uint8_t* devicePalette(Screen& s, int i) {
    return s.device().palette() + i * 3;
}

TEST(Screen, OpensWithTheDefaultPensAndPointer) {
    auto screen = openScreen(640, 480);
    EXPECT_STREQ(screen->device().name(), "headless");
    const DisplayRec& d = windowSystem().display();
    EXPECT_EQ(d.modeNumber, 0x101 | 0xC000);
    EXPECT_EQ(d.linear, 1);
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.bytesPerLine, 640);
    EXPECT_EQ(screen->linear(), 1);
    EXPECT_FALSE(screen->quitRequested());
    for (int pen = 0; pen < PenTable::kGuiPens; ++pen) {
        const PenTable::Rgb& c = PenTable::kDefaultColours[pen];
        EXPECT_EQ(devicePalette(*screen, pen)[0], c.red) << pen;
        EXPECT_EQ(devicePalette(*screen, pen)[1], c.green) << pen;
        EXPECT_EQ(devicePalette(*screen, pen)[2], c.blue) << pen;
        EXPECT_EQ(screen->paletteEntry(pen)[0], c.red) << pen;
    }
    for (int pen = 0; pen < 256; ++pen) EXPECT_EQ(screen->pen(pen), pen);
    // The arrow is on the screen at the pointer: its tip in pen 10.
    const MouseState& mouse = windowSystem().mouse();
    EXPECT_TRUE(mouse.visible);
    EXPECT_EQ(mouse.maxX, 639);
    EXPECT_EQ(mouse.maxY, 479);
    EXPECT_EQ(screenPixel(*screen, mouse.x, mouse.y), 10);
    screen.reset();
    EXPECT_EQ(windowSystem().device(), nullptr);
}

TEST(Screen, SwitchesForVgaPaletteAndBankedAccess) {
    struct Case {
        std::vector<std::string> switches;
        int vgaPalette, linear;
    };
    const Case cases[] = {
        {{}, 0, 1},
        {{"/banked"}, 0, 0},
        {{"-BANKED"}, 0, 0},
        {{"/VGAPAL"}, 1, 1},
        {{"-vgapal", "/banked"}, 1, 1}, // the palette switch ends the scan
        {{"/banked", "/vgapal"}, 1, 0},
        {{"picture.iff"}, 0, 1},
    };
    for (const Case& c : cases) {
        auto screen = openScreen(800, 600, c.switches);
        const DisplayRec& d = windowSystem().display();
        EXPECT_EQ(d.vgaPalette, c.vgaPalette) << c.switches.size();
        EXPECT_EQ(d.linear, c.linear) << c.switches.size();
        EXPECT_EQ(d.modeNumber, c.linear ? 0xC103 : 0x103);
        EXPECT_EQ(d.granularity, 65536);
    }
    // The argument vector itself is left alone.
    Args args({"tessil", "/VGAPAL", "Picture.IFF"});
    useHeadlessDisplay();
    { Screen s(nullptr, 640, 400, args.argc(), args.argv()); }
    EXPECT_STREQ(args.argv()[1], "/VGAPAL");
    EXPECT_STREQ(args.argv()[2], "Picture.IFF");
}

TEST(Screen, The320x200ModeIgnoresSwitchesAndKeepsSixBitColours) {
    auto screen = openScreen(320, 200, {"/banked"});
    const DisplayRec& d = windowSystem().display();
    EXPECT_EQ(d.modeNumber, 0x13);
    EXPECT_EQ(d.linear, 1);
    EXPECT_EQ(d.granularity, 64000);
    EXPECT_EQ(d.vgaPalette, 1);
    screen->setPaletteEntry(100, 255, 130, 3);
    EXPECT_EQ(devicePalette(*screen, 100)[0], 255);
    EXPECT_EQ(devicePalette(*screen, 100)[1], 130); // 32 << 2 | 32 >> 4
    EXPECT_EQ(devicePalette(*screen, 100)[2], 0);
    EXPECT_EQ(screen->paletteEntry(100)[1], 130);
    EXPECT_EQ(screen->paletteEntry(100)[2], 3) << "the shadow keeps what was written";
}

// A screen that cannot open throws FatalError with the message for the program to print
// (the mode search prints its own line first), and leaves the window system as it found it.
TEST(Screen, FailingToOpenThrowsAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        int width, height;
        const char* script;
        std::string printed, thrown;
    };
    const Case cases[] = {
        {"no such mode", 333, 222, nullptr, "ERROR: Required mode 333x222x8 not found\n",
         "can't open screen (VESA, 333x222x8bpp)\n"},
        {"unreadable script", 640, 400, "/nonexistent/100%s.txt", "",
         "Can't read the input script /nonexistent/100%s.txt\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHeadlessDisplay();
        if (c.script) setenv("TESSIL_SCRIPT", c.script, 1);
        Args args({"tessil"});
        testing::internal::CaptureStderr();
        try {
            Screen s(nullptr, c.width, c.height, args.argc(), args.argv());
            ADD_FAILURE() << "opened";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.text(), c.thrown);
            EXPECT_EQ(e.exitStatus(), 1);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_EQ(windowSystem().device(), nullptr);
        EXPECT_EQ(windowSystem().screen(), nullptr);
        auto screen = openScreen(640, 400);
        EXPECT_EQ(windowSystem().screen(), screen->screenRec());
    }
}

TEST(Screen, PaletteComesBackExactlyAfterSuspendAndResume) {
    auto screen = openScreen(640, 400);
    RecordingWindow w(screen.get(), 10, 10, 100, 50);
    fillWindowBitmap(w, 200);
    for (int i = 0; i < 256; ++i) screen->setPaletteEntry(i, i, 255 - i, (i * 7) & 0xFF);
    screen->suspend();
    EXPECT_FALSE(screen->device().isOpen());
    screen->setPaletteEntry(3, 1, 2, 3); // kept for the resume
    screen->resume();
    EXPECT_TRUE(screen->device().isOpen());
    for (int i = 0; i < 256; ++i) {
        int want[3] = {i, 255 - i, (i * 7) & 0xFF};
        if (i == 3) want[0] = 1, want[1] = 2, want[2] = 3;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(devicePalette(*screen, i)[k], want[k]) << i;
    }
    windowSystem().mouse().hide();
    EXPECT_EQ(screenPixel(*screen, 50, 30), 200) << "windows are refreshed on resume";
    EXPECT_TRUE(windowSystem().mouse().installed());
    EXPECT_TRUE(windowSystem().keys().installed());
}

TEST(Screen, PreviewShowsAFramePerKeyUntilQ) {
    auto screen = openScreen(640, 400);
    RecordingWindow w(screen.get(), 0, 0, 640, 400);
    fillWindowBitmap(w, 9);
    screen->setPaletteEntry(9, 10, 20, 30);
    DrawArea picture(400, 300);
    Palette palette;

    auto& dev = static_cast<platform::HeadlessVideoDevice&>(screen->device());
    dev.present();
    int before = dev.presentCount();
    // Right arrow, keypad 6 and "6" scroll (three more frames); q ends, and
    // the a after it is left for the program.
    for (uint8_t b : {0xE0, 0x4D, 0xE0, 0xCD, 0x4D, 0xCD, 0x07, 0x87, 0x10, 0x90, 0x1E, 0x9E})
        dev.injectScanByte(b);
    screen->preview(picture, palette);
    EXPECT_EQ(dev.presentCount() - before, 4);
    EXPECT_EQ(dev.width(), 640);
    EXPECT_TRUE(dev.isOpen());
    EXPECT_EQ(devicePalette(*screen, 9)[2], 30);
    windowSystem().mouse().hide();
    EXPECT_EQ(screenPixel(*screen, 5, 5), 9) << "windows are back";
    screen->poll();
    ASSERT_EQ(queuedClasses(w), std::vector<int>{KEY});
    EXPECT_EQ(w.windowRec()->messages->keyPrefix, 0xFF);
    EXPECT_EQ(w.windowRec()->messages->keyCode, 0x1E);
    freeMessages(w.windowRec());

    // Escape, space and Enter end it too; with no key at all the headless
    // preview shows one frame and ends.
    for (uint8_t key : {0x01, 0x39, 0x1C, 0x00}) {
        if (key) dev.injectScanByte(key);
        before = dev.presentCount();
        screen->preview(picture, palette);
        EXPECT_EQ(dev.presentCount() - before, 1) << int(key);
    }
}

TEST(Screen, TicksCountWhileOpen) {
    auto screen = openScreen(640, 400);
    EXPECT_TRUE(windowSystem().clock().installed());
    screen->suspend();
    EXPECT_FALSE(windowSystem().clock().installed());
    screen->resume();
    EXPECT_TRUE(windowSystem().clock().installed());
}

TEST(SystemProbe, ReportsVbe2AndLongFileNames) {
    EXPECT_TRUE(systemProbe());
    EXPECT_EQ(systemFlags().flags & 0x06, 0x06);
    EXPECT_EQ(systemFlags().extra & 0x02, 0x02);
}

} // namespace
