/*
 * Defines the run's global object pointers, the error and info requesters, GUI pen matching and
 * the Application that owns the interface. open() loads the built-in font, installs the hooks,
 * makes the screen, colour cycling, panel stack and tool windows in a fixed order, and publishes
 * each one through its global pointer; close() unhooks and destroys them in roughly reverse order,
 * nulling each global. loop() re-enters the screen's event loop after showing any error a step
 * throws. For the palette, setPaletteEntries copies entries to the screen, matchPens maps the 21
 * screen pens onto six target colours found by chooseGuiPens, and refreshPalette redraws
 * everything only when a pen moved.
 */
#include "app/Application.h"

#include "app/AboutRequester.h"
#include "app/AnimationWindow.h"
#include "app/BufferWindow.h"
#include "app/BrushTransformWindow.h"
#include "app/BuiltinBrushWindow.h"
#include "app/ColorCycling.h"
#include "app/CoreCommands.h"
#include "app/DrawModeWindow.h"
#include "app/ExitHandler.h"
#include "app/KeyboardShortcuts.h"
#include "app/KeysHelpWindow.h"
#include "app/MainMenu.h"
#include "app/PaletteWindow.h"
#include "app/PictureView.h"
#include "app/PreferencesWindow.h"
#include "app/RangeEditor.h"
#include "app/TempBrushWindow.h"
#include "app/TextToolWindow.h"
#include "app/Toolbox.h"
#include "base/Error.h"
#include "base/Preferences.h"
#include "base/painter/Painter.h"
#include "gui/Screen.h"
#include "gui/WindowSystem.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/GadgetRec.h"
#include "gui/menu/MenuStrip.h"
#include "gui/panel/PanelStack.h"
#include "gui/panel/ToolWindow.h"
#include "gui/requester/Requester.h"
#include "palette/Palette.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

Application* application = nullptr;
Screen* guiScreen = nullptr;
PanelStack* panelStack = nullptr;
PictureView* pictureView = nullptr;
Requester* errorRequester = nullptr;
Requester* infoRequester = nullptr;
// The indices matchPens compares against to tell whether a pen moved; all start at 0.
int guiPenIndices[6] = {0, 0, 0, 0, 0, 0};

// Target t here is the colour number used in kPenColour, c0 to c5.
const int kGuiTargetColours[6][3] = {
    {141, 141, 141}, {0, 0, 0}, {255, 255, 255}, {99, 99, 99}, {74, 91, 207}, {207, 60, 60},
};

namespace {

// Which target colour (c0..c5) each of the 21 pens takes.
constexpr int kPenColour[21] = {0, 1, 2, 3, 4, 4, 4, 2, 5, 5, 1, 1, 2, 0, 3, 1, 1, 3, 0, 0, 1};

// The error requester's first line, replaced for every error.
std::string errorText;
// Slot 0 is pointed at errorText's buffer by every showError, so the array is not const; the
// trailing null ends the line list.
const char* errorLines[] = {nullptr, "The program may now be unstable", nullptr};
const char* const kOkLabels[] = {"Ok", nullptr};
const char* const kInfoLines[] = {"You do not have VESA 2 with linear framebuffer",
                                 "This program is optimized for linear framebuffer",
                                 "so it may run very slowly without it.", nullptr};

// The owners of the two requesters that errorRequester and infoRequester show.
std::unique_ptr<Requester> errorRequesterOwner;
// Both owners are reset in close() just after their raw global pointers are nulled.
std::unique_ptr<Requester> infoRequesterOwner;

// Installed as closeScreenAtExit by open() and cleared again by close() and closeScreen().
void closeScreenOnExit() {
    if (application) application->closeScreen();
}

} // namespace

void chooseGuiPens(const Palette* palette, int indices[6], const bool* avoid) {
    // all_of reads exactly 256 flags, so avoid must cover every palette entry.
    if (avoid && std::all_of(avoid, avoid + 256, [](bool a) { return a; })) avoid = nullptr;
    for (int t = 0; t < 6; ++t) {
        if (!palette) {
            // Without a palette, target t goes to entry 250 + t, that is 250 to 255; matchPens
            // then loads those entries with the target colours.
            indices[t] = 250 + t;
            continue;
        }
        // 2000000 exceeds the largest possible distance, 3 * 255 * 255 = 195075, so the first
        // entry not avoided always takes the lead; the strict < keeps the lowest index among equal
        // distances.
        int best = 2000000, bestIndex = 0;
        for (int i = 0; i < 256; ++i) {
            if (avoid && avoid[i]) continue;
            Color c = palette->colorAt(i);
            // The components are shifted right by 8 to compare with the 8-bit targets, e.g. red
            // 0x8D8D gives 141, an exact match for c0.
            int dr = (c.red() >> 8) - kGuiTargetColours[t][0];
            int dg = (c.green() >> 8) - kGuiTargetColours[t][1];
            int db = (c.blue() >> 8) - kGuiTargetColours[t][2];
            int d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                bestIndex = i;
            }
        }
        indices[t] = bestIndex;
    }
}

