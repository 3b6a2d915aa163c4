#pragma once

#include "gui/gadget/Button.h"

enum class ArrowDirection { kUp, kDown, kLeft, kRight };

// A button showing an arrow in pen 1, centred.
class ArrowButton : public Button {
public:
    ArrowButton(GuiObject* parent, ArrowDirection direction, int x, int y, int width, int height,
                int repeat = -1, int id = -1);

    ArrowDirection direction() const { return direction_; }

private:
    ArrowDirection direction_;
};
