/*
 * Implements a toggle gadget with cycling pictures, and a radio group over such buttons. Each
 * ToolButton keeps up to kMaxLooks normal and selected looks and a shown index for each set. Every
 * change of looks or indices goes through syncImages, which points the gadget record at the
 * pictures shown. RadioGroup intercepts presses on its members' gadgets, unselects the other
 * members and then hands the message to the pressed button.
 */
#include "gui/gadget/ToolButton.h"

#include "gui/GuiMessage.h"
#include "gui/Window.h"
#include "gui/WindowSystem.h"
#include "gui/font/TextContext.h"

ToolButton::ToolButton(GuiObject* parent, int x, int y, int width, int height, int id)
    : Gadget(parent, x, y, width, height, kGadgetToggle, id), x0_(x), y0_(y), x1_(x + width),
      y1_(y + height) {
    gadget_.activation = kGadgetBevelled | kGadgetReportsDown | kGadgetReportsUp;
    if (window()) window()->addRedrawHook(drawLabel, this);
}

ToolButton::~ToolButton() {
    if (window()) window()->removeRedrawHook(drawLabel, this);
}

void ToolButton::drawLabel(Window* window, void* self) {
    ToolButton* b = static_cast<ToolButton*>(self);
    if (b->hasLabel_ && window->isOpen())
        windowText(window->windowRec(), b->x0_ + b->gadget_.width + 6, b->y0_ + 1, 300, 0, 1,
                   kTextLeft, b->label_.c_str());
}

void ToolButton::handle() {
    GuiMessage* m = currentMessage();
    if (isDisabled() || !m) return;
    // A press of the right button without the left one, inside the rectangle, counts as a right
    // click. It sets the flag and calls the action, and changes neither selection nor looks.
    if (m->messageClass == BUTTON_DOWN && !(m->qualifier & kQualLeftButton) &&
        (m->qualifier & kQualRightButton) && x0_ <= m->x && m->x < x1_ && y0_ <= m->y &&
        m->y < y1_) {
        rightClick_ = 1;
        callAction();
        return;
    }
    if (m->gadget != &gadget_) return;
    if (m->messageClass != GADGET_DOWN && m->messageClass != GADGET_UP) return;
    // On release both shown indices advance and wrap, so shown 2 of 3 looks becomes 0; a set with
    // no looks is left alone.
    if (m->messageClass == GADGET_UP) {
        if (normalCount_ > 0) normalShown_ = (normalShown_ + 1) % normalCount_;
        if (selectedCount_ > 0) selectedShown_ = (selectedShown_ + 1) % selectedCount_;
        syncImages();
    }
    // Both press and release select the button and clear the right-click flag before the action
    // runs.
    select();
    rightClick_ = 0;
    callAction();
}

void ToolButton::setLook(Look& look, const uint8_t* pixels, int width, int height, int x, int y) {
    // The pixels are copied into the look and the image points at that copy, so the caller's
    // buffer may go away after the call.
    look.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    look.image = GuiImage();
    look.image.x = x;
    look.image.y = y;
    look.image.pitch = look.image.visibleWidth = width;
    look.image.height = look.image.visibleHeight = height;
    look.image.mode = kCopyPens;
    look.image.pixels = look.pixels.data();
}

void ToolButton::addNormalLook(int index, const uint8_t* pixels, int width, int height) {
    if (index < 0 || index >= kMaxLooks || !pixels || width <= 0 || height <= 0) return;
    // Centring uses integer division: a 20-pixel picture in a 26-pixel button starts at 3, and the
    // selected look at 4.
    setLook(normal_[index], pixels, width, height, (gadget_.width - width) / 2,
            (gadget_.height - height) / 2);
    // The count grows to cover the highest index set, so lower slots that were never set are
    // counted too. syncImages skips a shown slot whose image has no pixels.
    if (normalCount_ <= index) normalCount_ = index + 1;
    syncImages();
}

void ToolButton::addSelectedLook(int index, const uint8_t* pixels, int width, int height) {
    if (index < 0 || index >= kMaxLooks || !pixels || width <= 0 || height <= 0) return;
    setLook(selected_[index], pixels, width, height, (gadget_.width - width) / 2 + 1,
            (gadget_.height - height) / 2 + 1);
    if (selectedCount_ <= index) selectedCount_ = index + 1;
    syncImages();
}

