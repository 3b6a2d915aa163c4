#pragma once

#include <string>

class Window;
struct GadgetRec;

// The texts beside a button or an entry: a right label in a field 100 pixels
// wide and an optional left label in a field of its own width, pen 1 on pen 0.
class SideLabels {
public:
    void setRight(const char* text);
    void setLeft(const char* text, int width);

    // Draws the labels beside the gadget while the window is open. Buttons
    // put the right label at y + 1, entries centre both labels vertically.
    void draw(Window* window, const GadgetRec& g, bool centreRight) const;

private:
    std::string right_, left_;
    bool hasRight_ = false, hasLeft_ = false;
    int leftWidth_ = 0;
};
