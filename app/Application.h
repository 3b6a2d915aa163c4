#pragma once

#include "gui/font/Font.h"

#include <memory>
#include <string>

class AnimationWindow;
class BufferWindow;
class BrushTransformWindow;
class BuiltinBrushWindow;
class ColorCycling;
class DrawModeWindow;
class MainMenu;
class Palette;
class PaletteWindow;
class PanelStack;
class PictureView;
class PreferencesWindow;
class RangeEditor;
class Requester;
class Screen;
class TempBrushWindow;
class Toolbox;
class TextToolWindow;

// The user interface of one run: opens the screen, builds the windows and the
// main menu, matches the GUI pens to the picture's palette and runs the event
// loop, showing any error a command raises in the error requester.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The whole interactive run; returns when the user has quit.
    void run(int argc, char** argv);

    // Opens the screen and builds everything up to (not including) the event
    // loop; close() ends it. run() is open + loop + close.
    void open(int argc, char** argv);
    // Runs the event loop until the quit flag is set; an exception from a
    // step is shown in the error requester and the loop goes on.
    void loop();
    void close();
    // Closes the display only (the exit handler's way out after an abnormal end).
    void closeScreen();

    // The current buffer's palette to the screen, the windows that show it
    // updated, the GUI pens matched; redraws the whole screen only when a pen
    // changed. A call while one runs returns at once.
    void refreshPalette();
    // The same without the guard and always redrawing the whole screen.
    void refreshPaletteFully();
    // Entries first .. first + count - 1 of palette to the screen (no pen match).
    void setPaletteEntries(const Palette& palette, int first, int count);
    // After palette entries were edited: matches the GUI pens again and redraws
    // the whole screen when one of them moved to another entry.
    void rematchPens();

    // Colour cycling on the screen (Tab, the range editor's button); null before open().
    ColorCycling* cycling() const { return cycling_.get(); }
    void toggleCycling();

    Screen* screen() const { return screen_.get(); }
    PictureView* pictureView() const { return view_.get(); }
    PanelStack* panelStack() const { return panels_.get(); }
    RangeEditor* rangeEditor() const { return rangeEditor_.get(); }
    const Palette* palette() const { return palette_; }
    BuiltinBrushWindow* builtinBrushPanel() const { return builtinBrushes_.get(); }
    DrawModeWindow* drawModePanel() const { return drawModes_.get(); }
    TempBrushWindow* tempBrushPanel() const { return tempBrushes_.get(); }
    BrushTransformWindow* brushTransformPanel() const { return brushTransform_.get(); }
    Toolbox* toolboxPanel() const { return toolbox_.get(); }

private:
    // Copies the palette into the screen's and picks the GUI pens; true when
    // any of the six chosen entries changed.
    bool matchPens();
    // The palette window and the range editor from the current buffer.
    void updatePaletteWindows();

    const Palette* palette_ = nullptr;
    Font font_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<ColorCycling> cycling_;
    std::unique_ptr<PanelStack> panels_;
    std::unique_ptr<Toolbox> toolbox_;
    std::unique_ptr<PictureView> view_;
    std::unique_ptr<BuiltinBrushWindow> builtinBrushes_;
    std::unique_ptr<DrawModeWindow> drawModes_;
    std::unique_ptr<TempBrushWindow> tempBrushes_;
    std::unique_ptr<PaletteWindow> paletteWindow_;
    std::unique_ptr<RangeEditor> rangeEditor_;
    std::unique_ptr<BufferWindow> bufferWindow_;
    std::unique_ptr<PreferencesWindow> preferencesWindow_;
    std::unique_ptr<BrushTransformWindow> brushTransform_;
    std::unique_ptr<TextToolWindow> textToolWindow_;
    std::unique_ptr<AnimationWindow> animationWindow_;
    std::unique_ptr<MainMenu> menu_;
    bool refreshing_ = false;
};

// The six palette indices the GUI pens were last matched to (c0..c5).
extern int guiPenIndices[6];

// The six target colours of the GUI pens, 8-bit red, green, blue.
extern const int kGuiTargetColours[6][3];

// Picks the entry nearest to each target colour (the lowest index among
// equals); without a palette the fixed entries 250..255. Entries marked in
// avoid (when given) are passed over unless every entry is marked.
void chooseGuiPens(const Palette* palette, int indices[6], const bool* avoid = nullptr);

// Shows text in the error requester ("TESSIL ERROR MESSAGE"), made on first use.
void showError(const char* text);
// Shows the info requester about the missing linear frame buffer.
void showInfo();

// The program-wide objects of the run: views of objects one owner holds (start-up holds the
// application, the application the rest), null while none exists.
extern Application* application;
extern Screen* guiScreen;
extern PanelStack* panelStack;
extern PictureView* pictureView;
extern Requester* errorRequester;
extern Requester* infoRequester;