void showError(const char* text) {
    // A null text becomes empty; the copy keeps the text after the caller's buffer is gone.
    errorText = text ? text : "";
    errorLines[0] = errorText.c_str();
    // With no screen, such as before open() or after close, the message goes to stderr instead.
    if (!guiScreen) {
        std::fprintf(stderr, "Error %s\n", errorText.c_str());
        return;
    }
    if (!errorRequester) {
        errorRequesterOwner = std::make_unique<Requester>(guiScreen, 320, "TESSIL ERROR MESSAGE",
                                                          errorLines, kOkLabels);
        errorRequester = errorRequesterOwner.get();
    } else {
        // The lines are handed over again because c_str() of the reassigned string may point to a
        // new buffer.
        errorRequester->setLines(errorLines);
    }
    errorRequester->show();
}

void showInfo() {
    if (!guiScreen) return;
    if (!infoRequester) {
        infoRequesterOwner = std::make_unique<Requester>(guiScreen, 360, "TESSIL INFO MESSAGE",
                                                         kInfoLines, kOkLabels);
        infoRequester = infoRequesterOwner.get();
    }
    infoRequester->show();
}

Application::Application() = default;

Application::~Application() {
    // close() returns at once when the screen is already gone, so destroying after run() does no
    // second teardown.
    close();
    if (application == this) application = nullptr;
}

void Application::run(int argc, char** argv) {
    open(argc, argv);
    loop();
    close();
    // Set only when open, loop and close all returned; an exception leaving loop() skips both.
    exitedNormally = true;
    std::snprintf(exitMessage, sizeof exitMessage, "OK");
}

