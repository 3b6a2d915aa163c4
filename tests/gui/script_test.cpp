// Scripted input driving the event loop on the headless display.

#include "GuiTestSupport.h"

#include "gui/InputScript.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

std::string tempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

TEST(InputScript, DrivesTheLoopUntilQuit) {
    auto screen = openScreen(640, 400);
    RecordingWindow w(screen.get(), 0, 0, 320, 200);
    w.windowRec()->mask |= kMaskPointerMove;
    std::string shot = tempPath("tessil_script_shot.png");
    std::remove(shot.c_str());
    screen->setScript(std::make_unique<InputScript>("# a comment\n"
                                                    "move 10 20\n"
                                                    "press left\n"
                                                    "steps 2\n"
                                                    "\n"
                                                    "release left\n"
                                                    "steps 1\n"
                                                    "key 1e\n"
                                                    "keydown e0 4d\n"
                                                    "keyup e0 4d\n"
                                                    "key e1 1d 45 e1 9d c5\n"
                                                    "steps 4\n"
                                                    "shot " +
                                                        shot +
                                                        "\n"
                                                        "quit\n"
                                                        "move 1 1\n",
                                                    "test.script"));
    screen->run();
    EXPECT_TRUE(screen->quitRequested());
    // A button change counts as a pointer event too, as the mouse driver reports it.
    EXPECT_EQ(w.take(),
              (std::vector<std::string>{"down 1 10,20", "move 10,20", "up 1 10,20", "move 10,20",
                                        "key 00 ff 1e", "key 00 e0 4d", "key 00 e1 1d"}));
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png.good());
    std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    std::remove(shot.c_str());
}

TEST(InputScript, ReportsBadLinesAndQuitsAtTheEndOnTheHeadlessDisplay) {
    auto screen = openScreen(640, 400);
    screen->setScript(std::make_unique<InputScript>("jump 1 2\n"
                                                    "move 1\n"
                                                    "press middle\n"
                                                    "key zz\n"
                                                    "key 123\n"
                                                    "steps -1\n"
                                                    "steps 1\n",
                                                    "bad.script"));
    testing::internal::CaptureStderr();
    screen->run();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(screen->quitRequested());
    for (const char* line : {"bad.script:1: unknown command: jump", "bad.script:2:",
                             "bad.script:3:", "bad.script:4:", "bad.script:5:", "bad.script:6:"})
        EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
    EXPECT_EQ(err.find("bad.script:7:"), std::string::npos);
}

TEST(InputScript, ComesFromTheEnvironment) {
    std::string path = tempPath("tessil_env_script.txt");
    {
        std::ofstream f(path);
        f << "move 30 40\r\nsteps 1\r\n";
    }
    useHeadlessDisplay();
    setenv("TESSIL_SCRIPT", path.c_str(), 1);
    Args args({"tessil"});
    Screen screen(nullptr, 640, 400, args.argc(), args.argv());
    unsetenv("TESSIL_SCRIPT");
    EXPECT_TRUE(screen.scripted());
    screen.run();
    EXPECT_EQ(windowSystem().mouse().x, 30);
    EXPECT_EQ(windowSystem().mouse().y, 40);
    std::remove(path.c_str());
}

} // namespace
