// Playback of the frames in the picture view (timed by the script's ticks), its stop by a key
// or a click, the play modes and rate, and the onion skin, which stays out of the picture.

#include "AppTestSupport.h"

#include "app/AnimationWindow.h"
#include "app/Playback.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "base/store/PictureSource.h"
#include "base/store/UndoBuffer.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/TextEntry.h"
#include "gui/panel/PanelStack.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

const char* const kThree = "04"; // the key '3': play
const char* const kTwo = "03";   // the key '2': next frame
const std::string kPointerAway = "move 700 10\nsteps 2\n";
// Bright colours of the default palette: orange-red, cyan, sand.
const int kColour[3] = {63, 95, 159};

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
    return (std::filesystem::path(dir && *dir ? dir : ".") / name).string();
}

} // namespace

class PlaybackTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        aw = animationWindow;
        ASSERT_NE(aw, nullptr);
        panelStack->showPanel(aw);
    }

    // Three frames: frame f shows a 30 x 30 block of kColour[f] at (10 + 40 f, 10).
    void threeFrames() {
        painter->addFrame();
        painter->addFrame();
        for (int f = 0; f < 3; ++f) {
            painter->goToFrame(f);
            DrawArea* area = painter->drawBuffer().workingArea();
            area->fill(painter->bg());
            for (int y = 10; y < 40; ++y)
                for (int x = 10 + 40 * f; x < 40 + 40 * f; ++x) area->setPixel(x, y, kColour[f]);
        }
        painter->goToFrame(0);
        view->refresh();
        aw->refreshFrames();
    }
    // Which frame's block the screen shows ("0", "1", "2"; "-" for none or several). The
    // view puts picture indices on the screen as they are.
    std::string shownBlock() const {
        std::string seen;
        for (int f = 0; f < 3; ++f)
            if (screenPixel(25 + 40 * f, 25) == kColour[f]) seen += char('0' + f);
        return seen.size() == 1 ? seen : "-";
    }
    std::string animButton(int x, int y) const {
        return click(aw->x() + x + 20, aw->y() + y + 7);
    }

    AnimationWindow* aw = nullptr;
};

TEST_F(PlaybackTest, KeyThreePlaysByTheTicksAndAKeyStopsItLeavingPictureAndUndo) {
    threeFrames();
    run(click(100, 100) + kPointerAway); // one stroke: an undo record
    const int undos = painter->undoBuffer().undoCount();
    ASSERT_GT(undos, 0);
    const int dot = picturePixel(100, 100);
    ASSERT_EQ(aw->rateField()->value(), 10);
    ASSERT_EQ(shownBlock(), "0");

    // 10 frames a second: the frame changes every 1.9 ticks.
    run("ticks 0\n" + key(kThree));
    ASSERT_NE(aw->playback(), nullptr);
    EXPECT_TRUE(aw->playback()->playing());
    EXPECT_EQ(shownBlock(), "0");
    run("ticks 1\nsteps 1\n");
    EXPECT_EQ(shownBlock(), "0") << "0.05 s";
    run("ticks 1\nsteps 1\n");
    EXPECT_EQ(shownBlock(), "1") << "0.105 s";
    run("ticks 2\nsteps 1\n");
    EXPECT_EQ(shownBlock(), "2") << "0.21 s";
    ASSERT_TRUE(screen->device().writePng(shotPath("animation_playback.png")));
    run("ticks 2\nsteps 1\n");
    EXPECT_EQ(shownBlock(), "0") << "0.32 s: round again";
    EXPECT_EQ(painter->currentFrame(), 0) << "playing does not change the current frame";

    // A key stops it and does nothing else ('2' would go to the next frame).
    run("ticks 2\nsteps 1\n");
    ASSERT_EQ(shownBlock(), "1");
    run(key(kTwo) + "ticks 4\nsteps 2\n");
    EXPECT_FALSE(aw->playback()->playing());
    EXPECT_EQ(painter->currentFrame(), 0);
    EXPECT_EQ(shownBlock(), "0") << "the current frame is shown again";
    EXPECT_EQ(painter->undoBuffer().undoCount(), undos);
    EXPECT_EQ(painter->undoBuffer().redoCount(), 0);
    EXPECT_EQ(picturePixel(100, 100), dot);
    EXPECT_EQ(painter->frameCount(), 3);

    // The key works again once stopped.
    run(key(kTwo));
    EXPECT_EQ(painter->currentFrame(), 1);

    // Still playing when the program ends.
    run(key(kThree));
    EXPECT_TRUE(aw->playback()->playing());
}

TEST_F(PlaybackTest, AClickStopsItAndDrawsNothing) {
    threeFrames();
    const int undos = painter->undoBuffer().undoCount();
    const int before = picturePixel(150, 120);
    run("ticks 0\n" + animButton(461, 22) + "ticks 2\nsteps 1\n"); // ">=>"
    ASSERT_TRUE(aw->playback()->playing());
    EXPECT_EQ(shownBlock(), "1");
    run(click(150, 120) + "ticks 3\nsteps 2\n");
    EXPECT_FALSE(aw->playback()->playing());
    EXPECT_EQ(picturePixel(150, 120), before);
    EXPECT_EQ(painter->undoBuffer().undoCount(), undos);
    EXPECT_EQ(shownBlock(), "0");
    // The next click draws as always.
    run(click(150, 120) + kPointerAway);
    EXPECT_EQ(painter->undoBuffer().undoCount(), undos + 1);
}

