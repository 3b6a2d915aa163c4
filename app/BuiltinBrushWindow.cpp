/*
 * Builds one row of buttons, each showing and making a built-in round or square brush, followed by
 * disabled blank buttons. gadgets_ owns every button and row_ lists them, while brushes_ pairs
 * each working button with the Choice that choose() turns into the painter's current brush. A
 * click finds its Choice by comparing the clicked object with the buttons in brushes_.
 */
#include "app/BuiltinBrushWindow.h"

#include "app/DrawModeWindow.h"
#include "base/DrawArea.h"
#include "base/draw/Brush.h"
#include "base/draw/BrushMaker.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/Painter.h"
#include "gui/gadget/Button.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"

BuiltinBrushWindow* builtinBrushWindow = nullptr;

namespace {

constexpr int kPicture = kIconSize;

// The brush at its real size in pen 1, centred in a 26 x 26 picture of pen 0,
// drawn from the mask of the brush the button makes.
std::vector<uint8_t> brushPicture(BuiltinBrushWindow::Choice choice) {
    std::vector<uint8_t> pixels(kPicture * kPicture, 0);
    std::unique_ptr<Brush> brush(choice.round ? BrushMaker::roundBrush(choice.size)
                                              : BrushMaker::squareBrush(choice.size, choice.size));
    const DrawArea* mask = brush->mask();
    const int w = brush->width(), h = brush->height();
    // Centres the brush: a brush 5 pixels wide in the 26 pixel picture starts at x = (26 - 5) / 2
    // = 10.
    const int x0 = (kPicture - w) / 2, y0 = (kPicture - h) / 2;
    for (int y = 0; y < h && y0 + y < kPicture; ++y)
        for (int x = 0; x < w && x0 + x < kPicture; ++x)
            if (mask->getPixel(x, y)) pixels[(y0 + y) * kPicture + x0 + x] = 1;
    return pixels;
}

} // namespace

BuiltinBrushWindow::BuiltinBrushWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    auto close = std::make_unique<Button>(this, 5, 5, 30, 30);
    const Icon& picture = icon(IconId::kBrushes);
    close->setImage(picture.pixels, picture.width, picture.height);
    close->setAction(closeClicked, this);
    close_ = close.get();
    gadgets_.push_back(std::move(close));

    // Screens at least 800 wide get radii 1 to 8 and odd sides 1 to 19; narrower ones get radii 1
    // to 6 and sides 1 to 13.
    const bool wide = width() >= 800;
    const int radii = wide ? 8 : 6, sides = wide ? 10 : 7;
    // One slot counter is shared by the brush buttons and the first blank buttons, so their x = 50
    // + 32 * k positions continue without gaps.
    int k = 0;
    auto brushButton = [&](Choice choice) {
        Button* b = addButton(50 + 32 * k++);
        std::vector<uint8_t> pixels = brushPicture(choice);
        b->setImage(pixels.data(), kPicture, kPicture);
        b->setAction(brushClicked, this);
        brushes_.push_back({b, choice});
    };
    for (int r = 1; r <= radii; ++r) brushButton({true, r});
    for (int i = 0; i < sides; ++i) brushButton({false, 2 * i + 1});

    const Icon& blank = icon(IconId::kBlank);
    auto disabledButton = [&](int x) {
        Button* b = addButton(x);
        b->setImage(blank.pixels, blank.width, blank.height);
        b->disable();
    };
    for (int i = 0; i < 3; ++i) disabledButton(50 + 32 * k++);
    // The last two blank buttons sit 8 pixels further right: on a narrow screen 13 brushes and 3
    // blanks fill slots 0 to 15, so last = 50 + 32 * 16 + 8 = 570.
    const int last = 50 + 32 * k + 8;
    disabledButton(last);
    disabledButton(last + 32);
}

BuiltinBrushWindow::~BuiltinBrushWindow() {
    // Clears the global only when it points at this window, then pops gadgets from the back so
    // they are destroyed in reverse creation order.
    if (builtinBrushWindow == this) builtinBrushWindow = nullptr;
    while (!gadgets_.empty()) gadgets_.pop_back();
}

Button* BuiltinBrushWindow::addButton(int x) {
    auto button = std::make_unique<Button>(this, x, 5, 30, 30);
    Button* raw = button.get();
    // gadgets_ owns the button; row_ and the returned pointer only refer to it.
    gadgets_.push_back(std::move(button));
    row_.push_back(raw);
    return raw;
}

Button* BuiltinBrushWindow::roundButton(int radius) const {
    // Linear search that returns null when no button makes that radius, for example radius 7 on a
    // narrow screen.
    for (const BrushButton& b : brushes_)
        if (b.choice.round && b.choice.size == radius) return b.button;
    return nullptr;
}

Button* BuiltinBrushWindow::squareButton(int side) const {
    for (const BrushButton& b : brushes_)
        if (!b.choice.round && b.choice.size == side) return b.button;
    return nullptr;
}

void BuiltinBrushWindow::choose(Choice choice) {
    // A size below 1, or no painter, is ignored.
    if (!painter || choice.size < 1) return;
    if (choice.round)
        painter->roundBrush(choice.size);
    else
        painter->squareBrush(choice.size, choice.size);
    painter->setDrawMode(DrawMode::kColor);
    painter->replaceOff();
    updateDrawModeWindow();
}

void BuiltinBrushWindow::brushClicked(GuiObject* object, void* self) {
    auto* window = static_cast<BuiltinBrushWindow*>(self);
    // The clicked object is matched by address against the brush buttons.
    for (const BrushButton& b : window->brushes_)
        if (b.button == object) choose(b.choice);
}

void BuiltinBrushWindow::closeClicked(GuiObject*, void* self) {
    auto* window = static_cast<BuiltinBrushWindow*>(self);
    // Without a panel stack the window closes itself.
    if (window->panels_)
        window->panels_->closePanel(window);
    else
        window->close();
}
