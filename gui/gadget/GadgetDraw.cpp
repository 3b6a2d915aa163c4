// Drawing gadgets into their window's bitmap: one routine per look (buttons,
// proportional gadgets, entries), all through the window drawing primitives.

#include "gui/GuiImage.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/GadgetEngineState.h"
#include "gui/gadget/GadgetRec.h"

namespace {

// These are indices into the window system's pen table, looked up through pen. inset moves the
// label right and down and narrows its field.
struct ButtonPens {
    int fill, outline, light, dark, label, inset;
};
constexpr ButtonPens kUnselectedPens{13, 11, 12, 14, 15, 0};
// The selected set uses different pens, and its inset of 2 moves the label by 2 pixels while the
// button is pressed.
constexpr ButtonPens kSelectedPens{18, 16, 17, 19, 20, 2};

int pen(int n) {
    return windowSystem().pens()[n];
}

// Only gadgets wider and taller than 6 pixels get a bevel and a label.
bool bevelledAndLarge(const GadgetRec* g) {
    return (g->activation & kGadgetBevelled) && g->width > 6 && g->height > 6;
}

// Covers the whole rectangle in the unselected outline pen, over what was drawn before, to show a
// disabled gadget.
void ghost(WindowRec* w, const GadgetRec* g) {
    windowFilledRect(w, pen(kUnselectedPens.outline), g->x, g->y, g->x + g->width - 1,
                     g->y + g->height - 1, 1);
}

// Buttons, toggles and repeat buttons.
void drawButton(WindowRec* w, GadgetRec* g) {
    const int x0 = g->x, y0 = g->y, x1 = g->x + g->width - 1, y1 = g->y + g->height - 1;
    const bool selected = g->state & kGadgetSelected;
    if (bevelledAndLarge(g)) {
        const ButtonPens& p = selected ? kSelectedPens : kUnselectedPens;
        windowFilledRect(w, pen(p.fill), x0, y0, x1, y1);
        windowRectangle(w, pen(p.outline), x0, y0, x1, y1);
        // Light top and left edges and dark bottom and right edges; flat gadgets leave them out.
        if (!(g->state & kGadgetFlat)) {
            windowLine(w, pen(p.dark), x1 - 1, y0 + 2, x1 - 1, y1 - 1);
            windowLine(w, pen(p.dark), x0 + 2, y1 - 1, x1 - 1, y1 - 1);
            windowLine(w, pen(p.light), x0 + 1, y0 + 1, x1 - 2, y0 + 1);
            windowLine(w, pen(p.light), x0 + 1, y0 + 1, x0 + 1, y1 - 2);
        }
        if (g->label) {
            TextContext ctx;
            ctx.alignment = kTextCentre;
            ctx.fieldWidth = g->width - p.inset;
            ctx.fieldHeight = g->height - p.inset;
            ctx.textPen = static_cast<uint8_t>(p.label);
            ctx.backPen = static_cast<uint8_t>(p.fill);
            ctx.window = w;
            ctx.font = g->font;
            drawText(&ctx, g->label, x0 + p.inset, y0 + p.inset);
        }
        if (g->state & kGadgetDisabled) ghost(w, g);
    }
    // The image is drawn whether or not the bevel was, so small or unbevelled buttons show only
    // the image.
    const GuiImage* image = selected ? g->selectedImage : g->image;
    if (image) copyImageToWindow(w, *image, x0, y0);
}

// A raised knob in a dark container.
void drawProp(WindowRec* w, GadgetRec* g, const PropInfo* p) {
    // The knob position is kept relative to the gadget.
    const int kx = g->x + p->knobX, ky = g->y + p->knobY;
    if (g->activation & kGadgetBevelled) {
        windowFilledRect(w, pen(3), g->x, g->y, g->x + g->width - 1, g->y + g->height - 1);
        windowRectangle(w, pen(1), g->x, g->y, g->x + g->width - 1, g->y + g->height - 1);
        if (!(g->state & kGadgetFlat) && p->knobWidth > 0 && p->knobHeight > 0) {
            const int kx1 = kx + p->knobWidth - 1, ky1 = ky + p->knobHeight - 1;
            windowFilledRect(w, pen(0), kx, ky, kx1, ky1);
            windowRectangle(w, pen(1), kx, ky, kx1, ky1);
            windowLine(w, pen(3), kx1 - 1, ky + 1, kx1 - 1, ky1 - 1);
            windowLine(w, pen(3), kx + 1, ky1 - 1, kx1 - 1, ky1 - 1);
            windowLine(w, pen(2), kx + 1, ky + 1, kx1 - 2, ky + 1);
            windowLine(w, pen(2), kx + 1, ky + 1, kx + 1, ky1 - 2);
        }
    }
    // The prop's selectedImage is used as the knob's image.
    if (g->selectedImage) copyImageToWindow(w, *g->selectedImage, kx, ky);
}

// A sunken field with the text, and the cursor bar while editing.
void drawEntry(WindowRec* w, GadgetRec* g, StringInfo* s) {
    // Entries under 7 pixels in either direction draw nothing; the text sits 3 pixels inside the
    // sunken border.
    if (g->width < 7 || g->height < 7) return;
    const int x0 = g->x, y0 = g->y, x1 = g->x + g->width - 1, y1 = g->y + g->height - 1;
    if (!(g->state & kGadgetFlat)) {
        windowFilledRect(w, pen(2), x0, y0, x1, y1);
        windowRectangle(w, pen(1), x0 + 1, y0 + 1, x1 - 1, y1 - 1);
        windowSunkenBox(w, x0, y0, g->width - 1, g->height - 1);
    }
    if (s->buffer) {
        TextContext ctx;
        // The low two flag bits choose the alignment.
        ctx.alignment = s->flags & 3;
        ctx.fieldWidth = g->width - 7;
        ctx.fieldHeight = g->height - 6;
        ctx.textPen = 1;
        ctx.backPen = 2;
        ctx.window = w;
        ctx.font = s->font;
        ctx.cursor = s->cursor;
        GadgetEngineState& engine = gadgetEngineState();
        // The engine's caret request is used here once: the pointer position becomes a character
        // index, which is taken only within 0..length.
        if (engine.caretRequest) {
            engine.caretRequest = false;
            int k = charUnderPointer(&ctx, s->buffer, x0 + 3);
            if (k >= 0 && k <= s->length) s->cursor = ctx.cursor = k;
        }
        setTextCursorPen(5);
        drawText(&ctx, s->buffer, x0 + 3, y0 + 3);
    }
    if (g->state & kGadgetDisabled) ghost(w, g);
}

void drawOne(GadgetRec* g) {
    WindowRec* w = g->window;
    if (!w || !w->bitmap) return;
    // The order matters: string info is checked first, then the prop direction bits, then buttons.
    // An entry gadget without string info draws nothing.
    if (StringInfo* s = stringInfo(g)) {
        drawEntry(w, g, s);
    } else if (g->direction & (kPropHorizontal | kPropVertical)) {
        // A default PropInfo is used when the gadget has none, so drawProp still draws the
        // container.
        static const PropInfo kEmpty;
        const PropInfo* p = propInfo(g);
        drawProp(w, g, p ? p : &kEmpty);
    } else if (!isEntryGadget(g)) {
        drawButton(w, g);
    }
}

} // namespace

void gadgetDrawQuiet(GadgetRec* g, int count) {
    // Draws up to count records along the next chain into the bitmap only; a negative count runs
    // to the end of the list.
    for (; g && count != 0; g = g->next, --count) drawOne(g);
}

void gadgetDraw(GadgetRec* g, int count) {
    for (; g && count != 0; g = g->next, --count) {
        drawOne(g);
        // Each refresh covers just that gadget's rectangle, and only for the large bevelled ones.
        if (bevelledAndLarge(g) && g->window && g->window->bitmap)
            windowRefreshRect(g->window, g->x, g->y, g->width, g->height);
    }
}
