/*
 * Wraps a WindowRec in a GuiObject. The constructor fills the record and, with openNow, opens it
 * through windowOpen, registers it with the Screen and redraws it; close, openAgain, screenClosed
 * and the destructor undo or repeat those steps. handle is the per-cycle entry point: it turns
 * changes of the record's active bit into activated or deactivated calls, takes one message from
 * the record's queue, and passes it to the virtual handlers and then to each child, with the
 * window system's current message pointing at it meanwhile.
 */
#include "gui/Window.h"

#include "base/Error.h"
#include "gui/GuiMessage.h"
#include "gui/MouseState.h"
#include "gui/Screen.h"
#include "gui/ScreenRec.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowSystem.h"
#include "gui/gadget/GadgetRec.h"
#include "gui/icons/PenArt.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

uint8_t windowArrowPixels[MouseState::kArrowSize * MouseState::kArrowSize];

// The pointer arrow with its second row open, hotspot (0,0).
GuiImage makeWindowArrow() {
    constexpr int kSize = MouseState::kArrowSize;
    const char* rows[kSize];
    // The shared arrow rows are copied as pointers, so only this local table has row 1 replaced
    // and MouseState's table stays untouched.
    std::copy(std::begin(MouseState::kArrowRows), std::end(MouseState::kArrowRows), rows);
    rows[1] = "A...............";
    decodePenArt(rows, kSize, kSize, windowArrowPixels);
    GuiImage image;
    image.pitch = image.height = image.visibleWidth = image.visibleHeight = kSize;
    image.pixels = windowArrowPixels;
    return image;
}

} // namespace

const GuiImage& Window::windowArrow() {
    static const GuiImage image = makeWindowArrow();
    return image;
}

Window::Window(Screen* screen, int width, int height, const char* title, bool openNow, int x, int y,
               int id)
    : GuiObject(x, y, nullptr, id), screenRec_(screen->screenRec()), pointerImage_(&windowArrow()),
      screen_(screen) {
    window_ = this;
    rec_.x = x;
    rec_.y = y;
    rec_.width = width;
    rec_.height = height;
    rec_.clipRight = width - 1;
    rec_.clipBottom = height - 1;
    rec_.kind = title ? kWindowTitled : kWindowFramed;
    rec_.title = title;
    rec_.mask = kDefaultWindowMask;
    rec_.screen = screenRec_;
    if (openNow) {
        // windowOpen fails before linking the record into the screen list, so nothing needs
        // undoing before the throw.
        if (windowOpen(&rec_) != kWindowOk) throw FatalError("Can't open window\n", 1);
        open_ = true;
        // windowOpen draws the raised frame only for titled windows, so an untitled window gets
        // its frame here.
        if (!title) windowRaisedFrame(&rec_);
        screen_->addWindow(this);
        redraw();
    }
}

Window::~Window() {
    if (open_) {
        if (screen_) screen_->removeWindow(this);
        windowClose(&rec_);
    }
    // Gadgets that outlive the window must not reach back into it.
    for (GadgetRec* g = rec_.gadgets; g;) {
        GadgetRec* next = g->next;
        g->window = nullptr;
        g->next = nullptr;
        g = next;
    }
    rec_.gadgets = nullptr;
    forgetWindow(this);
}

void Window::close() {
    if (open_) {
        if (screen_) screen_->removeWindow(this);
        windowClose(&rec_);
    }
    open_ = false;
    activeMark_ = false;
}

void Window::openAgain() {
    if (open_ || !screen_) return;
    // A failed reopen returns quietly and the window stays closed; unlike the constructor, nothing
    // is thrown.
    if (windowOpen(&rec_) != kWindowOk) return;
    screen_->addWindow(this);
    open_ = true;
    redraw();
}

void Window::screenClosed() {
    // The screen's window list is gone, so the record is not unlinked or repainted as windowClose
    // would do; only its own messages and bitmap are released.
    freeMessages(&rec_);
    delete[] rec_.bitmap;
    rec_.bitmap = nullptr;
    rec_.next = nullptr;
    open_ = false;
    activeMark_ = false;
    screen_ = nullptr;
}

void Window::setY(int y) {
    y_ = y;
    rec_.y = y;
}

void Window::refresh() {
    if (open_) windowRefresh(&rec_);
}

