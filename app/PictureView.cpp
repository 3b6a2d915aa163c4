/*
 * Shows the painter's view area, or a picture chosen with showPicture, magnified and scrolled
 * inside a full-screen window. A patterned backdrop fills whatever the picture does not cover.
 * Pointer events are turned into picture coordinates and passed to the painter. Afterwards the
 * view checks for foreground and background changes and for a finished one-shot tool, and updates
 * the toolbox, palette window and draw mode window to match. The painter reports changed pixels,
 * areas and palettes back through the display methods. Onion skin shows the previous frame through
 * background pixels in a checkerboard.
 */
#include "app/PictureView.h"

#include "app/Application.h"
#include "app/DrawModeWindow.h"
#include "app/KeyboardShortcuts.h"
#include "app/PaletteWindow.h"
#include "app/Toolbox.h"
#include "base/Assert.h"
#include "base/DisplayedDrawArea.h"
#include "base/Preferences.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/Painter.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "base/store/DrawBuffer.h"
#include "gui/GuiMessage.h"
#include "gui/Screen.h"
#include "gui/WindowSystem.h"
#include "gui/panel/PanelStack.h"

#include <algorithm>
#include <cstring>

namespace {

// A 32-pixel square cursor image whose hotspot is pixel 15 in both directions.
constexpr int kCrossSize = 32;
constexpr int kCrossCentre = 15;
// The pens of each arm, read from the centre outwards (after the 3-pixel gap).
constexpr uint8_t kArmPens[14] = {10, 10, 8, 10, 8, 10, 8, 10, 10, 10, 10, 8, 8, 8};

// Lives for the whole run, because the crosshair image points into it.
uint8_t crossPixels[kCrossSize * kCrossSize];

GuiImage makeCrosshair() {
    std::memset(crossPixels, 0, sizeof crossPixels);
    for (int i = 0; i < 14; ++i) {
        // Arm pixel i lies 2+i from the centre. i 0 gives row or column 13 and 17, leaving 14, 15
        // and 16 blank, and i 13 reaches 0 and 30.
        int near = kCrossCentre - 2 - i, far = kCrossCentre + 2 + i;
        crossPixels[near * kCrossSize + kCrossCentre] = kArmPens[i]; // up
        crossPixels[far * kCrossSize + kCrossCentre] = kArmPens[i];  // down
        crossPixels[kCrossCentre * kCrossSize + near] = kArmPens[i]; // left
        crossPixels[kCrossCentre * kCrossSize + far] = kArmPens[i];  // right
    }
    GuiImage image;
    image.pitch = image.height = image.visibleWidth = image.visibleHeight = kCrossSize;
    image.pixels = crossPixels;
    return image;
}

} // namespace

const GuiImage& PictureView::crosshair() {
    static const GuiImage image = makeCrosshair();
    return image;
}

PictureView::PictureView(Screen* screen, PanelStack* panels)
    : Window(screen, screen->width(), screen->height(), nullptr, true, 0, 0, -1), panels_(panels) {
    rec_.mask |= kMaskButtons | (1 << 6) | kMaskPointerMove;
    setPointerImage(&crosshair(), kCrossCentre, kCrossCentre);
    redraw();
}

PictureView::~PictureView() = default;

int PictureView::viewAreaWidth() const {
    // A picture set with showPicture takes the place of the painter's view area. With neither, the
    // width is 0.
    if (shown_) return shown_->Width();
    DisplayedDrawArea* area = painter ? painter->drawBuffer().viewArea() : nullptr;
    return area ? area->Width() : 0;
}

int PictureView::viewAreaHeight() const {
    if (shown_) return shown_->Height();
    DisplayedDrawArea* area = painter ? painter->drawBuffer().viewArea() : nullptr;
    return area ? area->Height() : 0;
}

void PictureView::showPicture(const DrawArea* picture) {
    // Showing the same picture again does no redraw; nullptr goes back to the painter's view area.
    if (picture == shown_) return;
    shown_ = picture;
    beginUpdate();
    refresh();
    endUpdate();
}

void PictureView::setOnionSkin(bool on) {
    if (on == onionSkin_) return;
    onionSkin_ = on;
    beginUpdate();
    refresh();
    endUpdate();
}

