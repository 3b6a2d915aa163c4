#pragma once

#include "gui/GuiObject.h"
#include "gui/gadget/GadgetRec.h"

struct GuiMessage;

// The base of the gadget classes: a GuiObject that embeds one GadgetRec in
// its window's gadget list for its lifetime.
class Gadget : public GuiObject {
public:
    // A gadget of the kind at (x, y) in window coordinates; parent is the
    // window or an object inside it.
    Gadget(GuiObject* parent, int x, int y, int width, int height, int32_t kind, int id);
    ~Gadget() override;

    GadgetRec* gadgetRec() { return &gadget_; }
    bool isDisabled() const { return gadget_.state & kGadgetDisabled; }
    bool isSelected() const { return gadget_.state & kGadgetSelected; }

    // Prepares and draws the gadget (copying it to the screen) while its
    // window is open.
    void redrawGadget();

protected:
    // The message being dispatched when it names this gadget, else none.
    GuiMessage* messageForMe();
    // The message being dispatched, if any.
    static GuiMessage* currentMessage();
    bool windowOpen() const;
    void setState(uint8_t bit, bool on);

    GadgetRec gadget_;
};
