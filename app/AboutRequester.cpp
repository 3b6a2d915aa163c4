/*
 * Keeps one about requester in a file-local owner. showAbout builds it on its first call once a
 * GUI screen exists and shows it on every call. aboutCommand adapts showAbout to the gadget action
 * signature, and destroyAbout frees the requester so a later call builds a new one.
 */
#include "app/AboutRequester.h"

#include "app/Application.h"
#include "gui/requester/Requester.h"

#include <memory>

namespace {

std::unique_ptr<Requester> about;

const char* const kAboutLines[] = {
    "Tessil 1.0 Beta 3",
    "",
    "People involved in this project is:",
    "",
    "Programming: the Tessil team",
    "Graphics and fonts: the Tessil team",
    "Testing: everyone who tried the betas",
    "",
    "Send bug reports and ideas to the Tessil team.",
    "Include the version number and what you did,",
    "and a picture that shows the problem if you can.",
    "Thank you for trying Tessil!",
    nullptr,
};
const char* const kAboutButtons[] = {"I SEE", nullptr};

} // namespace

void showAbout() {
    // Without a screen nothing is built, so a call before open() or after the screen closes does
    // nothing.
    if (!guiScreen) return;
    if (!about) about = std::make_unique<Requester>(guiScreen, 520, "ABOUT TESSIL", kAboutLines,
                                                   kAboutButtons);
    about->show();
}

void aboutCommand(GuiObject*, void*) {
    showAbout();
}

void destroyAbout() {
    about.reset();
}
