/*
 * Builds the picture view's menu strip with File, Brush, Anim and Tech menus, and routes each item
 * to a handler. File items call the application's commands directly. Every other item calls
 * painterCommand with its Command value packed into the item's data pointer; painterCommand
 * unpacks it and acts on the global painter or the animation window. The constructor's lambdas
 * share one current menu, so each item joins whichever menu was made last, and objects_ keeps
 * every menu and item alive in the order they were made.
 */
#include "app/MainMenu.h"

#include "app/AboutRequester.h"
#include "app/AnimationWindow.h"
#include "app/CoreCommands.h"
#include "app/DrawModeWindow.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/Painter.h"
#include "gui/menu/MenuObjects.h"

#include <cstdint>

namespace {

// The painter's brush and frame commands, and the Tech menu's draw modes.
enum Command : intptr_t {
    kRestore,
    kDoubleX,
    kDoubleY,
    kDoubleXY,
    kHalfX,
    kHalfY,
    kHalfXY,
    kFlipX,
    kFlipY,
    kRotate90,
    kOutline,
    kTrim,
    kHandleCentre,
    kHandleTopLeft,
    kHandleTopRight,
    kHandleBottomLeft,
    kHandleBottomRight,
    kNextFrame,
    kPreviousFrame,
    kAddFrame,
    kDeleteFrame,
    kTechMatte,
    kTechColor,
    kTechShade,
    kTechCycle,
    kTechSmooth,
    kTechSmoothRange,
    kTechColorizeRange,
    kTechReplace,
};


// Only reached from painterCommand after its painter check, so painter is not null here.
void drawMode(DrawMode mode) {
    painter->setDrawMode(mode);
}

// The action of every Brush, Anim and Tech item; data is the item's Command. Nothing happens
// without a painter. The draw mode window is updated after any command, not only the Tech ones, so
// it follows whatever the painter now holds.
void painterCommand(GuiObject*, void* data) {
    if (!painter) return;
    switch (static_cast<Command>(reinterpret_cast<intptr_t>(data))) {
    case kRestore:
        painter->restoreBrush();
        break;
    case kDoubleX:
        // Each scale pair gives the x factor, then the y factor. The Double, Half and Flip items
        // differ from 4096 only on the axes they name, and the flips use a negative factor.
        painter->scaleBrush(8192, 4096);
        break;
    case kDoubleY:
        painter->scaleBrush(4096, 8192);
        break;
    case kDoubleXY:
        painter->scaleBrush(8192, 8192);
        break;
    case kHalfX:
        painter->scaleBrush(2048, 4096);
        break;
    case kHalfY:
        painter->scaleBrush(4096, 2048);
        break;
    case kHalfXY:
        painter->scaleBrush(2048, 2048);
        break;
    case kFlipX:
        painter->scaleBrush(-4096, 4096);
        break;
    case kFlipY:
        painter->scaleBrush(4096, -4096);
        break;
    case kRotate90:
        painter->rotateBrush90();
        break;
    case kOutline:
        painter->outlineBrush();
        break;
    case kTrim:
        painter->trimBrush();
        break;
    case kHandleCentre:
        painter->setHandlePosition(HandlePosition::kCenter);
        break;
    case kHandleTopLeft:
        painter->setHandlePosition(HandlePosition::kTopLeft);
        break;
    case kHandleTopRight:
        painter->setHandlePosition(HandlePosition::kTopRight);
        break;
    case kHandleBottomLeft:
        painter->setHandlePosition(HandlePosition::kBottomLeft);
        break;
    case kHandleBottomRight:
        painter->setHandlePosition(HandlePosition::kBottomRight);
        break;
    // The frame commands go through the animation window, which shows the frame and asks
    // before deleting.
    case kNextFrame:
        // When no animation window exists, the painter moves the frame itself.
        if (animationWindow)
            animationWindow->nextFrame();
        else
            painter->nextFrame();
        break;
    case kPreviousFrame:
        if (animationWindow)
            animationWindow->previousFrame();
        else
            painter->previousFrame();
        break;
    case kAddFrame:
        if (animationWindow)
            animationWindow->addFrame();
        else
            painter->addFrame();
        break;
    case kDeleteFrame:
        if (animationWindow)
            animationWindow->deleteFrame();
        else
            painter->deleteFrame();
        break;
    case kTechMatte:
        drawMode(DrawMode::kMatte);
        break;
    case kTechColor:
        drawMode(DrawMode::kColor);
        break;
    case kTechShade:
        drawMode(DrawMode::kSmooth);
        break;
    case kTechCycle:
        drawMode(DrawMode::kCycle);
        break;
    case kTechSmooth:
        drawMode(DrawMode::kSmooth);
        break;
    case kTechSmoothRange:
        drawMode(DrawMode::kSmooth2);
        break;
    case kTechColorizeRange:
        drawMode(DrawMode::kColorize);
        break;
    case kTechReplace:
        // Replace is a toggle rather than a draw mode: each pick flips the painter's replace
        // state.
        if (painter->replace())
            painter->replaceOff();
        else
            painter->replaceOn();
        break;
    }
    updateDrawModeWindow();
}

// Packs a Command into the void* data that an item hands back to its action; painterCommand
// reverses the casts through intptr_t.
void* commandData(Command c) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(c));
}

} // namespace

