#pragma once

#include "base/TyList.h"

class Window;

// The base of windows, gadgets and menu objects: a composite with children
// and an action callback.
class GuiObject {
public:
    using Action = void (*)(GuiObject* object, void* data);

    // Adds itself to parent's children; takes the parent's owning window.
    GuiObject(int x, int y, GuiObject* parent, int id);
    GuiObject(const GuiObject&) = delete;
    GuiObject& operator=(const GuiObject&) = delete;

    // Removes itself from its parent's children; children left behind forget their parent.
    virtual ~GuiObject();
    // Handles every child, in list order.
    virtual void handle();
    virtual void addChild(GuiObject* child);
    // Removes the first entry that is child.
    virtual void removeChild(GuiObject* child);

    int x() const { return x_; }
    int y() const { return y_; }
    Window* window() const { return window_; }
    // Clears the window pointer of this object and its descendants where it names w
    // (a window going away before its gadgets).
    void forgetWindow(const Window* w);
    GuiObject* parent() const { return parent_; }
    TyList<GuiObject*>& children() { return children_; }
    int id() const { return id_; }
    bool visited() const { return visited_ != 0; }
    void setVisited(bool v) { visited_ = v; }

    void setAction(Action action, void* data) {
        action_ = action;
        actionData_ = data;
    }
    // Calls the action function, if any, with this object and its data.
    void callAction() {
        if (action_) action_(this, actionData_);
    }

protected:
    int x_, y_; // relative to the parent for gadgets
    Window* window_ = nullptr;
    TyList<GuiObject*> children_;
    GuiObject* parent_ = nullptr;
    Action action_ = nullptr;
    void* actionData_ = nullptr;
    int visited_ = 0;
    int id_;
};
