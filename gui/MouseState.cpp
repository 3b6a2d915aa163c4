/*
 * Keeps the pointer's position and buttons from driver callbacks and draws its sprite straight
 * into the frame buffer. drawSprite first copies the covered screen pixels into the save-under
 * image, then paints the sprite's non-zero pixels through the pen table; restoreUnder writes them
 * back, so every move or image change is a restore followed by a draw. The suspended flag makes
 * callbacks only gather motion while show() draws, and hideForDrawing and showAfterDrawing nest a
 * depth counter around other drawing.
 */
#include "gui/MouseState.h"

#include "gui/ScreenRec.h"
#include "gui/WindowSystem.h"
#include "gui/icons/PenArt.h"

#include <algorithm>

namespace {

// Filled once by makeArrow; the arrow image points into it.
uint8_t arrowPixels[MouseState::kArrowSize * MouseState::kArrowSize];

GuiImage makeArrow() {
    decodePenArt(MouseState::kArrowRows, MouseState::kArrowSize, MouseState::kArrowSize,
                 arrowPixels);
    GuiImage image;
    image.pitch = image.height = MouseState::kArrowSize;
    image.visibleWidth = image.visibleHeight = MouseState::kArrowSize;
    image.pixels = arrowPixels;
    return image;
}

} // namespace

// Pen art, hotspot (0,0).
const char* const MouseState::kArrowRows[MouseState::kArrowSize] = {
    "AA..............", //
    "A7AA............", //
    ".A79AA..........", //
    ".A7899AA........", //
    "..A78999AA......", //
    "..A7889999AA....", //
    "...A78899999AA..", //
    "...A78889999A...", //
    "....A788899A....", //
    "....A788889A....", //
    ".....A789789A...", //
    ".....A79AA789A..", //
    "......AA..A789A.", //
    "......A....A789A", //
    "............A8A.", //
    ".............A..", //
};

const GuiImage& MouseState::arrow() {
    static const GuiImage image = makeArrow();
    return image;
}

MouseState::MouseState() {
    arrowSave_.pitch = arrowSave_.height = kArrowSize;
    arrowSave_.visibleWidth = arrowSave_.visibleHeight = kArrowSize;
    arrowSave_.pixels = arrowSavePixels_;
    // customSave_ gets no pitch or height here; setImage measures it by kCustomSaveBytes instead.
    customSave_.pixels = customSavePixels_;
    image = arrow();
    saveUnder = &arrowSave_;
}

bool MouseState::reset() {
    const WindowSystem& ws = windowSystem();
    // With no device registered, the reset reports a mouse.
    return !ws.device() || ws.device()->hasMouse();
}

void MouseState::setup(const ScreenRec* screen) {
    image = arrow();
    saveUnder = &arrowSave_;
    hotX = hotY = 0;
    minX = minY = 0;
    maxX = screen->width - 1;
    maxY = screen->height - 1;
    // The last raw position is clamped into the new limits, e.g. rawX 900 on a 640-wide screen
    // gives x 639.
    x = std::clamp(rawX, minX, maxX);
    y = std::clamp(rawY, minY, maxY);
    dx = dy = pendingDx = pendingDy = 0;
    moved = 0;
    visible = false;
    saveValid = 0;
    suspended = 0;
    drawingDepth_ = 0;
    hiddenForDrawing_ = false;
    installed_ = true;
}

void MouseState::remove() {
    // Hiding first puts the covered pixels back before the pointer stops being installed.
    hide();
    installed_ = false;
    left = right = 0;
}

void MouseState::callback(int newRawX, int newRawY, int mdx, int mdy, int buttons) {
    pendingDx += mdx;
    pendingDy += mdy;
    rawX = newRawX;
    rawY = newRawY;
    // While suspended only the raw position and pending motion change; the next callback that is
    // not suspended adds all of it, e.g. 3 then 2 pixels give dx += 5.
    if (suspended) return;
    // Motion adds up until the poll takes it, so that one poll sees all of it.
    dx += pendingDx;
    dy += pendingDy;
    pendingDx = pendingDy = 0;
    moved = 1;
    left = buttons & 1;
    right = (buttons >> 1) & 1;
    x = std::clamp(rawX, minX, maxX);
    y = std::clamp(rawY, minY, maxY);
    if (visible) {
        restoreUnder();
        drawSprite();
    }
}

