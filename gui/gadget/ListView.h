#pragma once

#include "base/TyList.h"
#include "gui/gadget/Gadget.h"

#include <string>

class Window;

// A list of text rows in a sunken box. A click on a row selects that entry
// alone and calls the action. Entries are kept as copies of their texts.
class ListView : public Gadget {
public:
    struct Entry {
        std::string text;
        bool selected = false;
        int pen = 1;
    };

    ListView(GuiObject* parent, int x, int y, int width, int height, int rowSpacing, int id = -1);
    ~ListView() override;

    void handle() override;
    // The first entry shown; clamped to the entries there are.
    virtual void setFirstVisible(int index);
    // After the entries changed: redraws the list and copies it to the screen.
    virtual void contentsChanged();

    // Before the entry with that index; at the end when index is beyond the list.
    void insertEntry(int index, const char* text, int pen = 1);
    void appendEntry(const char* text, int pen = 1) { insertEntry(count(), text, pen); }
    void clear();
    int count() const { return entries_.size(); }
    // The first selected entry, or -1.
    int selectedIndex() const;
    const char* text(int index) const;
    void select(int index);
    void deselect(int index);
    bool isSelected(int index) const;
    void setTextPen(int index, int pen);
    int textPen(int index) const;

    int firstVisible() const { return first_; }
    int visibleRows() const { return visibleRows_; }
    int rowHeight() const { return rowHeight_; }
    // Draws the list into the window bitmap (while open); redrawList also
    // copies the window to the screen.
    void drawList();
    void redrawList();

protected:
    static void drawHook(Window* window, void* self);
    bool valid(int index) const { return index >= 0 && index < entries_.size(); }

    TyList<Entry> entries_;
    int rowSpacing_;
    int rowHeight_;
    int visibleRows_;
    int first_ = 0;
};
