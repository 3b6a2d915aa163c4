#pragma once

#include "gui/gadget/Gadget.h"
#include "gui/gadget/SideLabels.h"

#include <vector>

class Window;

// A one-line text field. A click starts editing; Enter (and keypad plus or
// minus) calls the action; Tab moves along the Tab chain.
class TextEntry : public Gadget {
public:
    // alignment: 0 left, 1 centred, 2 right.
    TextEntry(GuiObject* parent, int x, int y, int width, int height, int limit, const char* text,
              int alignment, int id = -1);
    ~TextEntry() override;

    void handle() override;

    // Copies at most limit characters and redraws.
    void setText(const char* text);
    const char* text() const { return info_.buffer; }
    void setRightLabel(const char* text);
    void setLeftLabel(const char* text, int width);
    // The Tab chain (none ends it).
    void setNextEntry(TextEntry* entry);
    void setPreviousEntry(TextEntry* entry);
    // Starts editing, as a click would, when no gadget of the window is active.
    void activate();
    bool isEditing() const { return info_.cursor >= 0; }
    void disable();
    void enable();
    StringInfo& stringInfo() { return info_; }

protected:
    TextEntry(GuiObject* parent, int x, int y, int width, int height, int limit, const char* text,
              int alignment, int32_t kind, int id);
    static void drawLabels(Window* window, void* self);

    StringInfo info_;
    std::vector<char> buffer_;
    SideLabels labels_;
};

// A number field: Enter reads the text (decimal, or hexadecimal after "$"),
// clamps it to the limits that are on and calls the action.
class IntegerEntry : public TextEntry {
public:
    // base: 10, or 16 (shown with a leading "$").
    IntegerEntry(GuiObject* parent, int x, int y, int width, int height, int limit, int value,
                 int base, int id = -1);

    void handle() override;

    // Clamps to the limits that are on, shows the value and redraws.
    void setValue(int value);
    int value() const { return info_.value; }
    void setMinimum(int minimum);
    void setMaximum(int maximum);

private:
    // True when the value had to change.
    bool clampValue();

    bool hasMinimum_ = false, hasMaximum_ = false;
    int minimum_ = 0, maximum_ = 0;
};
