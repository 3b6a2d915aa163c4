#pragma once

#include "base/store/BufferObserver.h"
#include "gui/GuiImage.h"
#include "gui/Window.h"

#include <vector>

class DrawArea;
class PanelStack;
class Painter;
class Screen;

// The full-screen window behind the tool windows that shows the current frame,
// magnified and scrolled over a backdrop pattern. It is the display object of
// the draw buffer's view area: every change a tool makes reaches the screen at
// once. It turns mouse messages into picture coordinates for the painter and
// hands keys to the keyboard shortcuts.
//
// Picture pixels are written into the window's own bitmap (over the backdrop)
// and copied from there to the screen, so windows in front keep covering the
// picture and a window closing in front of it shows the picture again.
class PictureView : public Window, public BufferObserver {
public:
    static constexpr int kMinZoom = 256;
    static constexpr int kMaxZoom = 8192;
    static constexpr int kScrollStep = 64;
    // At least this many screen pixels of the picture stay visible.
    static constexpr int kKeepVisible = 32;

    PictureView(Screen* screen, PanelStack* panels);
    ~PictureView() override;

    // Window: backdrop, bands, picture, pointer events and keys.
    void redraw() override;
    void refresh() override;
    // Shows rows y0 .. y1 - 1 anew (clipped to the visible rows): rows a closing panel gave back.
    void refreshRows(int y0, int y1);
    void buttonDown(int x, int y, int button) override;
    void buttonUp(int x, int y, int button) override;
    void pointerMoved(int x, int y) override;
    void activated() override;
    void deactivated() override;
    // While a requester blocks the view, the release of a held button goes
    // elsewhere: the view lets go of the button and the tool of its gesture.
    void block() override;
    void key(int qualifier, int prefix, int scanCode) override;

    // Display of the view area, then the buffer's notifications.
    bool providePixels(int width, int height, uint8_t*& pixels, int& pitch) override;
    void pixelChanged(int x, int y, int colour) override;
    void areaChanged(const uint8_t* pixels, int pitch, int x, int y, int width,
                      int height) override;
    void beginUpdate() override;
    void endUpdate() override;
    void bufferActivated() override;
    void paletteChanged(const Palette& palette, int first, int count) override;

    // Offsets are the screen position of picture pixel (0, 0). With redraw the
    // view is refreshed and the tool hears of the pointer's new picture position.
    void setOffsetX(int v, bool redraw);
    void setOffsetY(int v, bool redraw);
    int offsetX() const { return offsetX_; }
    int offsetY() const { return offsetY_; }
    void scrollRight() { setOffsetX(offsetX_ + kScrollStep, true); }
    void scrollLeft() { setOffsetX(offsetX_ - kScrollStep, true); }
    void scrollDown() { setOffsetY(offsetY_ + kScrollStep, true); }
    void scrollUp() { setOffsetY(offsetY_ - kScrollStep, true); }
    void setZoom(int z);
    // One step in or out, keeping the picture point at the centre of the visible area in place.
    void zoomIn();
    void zoomOut();
    int zoomFactor() const { return zoom_; }

    // Window position to picture coordinate (truncating toward zero).
    int pictureX(int x) const;
    int pictureY(int y) const;
    // Rows of the screen the picture may use (above the panel area).
    int visibleHeight() const;
    int beginCount() const { return beginCount_; }

    // Shows picture (of the view area's size) in place of the current frame, for playback;
    // null shows the current frame again. The picture must live while it is shown.
    void showPicture(const DrawArea* picture);
    const DrawArea* shownPicture() const { return shown_; }

    // Onion skin: where the current frame shows the background colour, every other pixel (a
    // checker) shows the previous frame's pixel when that is not the background colour. It is
    // only drawn here: the picture never holds it.
    void setOnionSkin(bool on);
    bool onionSkin() const { return onionSkin_; }

    // The view's crosshair pointer (32 x 32, hotspot 15, 15).
    static const GuiImage& crosshair();

private:
    void fillPattern(int x0, int y0, int x1, int y1);
    void fillMagnified(int x, int y, int colour);
    // Paints the rectangle (x, y, w, h) of the view area's pixels, clipped, and shows it.
    // Only rows rowTop .. rowBottom - 1 of the window are written.
    void paintArea(const uint8_t* pixels, int pitch, int x, int y, int width, int height,
                   int rowTop = 0, int rowBottom = 1 << 30);
    void copyBand(int x0, int y0, int x1, int y1);
    void toolFinished(int finished);
    // Notes which of the painter's colours a pointer event changed (the pick tool), and
    // shows them in the toolbox and the palette window.
    void noteColours(int oldFg, int oldBg);
    void updateColourDisplays();
    // Forgets a held button whose release the view will not see, ending the tool's gesture.
    void releaseButton();
    // Sets the zoom, keeping the picture point at the centre of the visible area in place.
    void zoomAboutCentre(int z);
    int magnification() const { return zoom_ >> 8; }
    // The picture under the onion skin (the frame before the current one) and the
    // background colour; null when the onion skin is off or there is no such frame.
    const DrawArea* onionUnder(int& background) const;
    // Row y of the current frame (pixels, x0 .. x1 - 1) with the onion skin over it, in onionRow_.
    const uint8_t* onionRowOf(const uint8_t* row, const DrawArea& under, int background, int y,
                              int x0, int x1);
    int viewAreaWidth() const;
    int viewAreaHeight() const;

    PanelStack* panels_;
    // The magnification in 8.8 fixed point (256 = 1x), kept between kMinZoom
    // and kMaxZoom; only whole steps are used for drawing.
    int zoom_ = kMinZoom;
    int offsetX_ = 0, offsetY_ = 0;
    int beginCount_ = 0;
    bool fgChanged_ = false, bgChanged_ = false;
    int buttonHeld_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    int pressX_ = 0, pressY_ = 0;
    const DrawArea* shown_ = nullptr; // a playback's frame, shown instead of the view area
    bool onionSkin_ = false;
    std::vector<uint8_t> onionRow_;
};