// strip_ is built before any lambda uses it. Because it is declared before objects_, it outlives
// every menu and item at destruction.
MainMenu::MainMenu(Window* view) : strip_(std::make_unique<MenuStripObject>(view)) {
    // The menu that add and separator attach to. addMenu must run before the first item of each
    // menu.
    MenuObject* menu = nullptr;
    auto addMenu = [&](const char* title) {
        auto m = std::make_unique<MenuObject>(strip_.get(), title);
        menu = m.get();
        objects_.push_back(std::move(m));
    };
    auto add = [&](const char* label, GuiObject::Action action, void* data,
                   const char* shortcut = nullptr) {
        auto item = std::make_unique<MenuItemObject>(menu, label, shortcut);
        item->setAction(action, data);
        objects_.push_back(std::move(item));
    };
    // A null label makes the item a separator.
    auto separator = [&] { objects_.push_back(std::make_unique<MenuItemObject>(menu, nullptr)); };
    auto command = [&](const char* label, Command c) {
        add(label, painterCommand, commandData(c));
    };

    addMenu("File");
    add("Load", loadPictureCommand, nullptr, "L");
    add("Save", savePictureCommand, nullptr, "S");
    separator();
    add("DOS", dosShellCommand, nullptr);
    add("Quit", quitRequestCommand, nullptr);
    separator();
    add("About", aboutCommand, nullptr);

    addMenu("Brush");
    command("Restore", kRestore);
    separator();
    command("Double X", kDoubleX);
    command("Double Y", kDoubleY);
    command("Double XY", kDoubleXY);
    separator();
    command("Half X", kHalfX);
    command("Half Y", kHalfY);
    command("Half XY", kHalfXY);
    separator();
    command("Flip X", kFlipX);
    command("Flip Y", kFlipY);
    separator();
    command("Rotate 90", kRotate90);
    separator();
    command("Outline", kOutline);
    command("Trim", kTrim);
    separator();
    command("Handle Center", kHandleCentre);
    command("Handle Top-Left", kHandleTopLeft);
    command("Handle Top-Right", kHandleTopRight);
    command("Handle Bottom-Left", kHandleBottomLeft);
    command("Handle Bottom-Right", kHandleBottomRight);

    addMenu("Anim");
    command("Next Frame", kNextFrame);
    command("Previous Frame", kPreviousFrame);
    separator();
    command("Add Frame", kAddFrame);
    command("Delete Frame", kDeleteFrame);

    addMenu("Tech");
    command("Matte", kTechMatte);
    command("Color", kTechColor);
    command("Shade", kTechShade);
    command("Cycle", kTechCycle);
    command("Smooth", kTechSmooth);
    command("Smooth Range", kTechSmoothRange);
    command("Colorize Range", kTechColorizeRange);
    command("Replace", kTechReplace);
}

// Popping from the back deletes each menu's items before the menu that holds them, and later menus
// before earlier ones.
MainMenu::~MainMenu() {
    while (!objects_.empty()) objects_.pop_back();
}
