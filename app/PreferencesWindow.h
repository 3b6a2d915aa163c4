#pragma once

#include "gui/panel/ToolWindow.h"

#include <memory>
#include <string>

class Button;
class IntegerEntry;
class ListView;
class Requester;
class ToggleButton;

// The preferences panel: edits the preferences' edit copy (screen size for
// the next start, undo size, the share kept for the picture, the preview
// brush limit, the 8 x 8 backdrop pattern). "Use" puts it in force, "Save"
// writes it, "Previous" brings back the settings in force.
class PreferencesWindow : public ToolWindow {
public:
    static constexpr int kHeight = 80;
    static constexpr int kSizeCount = 5;
    static constexpr int kSizes[kSizeCount][2] = {
        {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};

    PreferencesWindow(Screen* screen, PanelStack* panels);
    ~PreferencesWindow() override;

    void save();
    void use();
    void previous();
    void pickSize();

    ListView* sizes() const { return sizes_.get(); }
    IntegerEntry* undoSize() const { return undoSize_.get(); }
    IntegerEntry* minSize() const { return minSize_.get(); }
    IntegerEntry* maxBrush() const { return maxBrush_.get(); }
    ToggleButton* patternCell(int row, int column) const { return pattern_[row * 8 + column].get(); }
    Button* loadButton() const { return load_.get(); }
    // The requester that reports a failed save, once it has been needed.
    Requester* saveErrorRequester() const { return saveError_.get(); }

private:
    static void cellToggled(GuiObject* object, void* self);

    std::unique_ptr<Button> close_, load_, save_, use_, previous_;
    std::unique_ptr<ListView> sizes_;
    std::unique_ptr<IntegerEntry> undoSize_, minSize_, maxBrush_;
    std::unique_ptr<ToggleButton> pattern_[64];
    std::unique_ptr<Requester> saveError_;
    std::string saveErrorText_;
    const char* saveErrorLines_[3] = {nullptr, nullptr, nullptr};
};

// The preferences window of the run (none outside it).
extern PreferencesWindow* preferencesWindow;
