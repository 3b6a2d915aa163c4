/*
 * Lays out and runs a small modal requester. The constructor sizes the window from the number of
 * lines and the image, centres it on the screen, hooks drawContents for redraws and spreads the
 * buttons evenly along the bottom. Each button carries a Slot holding its index, so a press
 * reaches answer with that index, which closes the window and calls the completion.
 */
#include "gui/requester/Requester.h"

#include "gui/GuiImage.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/WindowGraphics.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/Button.h"

namespace {

constexpr int kLineSpacing = 15;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 15;

// Counts the entries before the first null; a null list counts as 0.
int countOf(const char* const* list) {
    int n = 0;
    while (list && list[n]) ++n;
    return n;
}

} // namespace

Requester::Requester(Screen* screen, int width, const char* title, const char* const* lines,
                     const char* const* labels, const GuiImage* image)
    : screen_(screen), width_(width), image_(image), lines_(lines) {
    int nLines = countOf(lines);
    // Three lines and no image give 3 * 15 + 65 = 110 pixels; an image adds its height and another
    // 10.
    height_ = image ? nLines * kLineSpacing + image->height + 75 : nLines * kLineSpacing + 65;
    window_ = std::make_unique<Window>(screen, width, height_, title, false,
                                       (screen->width() - width) / 2,
                                       (screen->height() - height_) / 2, -1);
    window_->addRedrawHook(drawContents, this);

    int nLabels = countOf(labels);
    // The width is cut into equal slots, one button centred in each: width 300 and two labels give
    // slots of 140 and buttons at x 50 and 190.
    int slot = nLabels > 0 ? (width - 20) / nLabels : 0;
    for (int i = 0; i < nLabels; ++i) {
        auto b = std::make_unique<Button>(window_.get(), 10 + i * slot + (slot - kButtonWidth) / 2,
                                          height_ - 20, kButtonWidth, kButtonHeight);
        b->setLabel(labels[i]);
        // Slots are held on the heap so the pointer given to each button stays valid as the vector
        // grows.
        slots_.push_back(std::make_unique<Slot>(Slot{this, i}));
        b->setAction(buttonPressed, slots_.back().get());
        buttons_.push_back(std::move(b));
    }
}

Requester::~Requester() {
    // The buttons leave the window before it goes.
    buttons_.clear();
    // The hook is removed so that no later redraw reaches this requester.
    if (window_) window_->removeRedrawHook(drawContents, this);
}

void Requester::setCompletion(Completion function, void* data) {
    completion_ = function;
    completionData_ = data;
}

void Requester::setLines(const char* const* lines) {
    lines_ = lines;
    if (window_->isOpen()) window_->redraw();
}

void Requester::show() {
    result_ = -1;
    screen_->blockAllBut(window_.get());
    window_->openAgain();
}

void Requester::drawContents(Window* window, void* self) {
    Requester* r = static_cast<Requester*>(self);
    WindowRec* w = window->windowRec();
    int y0 = 30;
    if (r->image_) {
        copyImageToWindow(w, *r->image_, (r->width_ - r->image_->pitch) / 2, 30);
        // The text starts 10 pixels below the image, which is drawn from y 30.
        y0 = r->image_->height + 40;
    }
    for (int j = 0; r->lines_ && r->lines_[j]; ++j)
        windowText(w, 10, y0 + kLineSpacing * j, r->width_ - 20, 0, 1, kTextLeft, r->lines_[j]);
}

void Requester::buttonPressed(GuiObject*, void* slot) {
    Slot* s = static_cast<Slot*>(slot);
    s->requester->answer(s->index);
}

void Requester::answer(int index) {
    result_ = index;
    screen_->unblockAllBut(window_.get());
    window_->close();
    if (completion_) completion_(this, completionData_);
}