const DrawArea* PictureView::onionUnder(int& background) const {
    // Onion skin needs the painter's own view area (not a shown picture) and a frame before the
    // current one.
    if (!onionSkin_ || shown_ || !painter) return nullptr;
    const Buffer* buffer = painter->bufferSet().currentBuffer();
    const int i = buffer ? buffer->currentFrameIndex() : 0;
    if (i < 1) return nullptr;
    const DrawArea* under = buffer->framePicture(i - 1);
    const DisplayedDrawArea* area = painter->drawBuffer().viewArea();
    // A previous frame of another size is not blended, since the lookups index it with the view
    // area's coordinates.
    if (!under || !area || under->Width() != area->Width() || under->Height() != area->Height())
        return nullptr;
    background = painter->bg();
    return under;
}

const uint8_t* PictureView::onionRowOf(const uint8_t* row, const DrawArea& under, int background,
                                       int y, int x0, int x1) {
    // The buffer only grows and is indexed by picture column, so only columns x0..x1 are valid in
    // the returned row.
    if (onionRow_.size() < size_t(under.Width())) onionRow_.resize(size_t(under.Width()));
    const uint8_t* below = under.pixels() + static_cast<ptrdiff_t>(y) * under.stride();
    uint8_t* out = onionRow_.data();
    for (int x = x0; x < x1; ++x) {
        const uint8_t c = row[x];
        // Checkerboard rule: where x+y is odd, the frame has the background colour and the frame
        // below does not, the lower pixel shows. At x 3, y 0 it can show; at x 2, y 0 it never
        // does.
        out[x] = c == background && ((x + y) & 1) && below[x] != background ? below[x] : c;
    }
    return out;
}

int PictureView::visibleHeight() const {
    // Rows under the panels are not painted, and the result stays within 0..height.
    int v = rec_.height - (panels_ ? panels_->panelAreaHeight() : 0);
    return std::clamp(v, 0, rec_.height);
}

int PictureView::pictureX(int x) const {
    // zoom_ is in 256ths. At zoom 512 and offset 10, window x 30 gives (30-10)*256/512, which is
    // picture x 10.
    return ((x - offsetX_) * 256) / zoom_;
}

int PictureView::pictureY(int y) const {
    return ((y - offsetY_) * 256) / zoom_;
}

// ---- Window

void PictureView::redraw() {
    if (!open_ || !rec_.bitmap) return;
    fillPattern(0, 0, rec_.width, rec_.height);
    refresh();
}

// The backdrop: pixel (i, j) is GUI pen 1 where the preferences' pattern cell
// (j mod 8, i mod 8) is set, else pen 2.
void PictureView::fillPattern(int x0, int y0, int x1, int y1) {
    const WindowSystem& ws = windowSystem();
    const uint8_t on = ws.pens()[1], off = ws.pens()[2];
    static const PreferencesRecord defaults;
    const PreferencesRecord& prefs = preferences ? preferences->current() : defaults;
    for (int j = y0; j < y1; ++j) {
        uint8_t* row = rec_.bitmap + static_cast<size_t>(j) * rec_.width;
        for (int i = x0; i < x1; ++i) row[i] = prefs.pattern[j % 8][i % 8] ? on : off;
    }
}

// The bitmap holds the picture where it was last shown: the band gets the backdrop back first.
void PictureView::copyBand(int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    fillPattern(x0, y0, x1, y1);
    windowRefreshRect(&rec_, x0, y0, x1 - x0, y1 - y0);
}

void PictureView::refresh() {
    refreshRows(0, visibleHeight());
}

