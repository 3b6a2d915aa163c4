/*
 * Builds the buffers panel and turns its clicks into painter calls, refreshing the application's
 * palette after each change so the screen follows the new current buffer. Each gadget's callback
 * gets the window as its void pointer and forwards to a member, after which refreshBuffers
 * rebuilds the list and the size fields from the painter. The listRefresh_ flag links the list
 * click path to the refresh path: while it is false, a refresh leaves the list as the user left
 * it. Delete and resize first ask through requesters made on first use, and their completion
 * functions do the work.
 */
#include "app/BufferWindow.h"

#include "app/Application.h"
#include "app/CoreCommands.h"
#include "base/DisplayedDrawArea.h"
#include "base/painter/Painter.h"
#include "base/store/BufferSet.h"
#include "base/store/DrawBuffer.h"
#include "gui/GuiImage.h"
#include "gui/Screen.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ListView.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/TextEntry.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"
#include "gui/requester/Requester.h"

#include <algorithm>

BufferWindow* bufferWindow = nullptr;

namespace {

// The full-screen preview modes the list offers: one exists, two places are kept free.
const char* const kPreviewModeNames[] = {"320x200x256", "", ""};

constexpr int kPreviousPen = 8; // the highlight pen marks the previous buffer
// Must match the number of names in kPreviewModeNames, since the constructor appends this many
// entries to the mode list.
constexpr int kPreviewModes = 3;
// Shared by every buffer window and kept after one closes, so a new window selects the mode chosen
// last; only preview() changes it.
int chosenPreviewMode = 0;

const char* const kNukeLines[] = {"Nuke buffer?", nullptr};
const char* const kResizeLines[] = {"Change buffer size?", nullptr};
const char* const kYesNo[] = {"Yes", "No", nullptr};
const char* const kYesResizeNo[] = {"Yes", "Resize", "No", nullptr};

// Adapts a member function without arguments to the gadgets' callback form, with the window passed
// as self: call<&BufferWindow::addBuffer> given to setAction with this runs addBuffer on this
// window.
template <void (BufferWindow::*Method)()> void call(GuiObject*, void* self) {
    (static_cast<BufferWindow*>(self)->*Method)();
}

// A 30 x 30 button showing the icon's pixels at the icon's own width and height.
std::unique_ptr<Button> iconButton(BufferWindow* w, int x, int y, IconId id) {
    auto b = std::make_unique<Button>(w, x, y, 30, 30);
    const Icon& art = icon(id);
    b->setImage(art.pixels, art.width, art.height);
    return b;
}

// A 60 x 15 text button at x = column in rows 17 pixels apart from y = 5, so row 3 gives y = 56; B
// lets the Copy button be a ToggleButton.
template <class B = Button>
std::unique_ptr<B> textButton(BufferWindow* w, int column, int row, const char* label) {
    auto b = std::make_unique<B>(w, column, 5 + 17 * row, 60, 15);
    b->setLabel(label);
    return b;
}

// Does nothing while the application does not exist.
void refreshPalette() {
    if (application) application->refreshPalette();
}

} // namespace