void Application::open(int argc, char** argv) {
    // The built-in font must be there and be a FONT image.
    if (fontAttachBuiltin(&font_) != kFontOk || !font_.data ||
        std::memcmp(font_.data, "FONT", 4) != 0) {
        std::printf("Font file 'helv10.fnt' not found\n");
        std::fflush(stdout);
        std::exit(1);
    }
    // The hooks go in before the screen and any gadget or menu is made.
    installFontHooks();
    installGadgetHooks();
    installMenuHook();

    // Without preferences the screen is 800 by 600.
    int width = preferences ? preferences->screenWidth() : 800;
    int height = preferences ? preferences->screenHeight() : 600;
    screen_ = std::make_unique<Screen>(&font_, width, height, argc, argv);
    guiScreen = screen_.get();
    screen_->setCloseHandler(closeButtonRequest);
    closeScreenAtExit = closeScreenOnExit;
    // All 256 entries stay black until refreshPaletteFully loads the palette at the end of open().
    for (int i = 0; i < 256; ++i) screen_->setPaletteEntry(i, 0, 0, 0);
    cycling_ = std::make_unique<ColorCycling>(screen_.get());
    // While cycling, the GUI pens keep off the moving entries, so the windows stay readable.
    cycling_->setMovingListener([this] { rematchPens(); });
    // The screen's pulse drives the cycling; closeScreen clears it before the cycling is
    // destroyed.
    screen_->setPulse([this](int64_t now) { return cycling_->pulse(now); });

    panels_ = std::make_unique<PanelStack>(screen_.get());
    ::panelStack = panels_.get();

    // The tool windows, in their order (the preferences and text tool windows come later).
    toolbox_ = std::make_unique<Toolbox>(screen_.get(), panels_.get());
    ::toolbox = toolbox_.get();
    view_ = std::make_unique<PictureView>(screen_.get(), panels_.get());
    ::pictureView = view_.get();
    // Example: with a 600-row view and the panel area shrinking from 150 to 75, rows 450 to 525
    // are refreshed.
    panels_->setAreaListener([this](int oldHeight, int newHeight) {
        // Rows a shrinking panel area gives back show the picture again.
        if (view_ && newHeight < oldHeight)
            view_->refreshRows(view_->height() - oldHeight, view_->height() - newHeight);
    });
    builtinBrushes_ = std::make_unique<BuiltinBrushWindow>(screen_.get(), panels_.get());
    ::builtinBrushWindow = builtinBrushes_.get();
    drawModes_ = std::make_unique<DrawModeWindow>(screen_.get(), panels_.get());
    ::drawModeWindow = drawModes_.get();
    tempBrushes_ = std::make_unique<TempBrushWindow>(screen_.get(), panels_.get());
    ::tempBrushWindow = tempBrushes_.get();
    bufferWindow_ = std::make_unique<BufferWindow>(screen_.get(), panels_.get());
    ::bufferWindow = bufferWindow_.get();
    paletteWindow_ = std::make_unique<PaletteWindow>(screen_.get(), panels_.get());
    ::paletteWindow = paletteWindow_.get();
    // The range editor uses the palette window's grid, so the palette window must exist first.
    rangeEditor_ =
        std::make_unique<RangeEditor>(screen_.get(), panels_.get(), paletteWindow_->grid());
    preferencesWindow_ = std::make_unique<PreferencesWindow>(screen_.get(), panels_.get());
    ::preferencesWindow = preferencesWindow_.get();
    brushTransform_ = std::make_unique<BrushTransformWindow>(screen_.get(), panels_.get());
    textToolWindow_ = std::make_unique<TextToolWindow>(screen_.get(), panels_.get());
    ::textToolWindow = textToolWindow_.get();
    animationWindow_ = std::make_unique<AnimationWindow>(screen_.get(), panels_.get());
    ::animationWindow = animationWindow_.get();
    // Needs both the toolbox and the palette window, hence after both are made.
    paletteWindow_->setPartnerGrid(toolbox_->grid());
    toolbox_->setPanel(Toolbox::Opener::kBuffers, bufferWindow_.get());
    toolbox_->setPanel(Toolbox::Opener::kAnimation, animationWindow_.get());
    toolbox_->setPanel(Toolbox::Opener::kText, textToolWindow_.get());
    toolbox_->setPanel(Toolbox::Opener::kPreferences, preferencesWindow_.get());
    toolbox_->setOpener(Toolbox::Opener::kHelp, showKeysHelp);
    ToolWindow::setKeyHandler(keyboardShortcut);

    menu_ = std::make_unique<MainMenu>(view_.get());

    windowSystem().mouse().show();

    // Without a painter these hooks are skipped and only the windows are set up.
    if (painter) {
        painter->setFg(31);
        paletteWindow_->selectColours(31, -1);
        paletteWindow_->setBackground(painter->bg());
        // Palette changes from the painter go straight to the screen entries, without pen
        // matching.
        painter->setScreenPaletteHook([this](const Palette& palette, int first, int count) {
            setPaletteEntries(palette, first, count);
        });
    }
    if (preferences)
        preferences->attachScreenRedraw([this] {
            if (screen_) screen_->redrawAll();
        });
    panels_->showPanel(toolbox_.get());
    // A full refresh is needed here since every entry is still black and no pen has been matched.
    refreshPaletteFully();
    if (painter) painter->attachView(view_.get());

    // Shown last, once guiScreen and everything it draws over exist.
    if (!screen_->linear()) showInfo();
}

void Application::loop() {
    if (!screen_) return;
    for (;;) {
        try {
            // A normal return from run() means quit; after a caught exception the loop calls run()
            // again.
            screen_->run();
            return;
        } catch (const FatalError&) {
            // Listed before the other handlers, so it leaves the loop instead of being shown.
            throw; // the program ends; not a failed command
        } catch (OutOfMemoryError& e) {
            showError(e.text());
        } catch (Error& e) {
            showError(e.text());
        } catch (const char* text) {
            showError(text);
        } catch (...) {
            showError("Unknown error");
        }
    }
}

