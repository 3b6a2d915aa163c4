/*
 * Puts push and toggle buttons on the Gadget base. The constructor picks the gadget kind, turns on
 * the bevel and both down and up reports, and hooks the side labels into the window's redraw until
 * the button is destroyed. The gadget engine posts GADGET_DOWN and GADGET_UP for the button's
 * record, and handle turns the message being dispatched into a call of the action. Images are
 * copied into pixels_ and described by two GuiImage records that the gadget record points at; the
 * second is shifted for the pressed look.
 */
#include "gui/gadget/Button.h"

#include "base/Error.h"
#include "gui/GuiMessage.h"
#include "gui/Window.h"
#include "platform/ProgramPath.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr uint8_t kButtonActivation = kGadgetBevelled | kGadgetReportsDown | kGadgetReportsUp;

} // namespace

// Any repeat other than -1 makes a repeat gadget: repeat 5 gives kGadgetRepeat, and the default -1
// gives kGadgetButton.
Button::Button(GuiObject* parent, int x, int y, int width, int height, int repeat, int id)
    : Button(parent, x, y, width, height, repeat != -1 ? kGadgetRepeat : kGadgetButton, repeat,
             id) {}

Button::Button(GuiObject* parent, int x, int y, int width, int height, int32_t kind, int repeat,
               int id)
    : Gadget(parent, x, y, width, height, kind, id), repeat_(repeat) {
    gadget_.activation = kButtonActivation;
    // The hook carries this pointer, so the destructor must remove it before the button goes away.
    if (window()) window()->addRedrawHook(drawLabels, this);
}

Button::~Button() {
    if (window()) window()->removeRedrawHook(drawLabels, this);
}

void Button::drawLabels(Window* window, void* self) {
    Button* b = static_cast<Button*>(self);
    b->labels_.draw(window, b->gadget_, false);
}

bool Button::rightPressInside(const GuiMessage* m) const {
    return m->messageClass == BUTTON_DOWN && !(m->qualifier & kQualLeftButton) &&
           (m->qualifier & kQualRightButton) && gadget_.x <= m->x &&
           m->x < gadget_.x + gadget_.width && gadget_.y <= m->y &&
           m->y < gadget_.y + gadget_.height;
}

void Button::handle() {
    GuiMessage* m = currentMessage();
    if (isDisabled() || !m) return;
    // This test goes by the pointer position, not by m->gadget, so it runs before the gadget
    // check. lastClickRight_ is set first so the action can ask lastClickWasRight.
    if (rightClickEnabled_ && rightPressInside(m)) {
        lastClickRight_ = 1;
        callAction();
        return;
    }
    if (m->gadget != &gadget_) return;
    // The engine posts GADGET_DOWN to a repeat gadget at the press and at every repeat, so each of
    // those runs the action; a plain button acts only on GADGET_UP.
    if (m->messageClass == GADGET_UP ||
        (gadget_.kind == kGadgetRepeat && m->messageClass == GADGET_DOWN)) {
        lastClickRight_ = 0;
        callAction();
    }
}

void Button::setLabel(const char* text) {
    if (text) {
        label_ = text;
        // gadget_.label points into label_, so the text stays valid until the next setLabel.
        gadget_.label = label_.c_str();
    } else {
        gadget_.label = nullptr;
    }
    redrawGadget();
}

void Button::setRightLabel(const char* text) {
    labels_.setRight(text);
}

void Button::setLeftLabel(const char* text, int width) {
    labels_.setLeft(text, width);
}

void Button::setImage(const uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) {
        gadget_.image = gadget_.selectedImage = nullptr;
        redrawGadget();
        return;
    }
    pixels_.assign(pixels, pixels + static_cast<size_t>(width) * height);
    image_ = GuiImage();
    // Centred by integer halves: a 7-wide image in a 15-wide button starts at x 4.
    image_.x = (gadget_.width - width) / 2;
    image_.y = (gadget_.height - height) / 2;
    image_.pitch = image_.visibleWidth = width;
    image_.height = image_.visibleHeight = height;
    image_.mode = kCopyPens;
    image_.pixels = pixels_.data();
    selectedImage_ = image_;
    selectedImage_.x += 1;
    selectedImage_.y += 1;
    gadget_.image = &image_;
    gadget_.selectedImage = &selectedImage_;
    redrawGadget();
}

void Button::setImageFromFile(const char* name, int width, int height) {
    std::string path = platform::executableDirectory(nullptr) + (name ? name : "");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw FatalError("File '" + path + "' not found\n", 1);
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    if (size < 0) {
        std::fclose(f);
        throw FatalError("Could not read the file\n", 1);
    }
    // The file is read whole; an image larger than the file shows pen 0 for the rest.
    size_t need = static_cast<size_t>(width > 0 && height > 0 ? width : 0) *
                  static_cast<size_t>(height > 0 ? height : 0);
    std::vector<uint8_t> bytes;
    try {
        // The buffer is zero-filled to at least width x height bytes: a 16 x 16 image with a
        // 100-byte file gets a 256-byte buffer. A width or height of 0 or less makes the need 0,
        // and setImage then removes the image.
        bytes.assign(std::max(static_cast<size_t>(size), need), 0);
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        throw FatalError("out of memory to read the file\n", 1);
    }
    size_t got = size > 0 ? std::fread(bytes.data(), 1, static_cast<size_t>(size), f) : 0;
    std::fclose(f);
    if (got != static_cast<size_t>(size)) throw FatalError("Could not read the file\n", 1);
    setImage(bytes.data(), width, height);
}

void Button::disable() {
    setState(kGadgetDisabled, true);
    redrawGadget();
}

void Button::enable() {
    setState(kGadgetDisabled, false);
    redrawGadget();
}

ToggleButton::ToggleButton(GuiObject* parent, int x, int y, int width, int height, int id)
    : Button(parent, x, y, width, height, kGadgetToggle, -1, id) {}

void ToggleButton::handle() {
    GuiMessage* m = messageForMe();
    if (isDisabled() || !m) return;
    // The engine flips kGadgetSelected before it posts, so during the action isSelected already
    // gives the new state.
    if (m->messageClass == GADGET_DOWN || m->messageClass == GADGET_UP) callAction();
}

void ToggleButton::select() {
    setState(kGadgetSelected, true);
    redrawGadget();
}

void ToggleButton::deselect() {
    setState(kGadgetSelected, false);
    redrawGadget();
}