BufferWindow::BufferWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    close_ = iconButton(this, 5, 5, IconId::kCorner);
    // The close icon asks the panel stack to close this window; without a stack the click does
    // nothing.
    close_->setAction(
        [](GuiObject*, void* self) {
            auto* bw = static_cast<BufferWindow*>(self);
            if (bw->panelStack()) bw->panelStack()->closePanel(bw);
        },
        this);
    load_ = iconButton(this, 50, 5, IconId::kDiskLoad);
    load_->setAction(call<&BufferWindow::loadPicture>, this);
    save_ = iconButton(this, 82, 5, IconId::kDiskSave);
    save_->setAction(call<&BufferWindow::savePicture>, this);
    quit_ = iconButton(this, 50, 37, IconId::kQuit);
    quit_->setAction(quitRequestCommand, nullptr);
    shell_ = iconButton(this, 82, 37, IconId::kDosShell);
    shell_->setAction(dosShellCommand, nullptr);

    add_ = textButton(this, 120, 0, "Add");
    add_->setAction(call<&BufferWindow::addBuffer>, this);
    addBrush_ = textButton(this, 120, 1, "AddBrsh");
    addBrush_->setAction(call<&BufferWindow::addBrushBuffer>, this);
    delete_ = textButton(this, 120, 2, "Delete");
    delete_->setAction(call<&BufferWindow::deleteBuffer>, this);
    show_ = textButton(this, 120, 3, "Show");
    show_->disable();
    mark_ = textButton(this, 190, 0, "Mark");
    mark_->disable();
    goTo_ = textButton(this, 190, 1, "Go to");
    goTo_->setAction(call<&BufferWindow::swapBuffers>, this);
    copy_ = textButton<ToggleButton>(this, 190, 2, "Copy");
    copy_->disable();
    front_ = textButton(this, 260, 0, "Front");
    back_ = textButton(this, 260, 1, "Back");

    list_ = std::make_unique<ScrollList>(this, 330, 5, 100, 60, 0);
    // The selected row is the buffer index, because refreshBuffers fills the rows in buffer order;
    // chooseBuffer ignores a negative index.
    list_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<BufferWindow*>(self)->chooseBuffer(
                static_cast<ListView*>(o)->selectedIndex());
        },
        this);

    const char* const labels[2] = {"Width:", "Height:"};
    for (int f = 0; f < 2; ++f) {
        const int y = 5 + 19 * f;
        size_[f] = std::make_unique<IntegerEntry>(this, 481, y, 60, 16, 5, 1, 10, f);
        size_[f]->setLeftLabel(labels[f], 41);
        size_[f]->setMinimum(1);
        up_[f] = std::make_unique<ArrowButton>(this, ArrowDirection::kUp, 543, y + 1, 18, 14);
        down_[f] = std::make_unique<ArrowButton>(this, ArrowDirection::kDown, 561, y + 1, 18, 14);
        // The unary plus turns each captureless lambda into a plain function pointer, so both arms
        // of the conditional have one type; the field index is written into each lambda because a
        // function pointer cannot capture f.
        up_[f]->setAction(
            f == 0 ? +[](GuiObject*, void* s) { static_cast<BufferWindow*>(s)->stepSize(0, 1); }
                   : +[](GuiObject*, void* s) { static_cast<BufferWindow*>(s)->stepSize(1, 1); },
            this);
        down_[f]->setAction(
            f == 0 ? +[](GuiObject*, void* s) { static_cast<BufferWindow*>(s)->stepSize(0, -1); }
                   : +[](GuiObject*, void* s) { static_cast<BufferWindow*>(s)->stepSize(1, -1); },
            this);
    }
    // Links the width and height fields to each other in both directions.
    size_[0]->setNextEntry(size_[1].get());
    size_[0]->setPreviousEntry(size_[1].get());
    size_[1]->setNextEntry(size_[0].get());
    size_[1]->setPreviousEntry(size_[0].get());
    resize_ = std::make_unique<Button>(this, 480, 43, 60, 15);
    resize_->setLabel("Resize");
    resize_->setAction(call<&BufferWindow::resizeBuffer>, this);

    modes_ = std::make_unique<ListView>(this, 600, 5, 100, 60, 0);
    for (int m = 0; m < kPreviewModes; ++m) modes_->appendEntry(kPreviewModeNames[m]);
    // Selects the mode chosen last in any buffer window.
    modes_->select(chosenPreviewMode);
    preview_ = std::make_unique<Button>(this, 702, 5, 60, 15);
    preview_->setLabel("Preview");
    preview_->setAction(call<&BufferWindow::preview>, this);

    // Fills the list and the size fields from the painter straight away.
    refreshBuffers();
}

BufferWindow::~BufferWindow() = default;

int BufferWindow::previewMode() {
    return chosenPreviewMode;
}

void BufferWindow::refreshBuffers() {
    // Without a painter nothing changes, not even the size fields.
    if (!painter) return;
    // False only inside chooseBuffer and refreshPaletteKeepingList, so a refresh caused by the
    // list's own click does not clear and refill the list under it; the size fields are still
    // updated.
    if (listRefresh_) {
        const int current = painter->currentBuffer();
        const int previous = painter->bufferSet().previousIndex();
        list_->clear();
        for (int i = 0; i < painter->bufferCount(); ++i) {
            const char* name = painter->bufferName(i);
            // The previous buffer gets kPreviousPen only when it is not also the current one, and
            // every other row uses pen 1; a buffer without a name shows an empty row.
            list_->appendEntry(name ? name : "", i == previous && i != current ? kPreviousPen : 1);
        }
        list_->select(current);
        // Scrolls only when the current row is out of view, and then puts it at the top: with rows
        // 0 to 4 visible and current 7, the list starts at row 7.
        if (current < list_->firstVisible() ||
            current >= list_->firstVisible() + list_->visibleRows())
            list_->setFirstVisible(current);
        list_->contentsChanged();
    }
    size_[0]->setValue(painter->width());
    size_[1]->setValue(painter->height());
}

