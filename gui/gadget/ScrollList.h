#pragma once

#include "gui/gadget/ListView.h"
#include "gui/gadget/Scroller.h"

#include <memory>

// A ListView with a vertical Scroller 15 pixels wide at its right.
class ScrollList : public ListView {
public:
    ScrollList(GuiObject* parent, int x, int y, int width, int height, int rowSpacing, int id = -1);
    ~ScrollList() override;

    void handle() override;
    // Also moves the scroller.
    void setFirstVisible(int index) override;
    // Gives the scroller one position per first row there can be and a knob
    // as high as the visible share of the entries; redraws.
    void contentsChanged() override;

    Scroller& scroller() { return *scroller_; }

private:
    static void scrolled(GuiObject*, void* self);

    std::unique_ptr<Scroller> scroller_;
};