TEST_F(PlaybackTest, OneWayPlayStopsAtItsEndAndTheRateFieldIsTheBuffers) {
    threeFrames();
    aw->setFrameRate(99);
    EXPECT_EQ(aw->rateField()->value(), 60);
    aw->setFrameRate(0);
    EXPECT_EQ(aw->rateField()->value(), 1);
    aw->setFrameRate(19); // one frame a tick
    EXPECT_EQ(painter->bufferSet().currentBuffer()->frameRate(), 19);

    run("ticks 0\n" + animButton(419, 22)); // ">": the first frame to the last, once
    EXPECT_EQ(shownBlock(), "0");
    run("ticks 1\nsteps 1\n");
    EXPECT_EQ(shownBlock(), "1");
    run("ticks 1\nsteps 1\n");
    EXPECT_EQ(shownBlock(), "2");
    EXPECT_TRUE(aw->playback()->playing());
    run("ticks 1\nsteps 1\n");
    EXPECT_FALSE(aw->playback()->playing());
    EXPECT_EQ(shownBlock(), "0");

    // A one-frame buffer has nothing to play.
    painter->deleteFrame();
    painter->deleteFrame();
    run(key(kThree));
    EXPECT_FALSE(aw->playback()->playing());
}

TEST(PlaybackModes, FrameSequences) {
    struct Case {
        PlaybackMode mode;
        int start, count;
        const char* sequence; // frames for n = 0, 1, ...; '-' when over
    } cases[] = {
        {PlaybackMode::kLoopForward, 1, 3, "12012012"},
        {PlaybackMode::kLoopBackward, 1, 3, "10210210"},
        {PlaybackMode::kPingPong, 0, 4, "01232101232"},
        {PlaybackMode::kPingPong, 2, 3, "21012101"},
        {PlaybackMode::kPingPong, 0, 2, "010101"},
        {PlaybackMode::kOnceForward, 2, 4, "0123---"},
        {PlaybackMode::kOnceBackward, 0, 3, "210--"},
    };
    for (const Case& c : cases) {
        std::string got;
        for (size_t n = 0; c.sequence[n]; ++n) {
            const int f = Playback::frameAfter(c.mode, c.start, c.count, int64_t(n));
            got += f < 0 ? '-' : char('0' + f);
        }
        EXPECT_EQ(got, c.sequence) << int(c.mode) << " from " << c.start;
    }
}

// The onion skin shows the previous frame's block in a checker where the current frame has
// the background colour; the picture, a saved file and undo never see it.
TEST_F(PlaybackTest, OnionSkinIsOnlyInTheView) {
    threeFrames();
    aw->goToFrame(1);
    const int undos = painter->undoBuffer().undoCount();
    run(animButton(344, 39) + kPointerAway); // the "Onion" toggle, 48 x 15 at (340, 39)
    ASSERT_TRUE(view->onionSkin());
    const int bg = painter->bg();
    // Frame 0's block at (10..39, 10..39) shows through on every other pixel.
    EXPECT_EQ(screenPixel(12, 12), bg);
    EXPECT_EQ(screenPixel(13, 12), kColour[0]);
    EXPECT_EQ(screenPixel(12, 13), kColour[0]);
    EXPECT_EQ(screenPixel(65, 25), kColour[1]) << "the current frame's own block";
    ASSERT_TRUE(screen->device().writePng(shotPath("onion_skin.png")));

    // Drawing over the checker keeps the checker round the stroke.
    run(click(14, 11) + kPointerAway);
    EXPECT_EQ(screenPixel(14, 11), painter->fg());
    EXPECT_EQ(screenPixel(15, 11), bg);
    EXPECT_EQ(screenPixel(16, 11), kColour[0]);
    EXPECT_EQ(picturePixel(16, 11), bg) << "the picture holds no onion skin";
    EXPECT_EQ(painter->undoBuffer().undoCount(), undos + 1) << "only the stroke";

    // Saved and loaded again: no pixel of frame 0 in frame 1.
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("tessil-onion-" + std::to_string(getpid()) + ".gif");
    GifSaver saver;
    saver.setName(file.c_str());
    PictureSinkFor<GifSaver> sink(saver);
    ASSERT_TRUE(painter->savePicture(sink)) << saver.failure();
    GifLoader loader;
    loader.setName(file.c_str());
    PictureFrames frames;
    ASSERT_TRUE(loader.loadFrames(frames)) << loader.failure();
    fs::remove(file);
    ASSERT_EQ(frames.frames.size(), 3u);
    const DrawArea& second = *frames.frames[1];
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 40; ++x)
            if (x != 14 || y != 11) {
                EXPECT_EQ(second.getPixel(x, y), bg) << x << "," << y;
            }

    // Frame 0 has no frame before it; off again, the checker goes.
    painter->goToFrame(0);
    view->refresh();
    EXPECT_EQ(screenPixel(13, 12), kColour[0]);
    EXPECT_EQ(screenPixel(65, 25), bg);
    painter->goToFrame(1);
    aw->setOnionSkin(false);
    EXPECT_EQ(screenPixel(13, 12), bg);
}
