#pragma once

#include "app/FileCommands.h"
#include "gui/panel/ToolWindow.h"

#include <memory>

class ArrowButton;
class Button;
class IntegerEntry;
class ListView;
class ScrollList;
class Requester;
class ToggleButton;

// The buffers panel: the list of open pictures (the current one selected, the
// previous one in the highlight pen), new, brush-made and deleted buffers,
// the swap with the previous buffer, the buffer size with resize, the
// full-screen preview, and the load, save, quit and shell icons. It owns the
// picture load and save requesters, which the File menu uses too.
class BufferWindow : public ToolWindow {
public:
    static constexpr int kHeight = 75;

    BufferWindow(Screen* screen, PanelStack* panels);
    ~BufferWindow() override;

    // Refills the list (unless a list click is being handled) and sets the
    // size fields to the current picture's size.
    void refreshBuffers();

    // The commands of the buttons.
    void loadPicture();
    void savePicture();
    void addBuffer();
    void addBrushBuffer();
    // Asks "Nuke buffer?"; with the only buffer, says it cannot.
    void deleteBuffer();
    void swapBuffers();
    void chooseBuffer(int index);
    // Adds delta to the width (0) or height (1) field, never below 1.
    void stepSize(int field, int delta);
    // Asks "Change buffer size?": crop or pad, scale, or nothing.
    void resizeBuffer();
    void preview();

    PictureRequesterPair& pictureFiles() { return pictures_; }
    ScrollList* list() const { return list_.get(); }
    IntegerEntry* sizeField(int field) const { return size_[field].get(); }
    // The questions, made on first use (none before).
    Requester* nukeRequester() const { return nukeRequester_.get(); }
    Requester* resizeRequester() const { return resizeRequester_.get(); }
    // The preview mode chosen last (an index into the screen's mode names).
    static int previewMode();

private:
    static void deleteAnswered(Requester* requester, void* self);
    static void resizeAnswered(Requester* requester, void* self);
    // The palette refresh with the list kept as it is.
    void refreshPaletteKeepingList();

    bool listRefresh_ = true;
    PictureRequesterPair pictures_;
    std::unique_ptr<Button> close_, load_, save_, quit_, shell_;
    std::unique_ptr<Button> add_, addBrush_, delete_, show_, mark_, goTo_, front_, back_;
    std::unique_ptr<ToggleButton> copy_;
    std::unique_ptr<ScrollList> list_;
    std::unique_ptr<IntegerEntry> size_[2];
    std::unique_ptr<ArrowButton> up_[2], down_[2];
    std::unique_ptr<Button> resize_, preview_;
    std::unique_ptr<ListView> modes_;
    std::unique_ptr<Requester> nukeRequester_, resizeRequester_;
};

// The buffer window of the run (none outside it).
extern BufferWindow* bufferWindow;
