/*
 * Stores optional left and right label texts and draws them as window text beside a gadget's
 * rectangle.
 */
#include "gui/gadget/SideLabels.h"

#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/GadgetRec.h"

// A null text turns the label off and stores an empty string.
void SideLabels::setRight(const char* text) {
    hasRight_ = text != nullptr;
    right_ = text ? text : "";
}

void SideLabels::setLeft(const char* text, int width) {
    hasLeft_ = text != nullptr;
    left_ = text ? text : "";
    leftWidth_ = width;
}

void SideLabels::draw(Window* window, const GadgetRec& g, bool centreRight) const {
    if (!window || !window->isOpen()) return;
    WindowRec* w = window->windowRec();
    const Font* font = w->screen ? w->screen->font : nullptr;
    // Centres a line of the screen font's height; with no font it centres a zero-height line. For
    // example, gadget y 10, height 14 and font height 8 give 10 + 6 / 2 = 13.
    int centredY = g.y + (g.height - (font ? font->height : 0)) / 2;
    if (hasRight_)
        windowText(w, g.x + g.width + 6, centreRight ? centredY : g.y + 1, 100, 0, 1, kTextLeft,
                   right_.c_str());
    if (hasLeft_)
        windowText(w, g.x - leftWidth_, centredY, leftWidth_ - 3, 0, 1, kTextLeft, left_.c_str());
}