void MouseState::restoreUnder() {
    if (!saveValid) return;
    WindowSystem& ws = windowSystem();
    BankScope scope;
    // Saved rows are packed at saveWidth bytes each, as drawSprite wrote them.
    for (int row = 0; row < saveHeight; ++row)
        ws.writeScreen(saveX, saveY + row, saveUnder->pixels + row * saveWidth, saveWidth);
    saveValid = 0;
}

// Saves the screen under the image at the pointer's place, then draws the
// image's non-zero pixels through the pen table.
void MouseState::drawSprite() {
    WindowSystem& ws = windowSystem();
    // Clips the sprite box to the display: x 5 with hotX 8 gives left0 -3 and x0 0, and the source
    // row starts 3 columns in.
    int left0 = x - hotX, top0 = y - hotY;
    int x0 = std::max(left0, 0), y0 = std::max(top0, 0);
    int x1 = std::min(left0 + image.visibleWidth, ws.display().width);
    int y1 = std::min(top0 + image.visibleHeight, ws.display().height);
    if (x1 <= x0 || y1 <= y0 || !image.pixels || !saveUnder || !saveUnder->pixels) return;
    BankScope scope;
    saveX = x0;
    saveY = y0;
    saveWidth = x1 - x0;
    saveHeight = y1 - y0;
    // setImage refuses images wider than 4096, so a clipped row fits here.
    uint8_t row[4096];
    for (int r = 0; r < saveHeight; ++r) {
        uint8_t* saved = saveUnder->pixels + r * saveWidth;
        ws.readScreen(saveX, saveY + r, saved, saveWidth);
        std::copy(saved, saved + saveWidth, row);
        const uint8_t* src = image.pixels + (saveY + r - top0) * image.pitch + (saveX - left0);
        for (int i = 0; i < saveWidth; ++i)
            if (src[i]) row[i] = ws.pens()[src[i]];
        ws.writeScreen(saveX, saveY + r, row, saveWidth);
    }
    saveValid = 1;
}

void MouseState::show() {
    if (visible || !installed_) return;
    // Callbacks during this draw only gather motion, so none restores or redraws a half-drawn
    // sprite.
    suspended = 1;
    drawSprite();
    suspended = 0;
    visible = true;
}

void MouseState::hide() {
    if (!visible) return;
    visible = false;
    restoreUnder();
}

void MouseState::setHotspot(int hx, int hy) {
    bool was = visible;
    hide();
    hotX = hx;
    hotY = hy;
    if (was) show();
}

void MouseState::setImage(const GuiImage& newImage, GuiImage* newSaveUnder) {
    if (!newImage.pixels || !newSaveUnder || !newSaveUnder->pixels) return;
    int need = newImage.visibleWidth * newImage.visibleHeight;
    int room = newSaveUnder == &customSave_ ? kCustomSaveBytes
                                            : newSaveUnder->pitch * newSaveUnder->height;
    // The save-under is filled packed, so it needs width times height bytes: a 20 x 20 image needs
    // 400 and is refused with the 256-byte arrow save-under.
    if (need > room || newImage.visibleWidth > 4096) return;
    bool was = visible;
    hide();
    image = newImage;
    saveUnder = newSaveUnder;
    if (was) show();
}

void MouseState::hideForDrawing(int rx, int ry, int rw, int rh) {
    // Every call counts, visible or not, so each needs its showAfterDrawing.
    ++drawingDepth_;
    if (!visible) return;
    int ix = x - hotX, iy = y - hotY;
    // Half-open overlap test against a box pitch wide and height tall at the image's top-left.
    bool meets = rx < ix + image.pitch && ix < rx + rw && ry < iy + image.height && iy < ry + rh;
    if (!meets) return;
    hide();
    hiddenForDrawing_ = true;
}

void MouseState::showAfterDrawing() {
    if (drawingDepth_ > 0) --drawingDepth_;
    // Only the outermost call shows the pointer, and only when hideForDrawing hid it.
    if (drawingDepth_ == 0 && hiddenForDrawing_) {
        hiddenForDrawing_ = false;
        show();
    }
}
