#pragma once

#include "gui/panel/ToolWindow.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class ArrowButton;
class Button;
class ColorGrid;
class GuiObject;
class RadioGroup;
class ToolButton;

// The first panel, always on top of the stack: the palette for the
// foreground (left button) and background (right button) colours, the tool
// buttons, the buttons that open every other panel, clear, undo (redo with
// the right button), solo, help, about, and the pointer's picture
// coordinates.
class Toolbox : public ToolWindow {
public:
    static constexpr int kHeight = 105;

    // Buttons whose panels are made elsewhere; each does nothing (and shows
    // ghosted) until the application gives it an opener.
    enum class Opener { kBuffers, kAnimation, kText, kPreferences, kHelp, kCount };

    Toolbox(Screen* screen, PanelStack* panels);
    ~Toolbox() override;

    void setOpener(Opener which, std::function<void()> open);
    // An opener that shows the window's panel (none: the button does nothing).
    void setPanel(Opener which, Window* window);

    // The grid's selection becomes start (and end when it is not -1); the grid
    // scrolls to show start.
    void selectColours(int start, int end);
    void showBackground(int colour);
    // The grid's selection; either output may be none.
    void readSelection(int* start, int* end) const;

    // The button shown selected in the state; the painter's tool is not changed.
    void showTool(ToolButton* button, int state);
    // As showTool, then the rectangle (0) or filled rectangle (1) tool.
    void showRectangle(int state);
    // As showTool, then the circle (0) or filled circle (1) tool.
    void showCircle(int state);
    // Pressed again the brush button switches between rectangle (0) and
    // area (1); its tool is selected.
    void cycleBrushButton();

    void setCoordinates(int x, int y);
    void clearCoordinates();
    bool coordinatesValid() const { return coordinatesValid_; }
    int coordinateX() const { return x_; }
    int coordinateY() const { return y_; }

    ColorGrid* grid() const { return grid_; }
    ArrowButton* scrollUpButton() const { return up_; }
    ArrowButton* scrollDownButton() const { return down_; }
    RadioGroup* toolGroup() const { return group_; }
    ToolButton* freehandButton() const { return freehand_; }
    ToolButton* lineButton() const { return line_; }
    ToolButton* curveButton() const { return curve_; }
    ToolButton* rectangleButton() const { return rectangle_; }
    ToolButton* circleButton() const { return circle_; }
    ToolButton* floodFillButton() const { return floodFill_; }
    ToolButton* brushButton() const { return brush_; }
    Button* clearButton() const { return clear_; }
    Button* undoButton() const { return undo_; }
    Button* soloButton() const { return solo_; }
    Button* aboutButton() const { return about_; }
    Button* openerButton(Opener which) const { return openerButtons_[static_cast<int>(which)]; }
    Button* paletteButton() const { return palette_; }
    Button* rangeButton() const { return range_; }
    Button* drawModeButton() const { return drawMode_; }
    Button* brushesButton() const { return brushes_; }
    Button* brushTransformButton() const { return brushTransform_; }
    // Every gadget of the window (for layout checks).
    std::vector<GuiObject*> gadgets() const;

    // The rectangle of the coordinate display, window coordinates.
    int coordinatesLeft() const { return width() - 83; }
    static constexpr int kCoordinatesTop = 50;
    static constexpr int kCoordinatesWidth = 80;
    static constexpr int kCoordinatesHeight = 11;

private:
    Button* addButton(int x, int y, int iconId, int width = 30, int height = 30);
    ToolButton* addTool(int x, int y, int id, std::initializer_list<int> iconIds);
    void drawCoordinates();
    static void drawHook(Window* window, void* self);
    static void gridPicked(GuiObject* object, void* self);
    static void toolChosen(GuiObject* object, void* self);
    static void openerClicked(GuiObject* object, void* self);

    int x_ = 0, y_ = 0;
    bool coordinatesValid_ = false;

    ColorGrid* grid_ = nullptr;
    ArrowButton* up_ = nullptr;
    ArrowButton* down_ = nullptr;
    RadioGroup* group_ = nullptr;
    ToolButton* freehand_ = nullptr;
    ToolButton* line_ = nullptr;
    ToolButton* curve_ = nullptr;
    ToolButton* rectangle_ = nullptr;
    ToolButton* circle_ = nullptr;
    ToolButton* floodFill_ = nullptr;
    ToolButton* brush_ = nullptr;
    Button* clear_ = nullptr;
    Button* undo_ = nullptr;
    Button* solo_ = nullptr;
    Button* about_ = nullptr;
    Button* palette_ = nullptr;
    Button* range_ = nullptr;
    Button* drawMode_ = nullptr;
    Button* brushes_ = nullptr;
    Button* brushTransform_ = nullptr;
    Button* openerButtons_[static_cast<int>(Opener::kCount)] = {};
    std::function<void()> openers_[static_cast<int>(Opener::kCount)];
    // Every gadget, in creation order (destroyed in reverse).
    std::vector<std::unique_ptr<GuiObject>> gadgets_;
};

// The toolbox of the run (none before the application makes it).
extern Toolbox* toolbox;