void Window::redraw() {
    if (!open_) return;
    windowFill(&rec_, 0);
    windowDrawFrame(&rec_);
    // windowDrawFrame raises only titled windows, so framed and plain kinds get the raised frame
    // here.
    if (rec_.kind != kWindowTitled) windowRaisedFrame(&rec_);
    if (windowSystem().hooks().drawGadgets) windowSystem().hooks().drawGadgets(&rec_);
    for (int i = 0; i < redrawHooks_.size(); ++i) {
        RedrawHook hook = redrawHooks_[i];
        hook.function(this, hook.data);
    }
    refresh();
}

void Window::buttonDown(int, int, int) {}
void Window::buttonUp(int, int, int) {}
void Window::pointerMoved(int, int) {}
void Window::activated() {}
void Window::deactivated() {}
void Window::key(int, int, int) {}

void Window::setPointerImage(const GuiImage* image, int hotspotX, int hotspotY) {
    pointerImage_ = image;
    hotspotX_ = hotspotX;
    hotspotY_ = hotspotY;
}

void Window::installPointerImage() {
    if (!pointerImage_ || !pointerImage_->pixels) return;
    MouseState& mouse = windowSystem().mouse();
    GuiImage& save = mouse.customSaveUnder();
    save.pitch = pointerImage_->pitch;
    save.height = pointerImage_->height;
    save.visibleWidth = pointerImage_->visibleWidth;
    save.visibleHeight = pointerImage_->visibleHeight;
    mouse.setImage(*pointerImage_, &save);
    mouse.setHotspot(hotspotX_, hotspotY_);
}

void Window::addRedrawHook(RedrawFunction function, void* data) {
    redrawHooks_.append({function, data});
}

void Window::removeRedrawHook(RedrawFunction function, void* data) {
    redrawHooks_.clear(RedrawHook{function, data});
}

void Window::handle() {
    WindowSystem& ws = windowSystem();
    bool recActive = rec_.flags & kWindowActive;
    // activeMark_ holds the active bit seen on the previous call; only a change between calls
    // triggers deactivated or activated, and a closed window is not told it lost activation.
    if (activeMark_ && !recActive) {
        if (open_) deactivated();
        activeMark_ = false;
    }
    if (open_ && !activeMark_ && recActive) {
        activated();
        installPointerImage();
        activeMark_ = true;
    }

    GuiMessage* saved = ws.poll().current;
    // A handler may throw (the application shows the error and goes on): the
    // message is freed and the current message restored all the same.
    std::unique_ptr<GuiMessage> message = takeMessage(&rec_);
    // restore is declared after message, so it is destroyed first: current is reset before the
    // message is freed and never points at freed memory, whether the handler returns or throws.
    struct RestoreCurrent {
        GuiMessage* saved;
        ~RestoreCurrent() { windowSystem().poll().current = saved; }
    } restore{saved};
    if (message) {
        ws.poll().current = message.get();
        // A blocked window still takes the message off its queue, so the message is dropped rather
        // than kept for later.
        if (!isBlocked()) {
            switch (message->messageClass) {
            case KEY:
                key(message->qualifier, message->keyPrefix, message->keyCode);
                break;
            case BUTTON_DOWN:
                // The left button bit is tested first: with both bits set the handler sees button
                // 1.
                if (message->qualifier & kQualLeftButton)
                    buttonDown(message->x, message->y, 1);
                else if (message->qualifier & kQualRightButton)
                    buttonDown(message->x, message->y, 2);
                break;
            case BUTTON_UP:
                if (message->qualifier & kQualLeftButton)
                    buttonUp(message->x, message->y, 1);
                else if (message->qualifier & kQualRightButton)
                    buttonUp(message->x, message->y, 2);
                break;
            case POINTER_MOVE:
                pointerMoved(message->x, message->y);
                break;
            default:
                break;
            }
            // A handler may block the window, in which case the children do not see this message.
            if (!isBlocked()) handleChildren();
        }
    }
}

void Window::handleChildren() {
    for (TyReadOnlyIterator<GuiObject*> i(children_); i; ++i) (*i)->setVisited(false);
    for (;;) {
        // A handled child may add or remove children: look for the next one afresh,
        // with no iterator alive while it is handled.
        GuiObject* next = nullptr;
        for (TyReadOnlyIterator<GuiObject*> i(children_); i && !next; ++i)
            if (!(*i)->visited()) next = *i;
        if (!next) return;
        next->setVisited(true);
        next->handle();
    }
}