void PictureView::refreshRows(int y0, int y1) {
    if (!open_ || !rec_.bitmap) return;
    const int w = rec_.width, m = magnification();
    // Rows are limited to the visible ones; an empty range draws nothing.
    const int top = std::max(y0, 0), v = std::min(y1, visibleHeight());
    if (top >= v) return;
    // right and bottom are the window positions just past the magnified picture.
    const int right = offsetX_ + viewAreaWidth() * m, bottom = offsetY_ + viewAreaHeight() * m;
    const int colLeft = std::clamp(offsetX_, 0, w), colRight = std::clamp(right, 0, w);
    // The backdrop round the picture: left, right, top and bottom bands.
    copyBand(0, top, std::min(offsetX_, w), v);
    // Example on an 800-wide window, with offset 100 and a 320-wide picture at m 2: the left band
    // is 0..100 and the right band 740..800. A band with no width, as with a negative offset, is
    // skipped by copyBand.
    copyBand(std::clamp(right, 0, w), top, w, v);
    // The top and bottom bands span only the picture's columns, so the corners are not filled
    // twice.
    copyBand(colLeft, top, colRight, std::clamp(offsetY_, top, v));
    copyBand(colLeft, std::clamp(bottom, top, v), colRight, v);
    if (shown_) {
        paintArea(shown_->pixels(), shown_->stride(), 0, 0, shown_->Width(), shown_->Height(), top,
                  v);
        return;
    }
    DisplayedDrawArea* area = painter ? painter->drawBuffer().viewArea() : nullptr;
    if (area && area->Width() > 0 && area->Height() > 0)
        paintArea(area->pixels(), area->stride(), 0, 0, area->Width(), area->Height(), top, v);
}

void PictureView::noteColours(int oldFg, int oldBg) {
    // The flags stay set until updateColourDisplays clears them. So colour changes made during a
    // drag are shown at the next button release or free move.
    if (painter->fg() != oldFg) fgChanged_ = true;
    if (painter->bg() != oldBg) bgChanged_ = true;
}

// The colour displays of the toolbox and the palette window follow the
// painter's colours.
void PictureView::updateColourDisplays() {
    if (fgChanged_) {
        if (toolbox) toolbox->selectColours(painter->fg(), -1);
        if (paletteWindow) paletteWindow->selectColours(painter->fg(), -1);
        fgChanged_ = false;
    }
    if (bgChanged_) {
        if (toolbox) toolbox->showBackground(painter->bg());
        if (paletteWindow) paletteWindow->setBackground(painter->bg());
        bgChanged_ = false;
    }
}

// After a one-shot tool the painter went back to freehand drawing.
void PictureView::toolFinished(int finished) {
    // finished is the painter's return from its button or move call; zero means the tool is still
    // going.
    if (!finished) return;
    painter->setDrawMode(DrawMode::kMatte);
    painter->replaceOff();
    updateDrawModeWindow();
    if (toolbox) toolbox->showTool(toolbox->freehandButton(), 0);
}

void PictureView::buttonDown(int x, int y, int button) {
    if (!painter) return;
    int fg = painter->fg(), bg = painter->bg();
    pointerX_ = x;
    pointerY_ = y;
    int finished = 0;
    if (button == 1) {
        buttonHeld_ = 1;
        // Window coordinates become picture coordinates before reaching the painter. Buttons other
        // than 1 and 2 only record the position.
        finished = painter->leftDown(pictureX(x), pictureY(y));
    } else if (button == 2) {
        buttonHeld_ = 2;
        finished = painter->rightDown(pictureX(x), pictureY(y));
    }
    // The press position lets pointerMoved skip a move that lands on the press spot, so the press
    // is not sent twice.
    pressX_ = x;
    pressY_ = y;
    noteColours(fg, bg);
    toolFinished(finished);
}

void PictureView::buttonUp(int x, int y, int) {
    if (!painter) return;
    int fg = painter->fg(), bg = painter->bg();
    pointerX_ = x;
    pointerY_ = y;
    buttonHeld_ = 0;
    // On release, the painter gets the same upOrMove call as a move with no button held.
    int finished = painter->upOrMove(pictureX(x), pictureY(y));
    noteColours(fg, bg);
    updateColourDisplays();
    toolFinished(finished);
}

void PictureView::pointerMoved(int x, int y) {
    if (!painter) return;
    int fg = painter->fg(), bg = painter->bg();
    pointerX_ = x;
    pointerY_ = y;
    int px = pictureX(x), py = pictureY(y);
    if (toolbox) toolbox->setCoordinates(px, py);
    int finished = 0;
    bool atPress = x == pressX_ && y == pressY_;
    if (buttonHeld_ == 1) {
        if (!atPress) finished = painter->leftDown(px, py);
    } else if (buttonHeld_ == 2) {
        if (!atPress) finished = painter->rightDown(px, py);
    } else {
        // With no button held, the move goes to upOrMove and the colour displays are brought up to
        // date.
        finished = painter->upOrMove(px, py);
        noteColours(fg, bg);
        updateColourDisplays();
        toolFinished(finished);
        return;
    }
    noteColours(fg, bg);
    toolFinished(finished);
}

