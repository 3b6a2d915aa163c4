#pragma once

#include "gui/panel/ToolWindow.h"

#include <memory>

class Button;
class FileRequesterWindow;
class Requester;
class TextEntry;

// The text panel: a line of text set in a font loaded from a FONT file
// becomes the current brush, painted in Color mode.
class TextToolWindow : public ToolWindow {
public:
    static constexpr int kHeight = 40;
    static constexpr int kTextLimit = 256;

    TextToolWindow(Screen* screen, PanelStack* panels);
    ~TextToolWindow() override;

    // Runs the "Load Font" requester; a chosen font makes the brush at once.
    void loadFont();
    // Loads the font in path; true when it could be read. A failure shows
    // "Error loading font!" and leaves no font.
    bool useFont(const char* path);
    // Enter in the text field: the text is kept and the brush made.
    void textEntered();
    // "Make": the brush from the text, or "No font loaded.".
    void make();

    TextEntry* textEntry() const { return text_.get(); }
    FileRequesterWindow& fontRequester() const { return *fontRequester_; }
    // The error requesters, once they have been needed.
    Requester* loadErrorRequester() const { return loadError_.get(); }
    Requester* noFontRequester() const { return noFont_.get(); }

private:
    static void fontChosen(FileRequesterWindow* requester, void* self);
    // The text in the font becomes the brush; Color mode, Replace off.
    void makeSteps();
    void showError(std::unique_ptr<Requester>& requester, const char* const* lines);

    std::unique_ptr<Button> close_, load_, make_;
    std::unique_ptr<TextEntry> text_;
    std::unique_ptr<FileRequesterWindow> fontRequester_;
    std::unique_ptr<Requester> loadError_, noFont_;
};

// The text tool window of the run (none outside it).
extern TextToolWindow* textToolWindow;
