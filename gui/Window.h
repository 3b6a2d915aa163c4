#pragma once

#include "gui/GuiImage.h"
#include "gui/GuiObject.h"
#include "gui/WindowRec.h"

class Screen;
struct ScreenRec;

// A window object: a WindowRec with an object layer that dispatches the
// window's messages to virtual handlers and lets its children (gadgets, menus)
// see each message.
class Window : public GuiObject {
public:
    using RedrawFunction = void (*)(Window* window, void* data);
    struct RedrawHook {
        RedrawFunction function;
        void* data;
        bool operator==(const RedrawHook&) const = default;
    };

    // A window of the given size with a title bar when title is given. With
    // openNow it is opened at once, at the front, and drawn; a window that cannot
    // open (no memory for its bitmap) throws FatalError.
    Window(Screen* screen, int width, int height, const char* title, bool openNow, int x, int y,
           int id);
    ~Window() override;

    // Activation changes, then one message of the queue to the handlers and
    // the children.
    void handle() override;
    // Copies the whole bitmap to the screen (when open).
    virtual void refresh();
    // Draws the window anew (background, frame, gadgets, redraw hooks) and refreshes it.
    virtual void redraw();
    virtual bool isBlocked() { return blocked_ != 0; }
    virtual void block() { blocked_ = 1; }
    virtual void unblock() { blocked_ = 0; }
    // button: 1 left, 2 right; positions relative to the window.
    virtual void buttonDown(int x, int y, int button);
    virtual void buttonUp(int x, int y, int button);
    virtual void pointerMoved(int x, int y);
    virtual void activated();
    virtual void deactivated();
    virtual void key(int qualifier, int prefix, int scanCode);

    void close();
    void openAgain();
    bool isOpen() const { return open_; }
    // Position and size are those of the WindowRec (a title-bar drag moves it).
    int x() const { return rec_.x; }
    int y() const { return rec_.y; }
    int width() const { return rec_.width; }
    int height() const { return rec_.height; }
    void setY(int y);
    WindowRec* windowRec() { return &rec_; }
    Screen* screen() const { return screen_; }

    // The pointer image shown while this window is active.
    void setPointerImage(const GuiImage* image, int hotspotX, int hotspotY);
    // Gives the mouse this window's pointer image (done when the window becomes active).
    void installPointerImage();
    void addRedrawHook(RedrawFunction function, void* data);
    void removeRedrawHook(RedrawFunction function, void* data);

    // The screen was closed under the window: it is closed and forgets the screen.
    void screenClosed();

    // The default window pointer (the arrow with an open second row).
    static const GuiImage& windowArrow();

protected:
    // Handles the children with visited marks: a child added during the pass
    // is handled in the same pass, a removed one is not visited.
    void handleChildren();

    ScreenRec* screenRec_;
    WindowRec rec_;
    const GuiImage* pointerImage_;
    int hotspotX_ = 0, hotspotY_ = 0;
    int open_ = false;
    Screen* screen_;
    int blocked_ = 0;
    int activeMark_ = false;
    TyComparableList<RedrawHook> redrawHooks_;
};