void Application::close() {
    if (!screen_) return;
    // Cleared first, so exit handling cannot close the screen through this object during teardown.
    closeScreenAtExit = nullptr;
    // The view area goes on without a display once the view is gone.
    if (painter) {
        // The painter's hooks capture this object and the view, so they are detached before either
        // is destroyed.
        painter->setScreenPaletteHook(nullptr);
        painter->attachView(nullptr);
    }
    if (preferences) preferences->attachScreenRedraw(nullptr);
    closeScreen();
    // Each raw global is nulled before its owner is reset, so no caller finds a pointer to a freed
    // requester.
    errorRequester = nullptr;
    errorRequesterOwner.reset();
    infoRequester = nullptr;
    infoRequesterOwner.reset();
    destroyCommandRequesters();
    destroyAbout();
    destroyKeysHelp();
    menu_.reset();
    animationWindow_.reset();
    ::animationWindow = nullptr;
    textToolWindow_.reset();
    ::textToolWindow = nullptr;
    brushTransform_.reset();
    preferencesWindow_.reset();
    ::preferencesWindow = nullptr;
    rangeEditor_.reset();
    paletteWindow_.reset();
    ::paletteWindow = nullptr;
    bufferWindow_.reset();
    ::bufferWindow = nullptr;
    tempBrushes_.reset();
    drawModes_.reset();
    builtinBrushes_.reset();
    view_.reset();
    ::pictureView = nullptr;
    toolbox_.reset();
    panels_.reset();
    ::panelStack = nullptr;
    fontRelease(&font_);
    // A view into the painter's palette, only forgotten here.
    palette_ = nullptr;
}

void Application::closeScreen() {
    closeScreenAtExit = nullptr;
    // The pulse calls into cycling_, so it is removed before cycling_ is reset.
    if (screen_) screen_->setPulse(nullptr);
    cycling_.reset();
    screen_.reset();
    guiScreen = nullptr;
}

void Application::setPaletteEntries(const Palette& palette, int first, int count) {
    if (!screen_) return;
    // Indices are kept inside 0 .. 255: first -2 with count 5 sets only entries 0, 1 and 2.
    for (int i = first; i < first + count && i < 256; ++i) {
        if (i < 0) continue;
        Color c = palette.colorAt(i);
        screen_->setPaletteEntry(i, c.red() >> 8, c.green() >> 8, c.blue() >> 8);
    }
    // Entries that cycle show their place in the cycle, not the stored colour.
    if (cycling_) cycling_->show();
}

void Application::toggleCycling() {
    if (cycling_) cycling_->toggle();
    if (rangeEditor_) rangeEditor_->refreshCycling();
}

void Application::rematchPens() {
    if (screen_ && matchPens()) screen_->redrawAll();
}

void Application::updatePaletteWindows() {
    if (rangeEditor_) rangeEditor_->refreshRange();
    if (paletteWindow_) paletteWindow_->refreshComponents();
    if (bufferWindow_) bufferWindow_->refreshBuffers();
    if (animationWindow_) animationWindow_->refreshFrames();
}

bool Application::matchPens() {
    // Re-read from the painter on each call; null when there is no painter.
    palette_ = painter ? painter->palette() : nullptr;
    if (palette_) setPaletteEntries(*palette_, 0, 256);
    // The pens are matched against the stored palette; cycling entries are avoided.
    bool moving[256];
    // moving is filled only when cycling is active; otherwise it is not passed on.
    const bool cyclingNow = cycling_ && cycling_->movingEntries(moving);
    int chosen[6];
    chooseGuiPens(palette_, chosen, cyclingNow ? moving : nullptr);
    // Without a palette, entry 0 and entries 250..255 are loaded with target colours so the chosen
    // pens show something.
    if (!palette_) {
        auto set = [this](int index, int colour) {
            const int* rgb = kGuiTargetColours[colour];
            screen_->setPaletteEntry(index, rgb[0], rgb[1], rgb[2]);
        };
        set(0, 0);
        for (int t = 0; t < 6; ++t) set(250 + t, t);
    }
    // Each pen takes its target's entry, e.g. pen 8 maps to target 5 and so to chosen[5].
    for (int pen = 0; pen < 21; ++pen) screen_->setPen(pen, chosen[kPenColour[pen]]);
    bool changed = false;
    for (int t = 0; t < 6; ++t) {
        // The loop keeps going after a change so all six indices are stored.
        if (guiPenIndices[t] != chosen[t]) changed = true;
        guiPenIndices[t] = chosen[t];
    }
    return changed;
}

void Application::refreshPalette() {
    // The guard stops a refresh started from inside another; the catch clears it so a thrown error
    // does not block later refreshes.
    if (refreshing_ || !screen_) return;
    refreshing_ = true;
    try {
        updatePaletteWindows();
        // New GUI pens need every window drawn again; otherwise the picture alone changes.
        if (matchPens())
            screen_->redrawAll();
        else if (view_)
            view_->refresh();
    } catch (...) {
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
}

void Application::refreshPaletteFully() {
    if (!screen_) return;
    updatePaletteWindows();
    // The result is ignored because the whole screen is redrawn anyway.
    matchPens();
    screen_->redrawAll();
}
