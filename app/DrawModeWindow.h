#pragma once

#include "base/draw/DrawSettings.h"
#include "gui/panel/ToolWindow.h"

#include <memory>
#include <vector>

class Button;
class GuiObject;
class RadioGroup;
class ToggleButton;
class ToolButton;

// The panel that picks the draw mode, switches Replace and chooses the fill
// style of filled shapes. Its buttons write the painter's draw settings; its
// refresh reads them back, so changes made by keys and menus show too.
class DrawModeWindow : public ToolWindow {
public:
    static constexpr int kHeight = 56;

    DrawModeWindow(Screen* screen, PanelStack* panels);
    ~DrawModeWindow() override;

    // Shows the settings in force, then copies the window to the screen.
    void refresh() override;
    // Shows the settings in force: the mode's button selected, Replace and the fill style.
    void update();

    // The button of a draw mode (none for a mode without one).
    ToolButton* modeButton(DrawMode mode) const;
    ToggleButton* replaceButton() const { return replace_; }
    ToggleButton* brushWrapButton() const { return brushWrap_; }
    ToggleButton* patternButton() const { return pattern_; }
    Button* closeButton() const { return corner_; }

private:
    static void modeChosen(GuiObject* object, void* self);
    static void replaceToggled(GuiObject* object, void* self);
    static void fillToggled(GuiObject* object, void* self);
    static void closeClicked(GuiObject* object, void* self);
    // The next button's place: four rows to a column.
    void advance();

    Button* corner_ = nullptr;
    RadioGroup* group_ = nullptr;
    int nextX_ = 50, nextY_ = 5;
    ToggleButton* replace_ = nullptr;
    ToggleButton* brushWrap_ = nullptr;
    ToggleButton* pattern_ = nullptr;
    std::vector<ToolButton*> modes_;
    // Every gadget, in creation order (destroyed in reverse).
    std::vector<std::unique_ptr<GuiObject>> gadgets_;
};

// The draw mode window of the run (none before the application makes it).
extern DrawModeWindow* drawModeWindow;

// Makes the draw mode window show the settings in force; every caller that
// changes the draw mode, Replace or the fill style calls it.
void updateDrawModeWindow();
