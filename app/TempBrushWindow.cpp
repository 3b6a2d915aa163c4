/*
 * Builds the temporary brush storage panel and connects its buttons to the program-wide painter.
 * Each of the six slot buttons shows a shrunken copy of the painter's stored brush. That copy is
 * rebuilt from the painter on every redraw and after each exchange, and a click on a slot swaps
 * the current brush with it. The corner and centre buttons set the brush handle, and they pass the
 * handle place as the callback's user pointer. The window owns every gadget in one vector, and the
 * other static callbacks get the window back through their user pointer.
 */
#include "app/TempBrushWindow.h"

#include "base/DrawArea.h"
#include "base/draw/BrushMaker.h"
#include "base/painter/Painter.h"
#include "gui/WindowSystem.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/Button.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"

TempBrushWindow* tempBrushWindow = nullptr;

// A slot's button: its picture is the stored brush in the picture's own
// colours (not pens), or nothing for an empty slot.
class TempBrushWindow::SlotButton : public Button {
public:
    SlotButton(GuiObject* parent, int x, int y) : Button(parent, x, y, 50, 50) {}

    void showBrush(const DrawArea* image, const DrawArea* mask) {
        // A missing or zero-sized brush clears both images, so an empty slot shows a bare button.
        if (!image || image->Width() <= 0 || image->Height() <= 0) {
            gadget_.image = nullptr;
            gadget_.selectedImage = nullptr;
            redrawGadget();
            return;
        }
        std::vector<uint8_t> preview(kPreviewSize * kPreviewSize);
        // Pixels the mask leaves out take pen 0 of the window system; the preview holds the
        // picture's raw colour indices.
        squeeze(*image, mask, windowSystem().pens()[0], kPreviewSize, preview.data());
        setImage(preview.data(), kPreviewSize, kPreviewSize);
        // The normal and selected images both use plain copy, so a pressed slot shows the same
        // preview.
        image_.mode = kCopyPlain;
        selectedImage_.mode = kCopyPlain;
        redrawGadget();
    }
};

namespace {

struct HandleButton {
    int x, y;
    TempBrushWindow::HandlePlace place;
};
// The four corner buttons sit in two columns and two rows, 17 pixels apart.
constexpr HandleButton kHandleButtons[] = {
    {459, 5, TempBrushWindow::HandlePlace::kTopLeft},
    {476, 5, TempBrushWindow::HandlePlace::kTopRight},
    {459, 22, TempBrushWindow::HandlePlace::kBottomLeft},
    {476, 22, TempBrushWindow::HandlePlace::kBottomRight},
};

// A 9 x 9 square with the handle's corner marked: pen 1 frame, pen 2 inside,
// the marked corner a filled 3 x 3 block.
std::vector<uint8_t> cornerPicture(TempBrushWindow::HandlePlace place) {
    constexpr int n = 9;
    std::vector<uint8_t> pixels(n * n, 2);
    for (int i = 0; i < n; ++i) {
        // The first and last rows, then the first and last columns, make the pen 1 frame.
        pixels[i] = pixels[(n - 1) * n + i] = 1;
        pixels[i * n] = pixels[i * n + n - 1] = 1;
    }
    const bool right = place == TempBrushWindow::HandlePlace::kTopRight ||
                       place == TempBrushWindow::HandlePlace::kBottomRight;
    const bool bottom = place == TempBrushWindow::HandlePlace::kBottomLeft ||
                        place == TempBrushWindow::HandlePlace::kBottomRight;
    // For the bottom-right place, x0 = y0 = 6, so pixels 6..8 in both directions are filled,
    // covering that corner of the frame.
    const int x0 = right ? n - 3 : 0, y0 = bottom ? n - 3 : 0;
    for (int y = y0; y < y0 + 3; ++y)
        for (int x = x0; x < x0 + 3; ++x) pixels[y * n + x] = 1;
    return pixels;
}

} // namespace

TempBrushWindow::TempBrushWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    close_ = addButton(5, 5, 30, 30);
    const Icon& closePicture = icon(IconId::kClose);
    close_->setImage(closePicture.pixels, closePicture.width, closePicture.height);
    close_->setAction(closeClicked, this);

    const Icon& blank = icon(IconId::kBlank);
    // Two disabled blank buttons sit between the close button and the slots.
    for (int x : {50, 82}) {
        Button* b = addButton(x, 5, 30, 30);
        b->setImage(blank.pixels, blank.width, blank.height);
        b->disable();
    }

    for (int i = 0; i < kSlots; ++i) {
        // Slots are 50 wide at 53-pixel steps from x 120: slot 5 spans x 385 to 435, left of the
        // handle buttons at 447.
        auto slot = std::make_unique<SlotButton>(this, slotX(i), 5);
        slot->setAction(slotClicked, this);
        // slots_ keeps typed pointers for showBrush and the click lookup; gadgets_ owns the
        // objects.
        slots_.push_back(slot.get());
        gadgets_.push_back(std::move(slot));
    }

    for (const HandleButton& h : kHandleButtons) {
        Button* b = addButton(h.x, h.y, 15, 15);
        std::vector<uint8_t> picture = cornerPicture(h.place);
        b->setImage(picture.data(), 9, 9);
        // The user pointer carries the place, not the window; this works because setHandle is
        // static and needs no window.
        b->setAction(handleClicked, reinterpret_cast<void*>(static_cast<intptr_t>(h.place)));
    }
    Button* centre = addButton(447, 39, 60, 15);
    centre->setLabel("Center");
    centre->setAction(handleClicked,
                      reinterpret_cast<void*>(static_cast<intptr_t>(HandlePlace::kCentre)));
    Button* adjust = addButton(447, 56, 60, 15);
    adjust->setLabel("Adjust");
    adjust->disable();
    addButton(509, 5, 60, 15)->setLabel("Palette");
    const char* disabled[] = {"Remap", "BG->FG", "BG<->FG", "BG->TC"};
    for (int i = 0; i < 4; ++i) {
        Button* b = addButton(571, 5 + 17 * i, 60, 15);
        b->setLabel(disabled[i]);
        b->disable();
    }
    addRedrawHook(drawTitle, this);
}

