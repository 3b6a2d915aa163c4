/*
 * Builds the text tool panel and connects it to the program-wide painter: a close button, a font
 * load button, a text field and a Make button. A font is chosen through a file requester that
 * opens on the shipped fonts directory. A loaded font, entered text or Make each rebuild the text
 * brush, set the painter to colour mode with replace turned off, and update the draw mode window.
 * Each error requester is created when first needed and then reused.
 */
#include "app/TextToolWindow.h"

#include "app/DrawModeWindow.h"
#include "app/Startup.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/TextEntry.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"
#include "gui/requester/FileRequester.h"
#include "gui/requester/FileRequesterWindow.h"
#include "gui/requester/Requester.h"
#include "platform/ProgramPath.h"

#include <string>

TextToolWindow* textToolWindow = nullptr;

namespace {

constexpr int kRequesterSize = 300;
const char* const kLoadErrorLines[] = {"Error loading font!", nullptr};
const char* const kNoFontLines[] = {"No font loaded.", nullptr};
const char* const kOk[] = {"Ok", nullptr};
const char kStartText[] = "Tessil";

// Turns a member function into the plain callback the gadgets take, with the window as the user
// pointer.
template <void (TextToolWindow::*Method)()> void call(GuiObject*, void* self) {
    (static_cast<TextToolWindow*>(self)->*Method)();
}

std::unique_ptr<Button> iconButton(TextToolWindow* w, int x, IconId id) {
    auto b = std::make_unique<Button>(w, x, 5, 30, 30);
    const Icon& art = icon(id);
    b->setImage(art.pixels, art.width, art.height);
    return b;
}

} // namespace

TextToolWindow::TextToolWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    close_ = iconButton(this, 5, IconId::kCorner);
    // A lambda without captures converts to the plain callback type; without a panel stack the
    // button does nothing.
    close_->setAction(
        [](GuiObject*, void* self) {
            auto* w = static_cast<TextToolWindow*>(self);
            if (w->panelStack()) w->panelStack()->closePanel(w);
        },
        this);
    load_ = iconButton(this, 50, IconId::kDiskLoad);
    load_->setAction(call<&TextToolWindow::loadFont>, this);

    text_ = std::make_unique<TextEntry>(this, 122, 5, 300, 16, kTextLimit, kStartText, 0);
    text_->setLeftLabel("Text:", 35);
    text_->setAction(call<&TextToolWindow::textEntered>, this);
    make_ = std::make_unique<Button>(this, 426, 5, 60, 15);
    make_->setLabel("Make");
    make_->setAction(call<&TextToolWindow::make>, this);

    // Centred on the screen: on a 640 x 480 screen the 300-square requester sits at (170, 90).
    fontRequester_ = std::make_unique<FileRequesterWindow>(
        screen, (screen->width() - kRequesterSize) / 2, (screen->height() - kRequesterSize) / 2,
        kRequesterSize, kRequesterSize, "Load Font");
    // The shipped fonts first; the requester keeps its directory afterwards.
    const std::string fonts = platform::assetDirectory(programDirectory());
    // When no asset directory is found, the requester keeps its own starting path.
    if (!fonts.empty()) fontRequester_->fileRequester().setPath((fonts + "fonts/").c_str());
    fontRequester_->setPattern("*.fnt");

    // The painter's text starts the same as the field's, so Make works before any edit.
    if (painter) painter->setText(kStartText);
}

TextToolWindow::~TextToolWindow() = default;

void TextToolWindow::loadFont() {
    fontRequester_->show(fontChosen, this);
}

void TextToolWindow::fontChosen(FileRequesterWindow* requester, void* self) {
    // Only result 1 loads a font; any other result does nothing.
    if (requester->result() != 1) return;
    const auto name = requester->name();
    if (name) static_cast<TextToolWindow*>(self)->useFont(name->c_str());
}

bool TextToolWindow::useFont(const char* path) {
    if (!painter) return false;
    // A failed load shows the error and does not rebuild the text brush.
    if (!painter->loadFont(path)) {
        showError(loadError_, kLoadErrorLines);
        return false;
    }
    makeSteps();
    return true;
}

void TextToolWindow::textEntered() {
    if (!painter) return;
    // Unlike make, this rebuilds the brush without checking that a font is loaded.
    painter->setText(text_->text());
    makeSteps();
}

void TextToolWindow::make() {
    if (!painter) return;
    if (!painter->hasFont()) {
        showError(noFont_, kNoFontLines);
        return;
    }
    makeSteps();
}

// Callers check for a painter first, since this method does not. The draw mode window is updated
// last so that it shows the mode just set.
void TextToolWindow::makeSteps() {
    painter->makeTextBrush();
    painter->setDrawMode(DrawMode::kColor);
    painter->replaceOff();
    updateDrawModeWindow();
}

void TextToolWindow::showError(std::unique_ptr<Requester>& requester, const char* const* lines) {
    // The requester is made once with the lines of its first call; later calls reuse it and ignore
    // the lines they pass.
    if (!requester)
        requester = std::make_unique<Requester>(screen(), 320, "TESSIL ERROR MESSAGE", lines, kOk);
    requester->show();
}
