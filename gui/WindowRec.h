#pragma once

#include <cstdint>

struct GadgetRec;
struct GuiMessage;
struct MenuStrip;
struct ScreenRec;

// Window kinds.
constexpr int kWindowPlain = 0;  // the menu bar and pull-downs
constexpr int kWindowFramed = 1; // framed, no title
constexpr int kWindowTitled = 2; // framed with a title bar

// State flag bits.
constexpr uint8_t kWindowCentre = 0x01;
constexpr uint8_t kWindowActive = 0x02;

// Results of windowOpen.
constexpr int kWindowOk = 0;
constexpr int kWindowNoMemory = 3;
constexpr int kWindowNoScreen = 9;

// A low-level window: a rectangle of the screen with its own bitmap.
struct WindowRec {
    int x = 0, y = 0; // may lie off the screen
    int width = 0, height = 0;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0; // inclusive, window coordinates
    int kind = kWindowPlain;
    uint16_t mask = 0;
    uint8_t flags = 0;
    uint8_t* bitmap = nullptr; // width * height bytes, pitch = width
    const char* title = nullptr;
    GuiMessage* messages = nullptr;
    MenuStrip* menuStrip = nullptr;
    GadgetRec* gadgets = nullptr;
    WindowRec* next = nullptr; // the window behind this one
    ScreenRec* screen = nullptr;
    GadgetRec* activeGadget = nullptr;
    uint8_t leftLatch = 0, rightLatch = 0;
    uint8_t gadgetState = 0;
    uint8_t hiddenForRefresh = 0;
};

// Opens the window at the front: allocates its bitmap, fills it with pen 0 and
// draws its frame. 0, or kWindowNoMemory / kWindowNoScreen. Nothing reaches
// the screen until the first refresh.
int windowOpen(WindowRec* w);
// Frees the window's messages and bitmap, takes it off the screen and repaints
// what it covered on the windows behind it.
void windowClose(WindowRec* w);

// Copies the rectangle (window coordinates) to the screen, leaving out what
// windows in front cover.
void windowRefreshRect(WindowRec* w, int x, int y, int width, int height);
void windowRefresh(WindowRec* w);
// Refreshes the rectangle (relative to w) on every window behind w, as if w were not there.
void windowExposeBehind(WindowRec* w, int x, int y, int width, int height);

// The active window (the one under the pointer), or none.
WindowRec* activeWindow();
// Makes w the active window: updates the activation marks and refreshes w's
// title bar. Nothing when it already is.
void windowActivate(WindowRec* w);
// The active window gets state bit 1 and an active title bar; every other
// window that had the bit loses it and has its title bar redrawn and refreshed.
void windowUpdateActivationMarks(ScreenRec* screen);

// Title bar height: 20 for fonts up to 10 pixels high, else font height + 10.
int windowTitleHeight(const WindowRec* w);
// For a titled window: the raised frame round the window and the title bar;
// then the gadgets.
void windowDrawFrame(WindowRec* w);
void windowDrawTitleBar(WindowRec* w);
void windowRefreshTitleBar(WindowRec* w);