void PictureView::activated() {}

void PictureView::deactivated() {
    if (toolbox) toolbox->clearCoordinates();
    // Losing focus ends any drag: the held button is forgotten and the painter's operation is
    // cancelled.
    releaseButton();
}

void PictureView::block() {
    Window::block();
    releaseButton();
}

void PictureView::releaseButton() {
    buttonHeld_ = 0;
    if (painter) painter->cancel();
}

void PictureView::key(int qualifier, int prefix, int scanCode) {
    keyboardShortcut(static_cast<uint8_t>(qualifier), static_cast<uint8_t>(prefix),
                     static_cast<uint8_t>(scanCode));
}

// ---- Display

// The view area keeps its own pixels: the memory is then freed with the area.
bool PictureView::providePixels(int, int, uint8_t*&, int&) {
    return false;
}

void PictureView::fillMagnified(int x, int y, int colour) {
    const int m = magnification();
    int x0 = x * m + offsetX_, y0 = y * m + offsetY_;
    // One picture pixel covers an m by m block, clipped to the window width and the visible rows.
    int x1 = std::min(x0 + m, rec_.width), y1 = std::min(y0 + m, visibleHeight());
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    if (x0 >= x1 || y0 >= y1) return;
    for (int j = y0; j < y1; ++j)
        std::memset(rec_.bitmap + static_cast<size_t>(j) * rec_.width + x0, colour, x1 - x0);
    windowRefreshRect(&rec_, x0, y0, x1 - x0, y1 - y0);
}

void PictureView::pixelChanged(int x, int y, int colour) {
    // Ignored while another picture is shown, since the change is to the painter's area.
    if (!open_ || !rec_.bitmap || shown_) return;
    int background = 0;
    if (const DrawArea* under = onionUnder(background)) {
        const uint8_t below = under->pixels()[static_cast<ptrdiff_t>(y) * under->stride() + x];
        // Same checkerboard rule as onionRowOf, so single-pixel updates match full repaints.
        if (colour == background && ((x + y) & 1) && below != background) colour = below;
    }
    fillMagnified(x, y, colour);
}

void PictureView::paintArea(const uint8_t* pixels, int pitch, int x, int y, int width, int height,
                            int rowTop, int rowBottom) {
    const int m = magnification();
    // The target rectangle, clipped to the window's width and the visible rows.
    int tx0 = offsetX_ + x * m, ty0 = offsetY_ + y * m;
    int tx1 = std::min(tx0 + width * m, rec_.width);
    int ty1 = std::min({ty0 + height * m, visibleHeight(), rowBottom});
    tx0 = std::max(tx0, 0);
    ty0 = std::max({ty0, 0, rowTop});
    if (tx0 >= tx1 || ty0 >= ty1) return;

    const int cols = tx1 - tx0;
    // firstU is the first target column, counted in magnified pixels from the picture's left edge.
    const int firstU = tx0 - offsetX_;
    int background = 0;
    const DrawArea* under = onionUnder(background);
    int lastSrcY = -1;
    uint8_t* lastRow = nullptr;
    for (int ty = ty0; ty < ty1; ++ty) {
        uint8_t* row = rec_.bitmap + static_cast<size_t>(ty) * rec_.width + tx0;
        const int srcY = (ty - offsetY_) / m;
        const uint8_t* src = pixels + static_cast<ptrdiff_t>(srcY) * pitch;
        // The onion row is built once per source row and covers only the source columns this span
        // reads. Like the source row, it is indexed by picture column.
        if (under && srcY != lastSrcY)
            src = onionRowOf(src, *under, background, srcY, firstU / m, (firstU + cols - 1) / m + 1);
        // Target rows from the same source row are copied from the row above rather than rebuilt;
        // at m 4, one source row fills up to four target rows.
        if (srcY == lastSrcY) {
            std::memcpy(row, lastRow, cols); // the next row of the same magnified pixels
        } else if (m == 1) {
            std::memcpy(row, src + firstU, cols);
        } else {
            int u = firstU, i = 0;
            // left is how many target columns the first source pixel still covers. At m 3 and u 4,
            // sx is 1 and left is 2; after that, each source pixel fills 3.
            int sx = u / m, left = m - u % m;
            while (i < cols) {
                int n = std::min(left, cols - i);
                std::memset(row + i, src[sx], n);
                i += n;
                ++sx;
                left = m;
            }
        }
        lastSrcY = srcY;
        lastRow = row;
    }
    windowRefreshRect(&rec_, tx0, ty0, cols, ty1 - ty0);
}