void BufferWindow::refreshPaletteKeepingList() {
    // The flag is restored on both the normal path and the exception path, so a throwing refresh
    // cannot leave the list frozen.
    listRefresh_ = false;
    try {
        refreshPalette();
    } catch (...) {
        listRefresh_ = true;
        throw;
    }
    listRefresh_ = true;
}

void BufferWindow::loadPicture() {
    ::loadPicture(pictures_);
}

void BufferWindow::savePicture() {
    ::savePicture(pictures_);
}

void BufferWindow::addBuffer() {
    if (!painter) return;
    painter->addBuffer();
    refreshPalette();
}

void BufferWindow::addBrushBuffer() {
    if (!painter) return;
    painter->addBufferFromBrush();
    refreshPalette();
}

void BufferWindow::deleteBuffer() {
    if (!painter || !guiScreen) return;
    // At least one buffer must remain, so deletion is refused before the question is asked.
    if (painter->bufferCount() < 2) {
        showFailure("Error, can't delete the only buffer!");
        return;
    }
    // Made once and reused; its picture is a static local, so it outlives the requester that
    // points to it.
    if (!nukeRequester_) {
        static const GuiImage image = iconImage(IconId::kClear);
        nukeRequester_ = std::make_unique<Requester>(guiScreen, 320, "TESSIL CORE REQUEST",
                                                     kNukeLines, kYesNo, &image);
        nukeRequester_->setCompletion(deleteAnswered, this);
    }
    nukeRequester_->show();
}

void BufferWindow::deleteAnswered(Requester* requester, void*) {
    // Only result 0, the first answer Yes, deletes; any other answer, or no painter, leaves the
    // buffers as they are.
    if (requester->result() != 0 || !painter) return;
    painter->deleteBuffer();
    refreshPalette();
}

void BufferWindow::swapBuffers() {
    if (!painter) return;
    // The list is refilled first, and then the palette is refreshed with that refilled list kept.
    painter->swapBuffer();
    refreshBuffers();
    refreshPaletteKeepingList();
}

void BufferWindow::chooseBuffer(int index) {
    if (!painter || index < 0) return;
    // Cleared while the painter switches, so any refresh during the switch leaves the clicked list
    // alone; the flag comes back even if the switch throws, and only after that is the list
    // rebuilt.
    listRefresh_ = false;
    try {
        painter->goToBuffer(index);
    } catch (...) {
        listRefresh_ = true;
        throw;
    }
    listRefresh_ = true;
    refreshBuffers();
    refreshPaletteKeepingList();
}

void BufferWindow::stepSize(int field, int delta) {
    IntegerEntry& entry = *size_[field];
    // Never goes below 1: a width of 1 stepped down stays 1, and a width of 320 stepped up becomes
    // 321.
    entry.setValue(std::max(entry.value() + delta, 1));
}

void BufferWindow::resizeBuffer() {
    if (!painter || !guiScreen) return;
    if (!resizeRequester_) {
        // Made on first use and reused; its three answers are Yes, Resize and No, in that order.
        resizeRequester_ = std::make_unique<Requester>(guiScreen, 320, "TESSIL CORE REQUEST",
                                                       kResizeLines, kYesResizeNo);
        resizeRequester_->setCompletion(resizeAnswered, this);
    }
    resizeRequester_->show();
}

void BufferWindow::resizeAnswered(Requester* requester, void* self) {
    const int answer = requester->result();
    // Only the first two answers act; No, or a negative result, does nothing. The third argument
    // is true only for the second answer, Resize, and field values below 1 are raised to 1.
    if (answer < 0 || answer > 1 || !painter) return;
    auto* bw = static_cast<BufferWindow*>(self);
    painter->resize(std::max(bw->size_[0]->value(), 1), std::max(bw->size_[1]->value(), 1),
                    answer == 1);
    refreshPalette();
}

void BufferWindow::preview() {
    if (!painter || !guiScreen) return;
    const int mode = modes_->selectedIndex();
    // When the list has no selection, the mode chosen before is kept.
    if (mode >= 0) chosenPreviewMode = mode;
    const DrawArea* area = painter->drawBuffer().viewArea();
    // Uses the working area when the buffer has no view area; with neither area, or with no
    // palette, only the redraw happens.
    if (!area) area = painter->drawBuffer().workingArea();
    if (area && painter->palette()) guiScreen->preview(*area, *painter->palette());
    // Redraws the whole screen whether or not a preview was shown.
    guiScreen->redrawAll();
}
