#pragma once

#include "gui/GuiImage.h"

#include <cstdint>

struct ScreenRec;

// The pointer: position, limits, buttons and motion, and the pointer sprite,
// which is drawn into the frame buffer with a save-under of the pixels it covers.
class MouseState {
public:
    static constexpr int kArrowSize = 16;
    // The standard pointer as pen art; the window arrow is drawn from it.
    static const char* const kArrowRows[kArrowSize];
    static constexpr int kCustomSaveBytes = 4096;

    MouseState();
    MouseState(const MouseState&) = delete;
    MouseState& operator=(const MouseState&) = delete;

    // The driver reset: true when there is a mouse.
    bool reset();
    // Arrow image, hotspot (0,0), limits of the screen, hidden, no save-under;
    // input reaches the callback from now on.
    void setup(const ScreenRec* screen);
    // Hides the pointer; input no longer reaches the callback.
    void remove();
    bool installed() const { return installed_; }

    void show();
    void hide();
    void setHotspot(int x, int y);
    // Ignored when either image has no pixels or the save-under is too small.
    void setImage(const GuiImage& image, GuiImage* saveUnder);
    // Hides the pointer when its image meets the rectangle (screen pixels), to
    // be shown again by showAfterDrawing(). Calls nest.
    void hideForDrawing(int x, int y, int width, int height);
    void showAfterDrawing();

    // The driver's event: the pointer stands at (rawX, rawY) (screen pixels,
    // not clamped) after a motion of (mdx, mdy); buttons bit 0 left, bit 1 right.
    void callback(int rawX, int rawY, int mdx, int mdy, int buttons);

    // The standard arrow and its save-under, and the save-under for window pointer images.
    static const GuiImage& arrow();
    GuiImage& arrowSaveUnder() { return arrowSave_; }
    GuiImage& customSaveUnder() { return customSave_; }

    int x = 0, y = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    int hotX = 0, hotY = 0;
    int dx = 0, dy = 0; // motion of the latest callback
    int moved = 0;
    int left = 0, right = 0;
    int pendingDx = 0, pendingDy = 0; // gathered while drawing is suspended
    int rawX = 0, rawY = 0;           // latest raw position from the driver
    GuiImage image;
    GuiImage* saveUnder = nullptr;
    // Where the save-under was taken and its size (screen pixels).
    int saveX = 0, saveY = 0, saveWidth = 0, saveHeight = 0;
    int visible = false;
    int saveValid = 0;
    int suspended = 0;

private:
    void drawSprite();
    void restoreUnder();

    bool installed_ = false;
    int drawingDepth_ = 0;
    bool hiddenForDrawing_ = false;
    uint8_t arrowSavePixels_[kArrowSize * kArrowSize] = {};
    uint8_t customSavePixels_[kCustomSaveBytes] = {};
    GuiImage arrowSave_;
    GuiImage customSave_;
};
