#pragma once

class Font;
struct MenuItem;
struct WindowRec;

// Services of the window system that the gadget, menu and font modules supply
// when they are linked in; a null hook does nothing.
struct WindowHooks {
    void (*drawGadgets)(WindowRec* w) = nullptr;     // prepare and draw every gadget
    void (*gadgetEngine)(WindowRec* w) = nullptr;    // one engine step on the active window
    bool (*gadgetTakesKeys)(WindowRec* w) = nullptr; // an entry gadget is active
    MenuItem* (*menuStrip)(WindowRec* w) = nullptr;  // menu interaction of the active window
    void (*drawTitleText)(WindowRec* w, int textPen, int fillPen) = nullptr;
    int (*fontHeight)(const Font* font) = nullptr;
};

WindowHooks& windowHooks();