void PictureView::areaChanged(const uint8_t* pixels, int pitch, int x, int y, int width,
                               int height) {
    if (!open_ || !rec_.bitmap || !pixels) return;
    paintArea(pixels, pitch, x, y, width, height);
}

void PictureView::beginUpdate() {
    // Only the outermost beginUpdate hides the mouse; nested calls just count.
    if (beginCount_++ == 0) windowSystem().mouse().hideForDrawing(0, 0, rec_.width, rec_.height);
}

void PictureView::endUpdate() {
    --beginCount_;
    TY_ASSERT_TEXT(beginCount_ >= 0, "_begindraw>=0", "drawing");
    // The mouse comes back only when the outermost update ends.
    if (beginCount_ == 0) windowSystem().mouse().showAfterDrawing();
}

void PictureView::bufferActivated() {}

void PictureView::paletteChanged(const Palette& palette, int first, int count) {
    if (application) application->setPaletteEntries(palette, first, count);
}

// ---- Zoom and scroll

void PictureView::setOffsetX(int v, bool redrawNow) {
    // The lower bound keeps the picture's right edge at least kKeepVisible pixels into the window.
    // The upper bound keeps its left edge kKeepVisible pixels from the window's right. If they
    // cross, the lower bound wins.
    int lowest = kKeepVisible - (viewAreaWidth() * zoom_ >> 8);
    offsetX_ = std::max(std::min(v, rec_.width - kKeepVisible), lowest);
    if (redrawNow) {
        refresh();
        // Repeats the last pointer position, so the painter and toolbox see the picture point now
        // under an unmoved pointer.
        pointerMoved(pointerX_, pointerY_);
    }
}

void PictureView::setOffsetY(int v, bool redrawNow) {
    int lowest = kKeepVisible - (viewAreaHeight() * zoom_ >> 8);
    offsetY_ = std::max(std::min(v, rec_.height - kKeepVisible), lowest);
    if (redrawNow) {
        refresh();
        pointerMoved(pointerX_, pointerY_);
    }
}

void PictureView::setZoom(int z) {
    // The offsets are clamped again because the picture's size on screen changed.
    zoom_ = std::clamp(z, kMinZoom, kMaxZoom);
    setOffsetX(offsetX_, false);
    setOffsetY(offsetY_, false);
    // The picture may have shrunk on the screen: the backdrop shows again round it.
    refresh();
    pointerMoved(pointerX_, pointerY_);
}

// The new offsets are clamped against the new zoom: clamped with the old one,
// a picture smaller than the view would slide away from the centre.
void PictureView::zoomAboutCentre(int z) {
    const int c = rec_.width / 2, h = visibleHeight() / 2, old = zoom_;
    // Keeps the picture point under the window centre fixed. With c 400, offset 100 and zoom 256
    // going to 512, x is 400-512*300/256, which is -200, and window x 400 still maps to picture x
    // 300.
    const int x = c - z * (c - offsetX_) / old, y = h - z * (h - offsetY_) / old;
    zoom_ = z;
    setOffsetX(x, false);
    setOffsetY(y, false);
    // setZoom clamps the zoom, clamps the offsets again and repaints.
    setZoom(z);
}

void PictureView::zoomIn() {
    if (zoom_ >= kMaxZoom) return;
    // The zoom moves in steps of 256.
    zoomAboutCentre(zoom_ + 256);
}

void PictureView::zoomOut() {
    if (zoom_ <= kMinZoom) return;
    zoomAboutCentre(zoom_ - 256);
}