void ToolButton::addLooks(int index, const uint8_t* pixels, int width, int height) {
    addNormalLook(index, pixels, width, height);
    addSelectedLook(index, pixels, width, height);
}

void ToolButton::addNormalLook(int index, const GuiImage& image) {
    if (index < 0 || index >= kMaxLooks) return;
    // The old copy is released because this image refers to the caller's pixels.
    normal_[index].pixels.clear();
    normal_[index].image = image;
    if (normalCount_ <= index) normalCount_ = index + 1;
    syncImages();
}

void ToolButton::addSelectedLook(int index, const GuiImage& image) {
    if (index < 0 || index >= kMaxLooks) return;
    selected_[index].pixels.clear();
    selected_[index].image = image;
    if (selectedCount_ <= index) selectedCount_ = index + 1;
    syncImages();
}

void ToolButton::syncImages() {
    // If the shown index is at or past the count, or its slot has no pixels, the gadget gets no
    // image for that state.
    gadget_.image = normalShown_ < normalCount_ && normal_[normalShown_].image.pixels
                        ? &normal_[normalShown_].image
                        : nullptr;
    gadget_.selectedImage =
        selectedShown_ < selectedCount_ && selected_[selectedShown_].image.pixels
            ? &selected_[selectedShown_].image
            : nullptr;
}

void ToolButton::showNormalLook(int index) {
    if (index < 0 || index >= kMaxLooks) return;
    normalShown_ = index;
    syncImages();
    redrawGadget();
}

void ToolButton::showSelectedLook(int index) {
    if (index < 0 || index >= kMaxLooks) return;
    selectedShown_ = index;
    syncImages();
    redrawGadget();
}

void ToolButton::nextNormalLook() {
    normalShown_ = normalCount_ > 0 ? (normalShown_ + 1) % normalCount_ : 0;
    syncImages();
    redrawGadget();
}

void ToolButton::nextSelectedLook() {
    selectedShown_ = selectedCount_ > 0 ? (selectedShown_ + 1) % selectedCount_ : 0;
    syncImages();
    redrawGadget();
}

void ToolButton::setLooks(int index) {
    if (index < 0 || index >= kMaxLooks) return;
    normalShown_ = selectedShown_ = index;
    syncImages();
    select();
}

void ToolButton::select() {
    setState(kGadgetSelected, true);
    redrawGadget();
}

void ToolButton::unselect() {
    setState(kGadgetSelected, false);
    redrawGadget();
}

void ToolButton::disable() {
    setState(kGadgetDisabled, true);
    redrawGadget();
}

void ToolButton::enable() {
    setState(kGadgetDisabled, false);
    redrawGadget();
}

void ToolButton::setLabel(const char* text) {
    hasLabel_ = text != nullptr;
    label_ = text ? text : "";
}

RadioGroup::RadioGroup(GuiObject* parent) : GuiObject(0, 0, parent, -1) {}

void RadioGroup::handle() {
    // Reads the window system's current message; only gadget presses and releases are intercepted.
    GuiMessage* m = windowSystem().poll().current;
    if (m && m->gadget && (m->messageClass == GADGET_DOWN || m->messageClass == GADGET_UP)) {
        ToolButton* pressed = nullptr;
        for (int i = 0; i < children_.size() && !pressed; ++i) {
            auto* b = dynamic_cast<ToolButton*>(children_[i]);
            if (b && b->gadgetRec() == m->gadget) pressed = b;
        }
        if (pressed) {
            // The other members are unselected before the pressed button handles the message, so
            // at most one stays selected once it selects itself.
            for (int i = 0; i < children_.size(); ++i) {
                auto* b = dynamic_cast<ToolButton*>(children_[i]);
                if (b && b != pressed && b->isSelected()) b->unselect();
            }
            pressed->handle();
            return;
        }
    }
    // Messages not meant for a member's gadget are passed on to every child.
    GuiObject::handle();
}

void RadioGroup::unselectAll() {
    for (int i = 0; i < children_.size(); ++i)
        if (auto* b = dynamic_cast<ToolButton*>(children_[i]); b && b->isSelected()) b->unselect();
}

ToolButton* RadioGroup::selected() {
    for (int i = 0; i < children_.size(); ++i)
        if (auto* b = dynamic_cast<ToolButton*>(children_[i]); b && b->isSelected()) return b;
    return nullptr;
}
