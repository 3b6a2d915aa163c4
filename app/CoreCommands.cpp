/*
 * Runs the global commands of the icons and menus: picture load and save, the shell and the quit
 * question. The quit requester is made on the first request, kept in quitRequester and reused, and
 * its completion quits the screen on the first answer. destroyCommandRequesters releases it
 * together with the file requesters.
 */
#include "app/CoreCommands.h"

#include "app/Application.h"
#include "app/FileCommands.h"
#include "gui/GuiImage.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/icons/PenArt.h"
#include "gui/requester/Requester.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::unique_ptr<Requester> quitRequester;

// The quit requester's picture: a question mark on a sign, in pens.
const char* const kQuestionRows[26] = {
    "..........................", //
    "........AAAAAAAAAA........", //
    "......AA2222222222AA......", //
    ".....A22222222222222A.....", //
    "....A2222221111222222A....", //
    "...A222222111111222222A...", //
    "...A2222211222211222223...", //
    "..A22222211222211222223...", //
    "..A22222222222211222223...", //
    "..A2222222222211122222233.", //
    "..A2222222222111222222233.", //
    "..A2222222221112222222233.", //
    "..A2222222211122222222233.", //
    "..A2222222211222222222233.", //
    "..A2222222211222222222233.", //
    "..A2222222222222222222233.", //
    "...A22222221122222222233..", //
    "...A22222221122222222233..", //
    "....A222222222222222233...", //
    ".....A2222222222222233....", //
    "......AA22222222223333....", //
    "........AAAAAAAAAA33......", //
    "..........3333333333......", //
    "..........................", //
    "..........................", //
    "..........................", //
};

// Static storage for the decoded picture, because the image keeps a pointer to it.
uint8_t questionPixels[26 * 26];

const GuiImage& questionImage() {
    // Decoded once, on the first call; later calls return the same image.
    static const GuiImage image = [] {
        decodePenArt(kQuestionRows, 26, 26, questionPixels);
        GuiImage i;
        i.pitch = i.height = i.visibleWidth = i.visibleHeight = 26;
        i.mode = kCopyPens;
        i.pixels = questionPixels;
        return i;
    }();
    return image;
}

const char* const kQuitLines[] = {"Terminate TESSIL?", nullptr};
const char* const kYesNo[] = {"Yes", "No", nullptr};

void quitAnswered(Requester* requester, void*) {
    // Result 0 is the first answer, Yes; any other answer does nothing.
    if (requester->result() == 0 && guiScreen) guiScreen->quit();
}

} // namespace

void loadPictureCommand(GuiObject*, void*) {
    loadPicture();
}

void savePictureCommand(GuiObject*, void*) {
    savePicture();
}

void dosShellCommand(GuiObject*, void*) {
    runShell();
}

void runShell() {
    Screen* screen = guiScreen;
    // The screen is suspended while the shell runs, then resumed and redrawn even when no shell
    // ran.
    if (screen) screen->suspend();
    setenv("prompt", "[Tessil] $p$g", 1);
    std::printf("Type EXIT to return\n");
    std::fflush(stdout);
    const char* shell = std::getenv("COMSPEC");
    if (!shell || !*shell) shell = std::getenv("SHELL");
    // A shell runs only when one is named and standard input is a terminal; COMSPEC is preferred
    // over SHELL.
    if (shell && *shell && isatty(STDIN_FILENO)) {
        pid_t pid = fork();
        if (pid == 0) {
            execl(shell, shell, static_cast<char*>(nullptr));
            // If exec fails, _exit leaves without running the parent's exit handlers or flushing
            // its stdio buffers; 127 is the usual code for a command that could not run.
            _exit(127);
        }
        if (pid > 0) {
            int status = 0;
            // Waits again after a signal interrupts; a failed fork skips the wait.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    if (screen) {
        screen->resume();
        screen->redrawAll();
    }
}

void quitRequestCommand(GuiObject*, void*) {
    if (!guiScreen) return;
    if (!quitRequester) {
        quitRequester = std::make_unique<Requester>(guiScreen, 320, "TESSIL CORE REQUEST",
                                                    kQuitLines, kYesNo, &questionImage());
        quitRequester->setCompletion(quitAnswered, nullptr);
    }
    quitRequester->show();
}

void closeButtonRequest() {
    // A second request while the question is already open is ignored.
    if (quitRequester && quitRequester->window().isOpen()) return;
    quitRequestCommand(nullptr, nullptr);
}

void destroyCommandRequesters() {
    destroyFileRequesters();
    quitRequester.reset();
}