TempBrushWindow::~TempBrushWindow() {
    // The global is cleared only when it still points at this window.
    if (tempBrushWindow == this) tempBrushWindow = nullptr;
    removeRedrawHook(drawTitle, this);
    while (!gadgets_.empty()) gadgets_.pop_back();
}

Button* TempBrushWindow::addButton(int x, int y, int width, int height) {
    auto button = std::make_unique<Button>(this, x, y, width, height);
    Button* raw = button.get();
    gadgets_.push_back(std::move(button));
    return raw;
}

Button* TempBrushWindow::slotButton(int slot) const {
    // An index out of range gives null.
    return slot >= 0 && slot < kSlots ? slots_[slot] : nullptr;
}

void TempBrushWindow::squeeze(const DrawArea& image, const DrawArea* mask, int background, int size,
                              uint8_t* out) {
    const int w = image.Width(), h = image.Height();
    for (int v = 0; v < size; ++v) {
        for (int u = 0; u < size; ++u) {
            // This is nearest-pixel sampling by integer division: a 92-wide brush in 46 takes
            // every second column (u 1 gives x 2), and a 10-wide brush repeats each column about
            // 4.6 times. Because u < size, x stays below w.
            const int x = w * u / size, y = h * v / size;
            // A mask pixel above 0 belongs to the brush; with no mask the whole rectangle is used.
            const bool laid = !mask || mask->getPixel(x, y) > 0;
            out[v * size + u] = static_cast<uint8_t>(laid ? image.getPixel(x, y) : background);
        }
    }
}

void TempBrushWindow::redraw() {
    // The pictures are the buttons' images: make them current before the buttons are drawn.
    for (int i = 0; i < kSlots; ++i) redrawSlot(i);
    ToolWindow::redraw();
}

void TempBrushWindow::redrawSlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    // Without a painter every slot shows as empty.
    if (painter)
        slots_[slot]->showBrush(painter->storedBrush(slot), painter->storedBrushMask(slot));
    else
        slots_[slot]->showBrush(nullptr, nullptr);
}

void TempBrushWindow::exchange(int slot) {
    // Without a painter, or with an index out of range, nothing happens.
    if (!painter || slot < 0 || slot >= kSlots) return;
    painter->exchangeBrush(slot);
    redrawSlot(slot);
}

// Through the brush maker's rule, like the Brush menu's handle items.
void TempBrushWindow::setHandle(HandlePlace place) {
    if (!painter) return;
    // kCentre leaves this default in place.
    HandlePosition position = HandlePosition::kCenter;
    switch (place) {
    case HandlePlace::kTopLeft:
        position = HandlePosition::kTopLeft;
        break;
    case HandlePlace::kTopRight:
        position = HandlePosition::kTopRight;
        break;
    case HandlePlace::kBottomLeft:
        position = HandlePosition::kBottomLeft;
        break;
    case HandlePlace::kBottomRight:
        position = HandlePosition::kBottomRight;
        break;
    case HandlePlace::kCentre:
        break;
    }
    painter->setHandlePosition(position);
}

void TempBrushWindow::slotClicked(GuiObject* object, void* self) {
    auto* window = static_cast<TempBrushWindow*>(self);
    // The clicked slot is found by comparing the sender with the stored slot pointers.
    for (int i = 0; i < kSlots; ++i)
        if (window->slots_[i] == object) window->exchange(i);
}

void TempBrushWindow::handleClicked(GuiObject*, void* place) {
    // This turns back the integer that the constructor stored in the user pointer.
    setHandle(static_cast<HandlePlace>(reinterpret_cast<intptr_t>(place)));
}

void TempBrushWindow::closeClicked(GuiObject*, void* self) {
    auto* window = static_cast<TempBrushWindow*>(self);
    // The window closes through its panel stack when it has one, and on its own otherwise.
    if (window->panels_)
        window->panels_->closePanel(window);
    else
        window->close();
}

void TempBrushWindow::drawTitle(Window* window, void*) {
    // The title is drawn at y 60, below the slot buttons, which end at y 55.
    if (window->isOpen())
        windowText(window->windowRec(), 120, 60, 300, 0, 1, kTextLeft, "Temporary Brush Storage");
}
