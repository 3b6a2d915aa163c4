/*
 * Measures, places, draws and hit-tests one line of text in a window, using the font's in-place
 * glyph data. drawText narrows the window's clip rectangle to the field, plots each glyph pixel
 * through windowPlot with pens mapped by the PenTable, then restores the rectangle. charAtScreenX
 * repeats the placement of placeX, so hit-testing agrees with drawing. installFontHooks lends the
 * window system the font height and title drawing.
 */
#include "gui/font/TextContext.h"

#include "gui/ScreenRec.h"
#include "gui/WindowGraphics.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "gui/font/Font.h"

#include <algorithm>
#include <cstring>

namespace {

// One cursor pen for every context.
uint8_t g_cursorPen = 5;

// The context's font, else the window's screen font, which is then kept in the context.
Font* resolveFont(TextContext* ctx) {
    // Once cached, the context keeps this font even if the screen's font changes later.
    if (!ctx->font && ctx->window && ctx->window->screen) ctx->font = ctx->window->screen->font;
    return ctx->font;
}

// Kept below this so that positions computed from widths cannot overflow.
constexpr long long kMaxWidth = 1 << 28;

int widthOf(const Font* font, const char* text, int count) {
    if (!font || !font->data || !text) return 0;
    long long sum = 0;
    // Summing stops once kMaxWidth is reached, and the result is capped there, so the int return
    // cannot overflow.
    for (int i = 0; text[i] && (count < 0 || i < count) && sum < kMaxWidth; ++i)
        sum += font->glyphWidth(static_cast<uint8_t>(text[i]));
    return static_cast<int>(std::min(sum, kMaxWidth));
}

// Where the text starts: alignment within the field narrowed by the clip
// rectangle (left, top, right, bottom), then scrolled so the cursor stays in view.
int placeX(const TextContext* ctx, const Font* font, const char* text, int x, int left, int right) {
    int tw = widthOf(font, text, -1);
    int tx = x;
    if (ctx->alignment == kTextCentre)
        tx = (left + right) / 2 - tw / 2;
    else if (ctx->alignment == kTextRight)
        tx = right - tw;

    int k = ctx->cursor;
    int length = static_cast<int>(std::strlen(text));
    if (k >= 0 && length > 0) {
        int fieldEnd = x + ctx->fieldWidth;
        int upToNext =
            widthOf(font, text, std::min(k, length) + 1); // through the cursor's character
        int before = widthOf(font, text, k);
        // Example: a left-aligned field at x 10, width 50, text of twenty glyphs 6 wide, cursor
        // 12. The text through the cursor's glyph is 78 wide and would end at 88, past 62, so tx =
        // 60 - 78 + 2 = -16 and that glyph ends at 62. With the cursor at the end, tx = 60 - 120 -
        // 2 = -62.
        if (fieldEnd + 2 < tx + upToNext) {
            tx = k < length ? fieldEnd - upToNext + 2 : fieldEnd - tw - 2;
        } else if (tx + before < x) {
            // When the cursor lies left of the field, the text shifts so the cursor's glyph starts
            // at x.
            tx = k > 0 ? x - before : x;
        }
    }
    return tx;
}

void cursorBar(WindowRec* w, int tx, int ty, int fh) {
    windowFilledRect(w, windowSystem().pens()[g_cursorPen], tx, ty, tx + 1, ty + fh);
}

// The window system's title bar text: the title in the screen font, opaque,
// after the close area and vertically centred in the bar.
void drawTitleText(WindowRec* w, int textPen, int fillPen) {
    if (!w->title || !w->screen || !w->screen->font) return;
    Font* font = w->screen->font;
    int th = windowTitleHeight(w);
    TextContext ctx;
    ctx.alignment = kTextLeft;
    // Text starts at th + 2, past a close area as wide as the bar is high, and the field stops 2
    // pixels short of the window's right edge.
    ctx.fieldWidth = w->width - th - 4;
    ctx.fieldHeight = th;
    ctx.textPen = static_cast<uint8_t>(textPen);
    ctx.backPen = static_cast<uint8_t>(fillPen);
    ctx.window = w;
    ctx.font = font;
    int mode = font->mode;
    // Forced opaque so the bar background gets painted, then the font's own mode is put back.
    font->mode = kFontOpaque;
    drawText(&ctx, w->title, th + 2, 0);
    font->mode = mode;
}

int fontHeight(const Font* font) {
    return font->height;
}

} // namespace

TextContext& sharedTextContext() {
    static TextContext ctx;
    return ctx;
}

void setTextCursorPen(int pen) {
    g_cursorPen = static_cast<uint8_t>(pen);
}

int textCursorPen() {
    return g_cursorPen;
}

int textWidth(TextContext* ctx, const char* text, int count) {
    if (!ctx) return 0;
    return widthOf(resolveFont(ctx), text, count);
}

void drawText(TextContext* ctx, const char* text, int x, int y) {
    if (!text) text = ctx->defaultText;
    Font* font = resolveFont(ctx);
    WindowRec* w = ctx->window;
    if (!text || !w) return;

    // The narrowed rectangle holds only for this call; nothing returns before it is restored
    // below.
    int saved[4] = {w->clipLeft, w->clipTop, w->clipRight, w->clipBottom};
    int left = std::max(x, w->clipLeft);
    int top = std::max(y, w->clipTop);
    int right = std::min(x + ctx->fieldWidth, w->clipRight);
    int bottom = std::min(y + ctx->fieldHeight, w->clipBottom);
    w->clipLeft = left;
    w->clipTop = top;
    w->clipRight = right;
    w->clipBottom = bottom;

    int fh = font ? font->height : 0;
    int ty =
        ctx->alignment == kTextLeft || ctx->alignment == kTextCentre || ctx->alignment == kTextRight
            ? (top + bottom) / 2 - fh / 2
            : y;

    if (w->bitmap && font && font->data) {
        int tx = placeX(ctx, font, text, x, left, right);
        const PenTable& pens = windowSystem().pens();
        int ink = pens[ctx->textPen];
        int paper = pens[ctx->backPen];
        bool opaque = font->mode != kFontTransparent;
        int i = 0;
        for (; text[i]; ++i) {
            uint8_t code = static_cast<uint8_t>(text[i]);
            int gw = font->glyphWidth(code);
            // Only the part inside the clip rectangle; the plot would drop the rest.
            int rowEnd = std::min(fh, bottom - ty + 1), colEnd = std::min(gw, right - tx + 1);
            for (int row = std::max(0, top - ty); row < rowEnd; ++row) {
                for (int col = std::max(0, left - tx); col < colEnd; ++col) {
                    if (font->glyphPixel(code, col, row))
                        windowPlot(w, ink, tx + col, ty + row);
                    else if (opaque)
                        windowPlot(w, paper, tx + col, ty + row);
                }
            }
            // The bar stands at the left edge of the cursor's character.
            if (i == ctx->cursor) cursorBar(w, tx, ty, fh);
            tx += gw;
            // After a break text[i] is not the terminator, so the end-of-text bar below is
            // skipped.
            if (tx > right) break; // the rest lies beyond the clip rectangle
        }
        if (!text[i] && i == ctx->cursor) cursorBar(w, tx, ty, fh);
    }

    w->clipLeft = saved[0];
    w->clipTop = saved[1];
    w->clipRight = saved[2];
    w->clipBottom = saved[3];
}

int charAtScreenX(TextContext* ctx, const char* text, int x, int screenX) {
    if (!text) text = ctx->defaultText;
    Font* font = resolveFont(ctx);
    WindowRec* w = ctx->window;
    if (!w || !w->bitmap || !font || !font->data || !text) return -1;
    int left = std::max(x, w->clipLeft);
    int right = std::min(x + ctx->fieldWidth, w->clipRight);
    // Uses the same placement as drawText, moved to screen coordinates by the window's x; y is not
    // tested.
    int tx = placeX(ctx, font, text, x, left, right) + w->x;
    if (screenX < tx) return 0;
    int i = 0;
    for (; text[i]; ++i) {
        int gw = font->glyphWidth(static_cast<uint8_t>(text[i]));
        // Zero-width glyphs are never hit, and a position past the last glyph gives the text
        // length.
        if (gw > 0 && screenX >= tx && screenX < tx + gw) return i;
        tx += gw;
    }
    return i;
}

int charUnderPointer(TextContext* ctx, const char* text, int x) {
    return charAtScreenX(ctx, text, x, windowSystem().poll().x);
}

void windowText(WindowRec* w, int x, int y, int fieldWidth, int backPen, int textPen, int alignment,
                const char* text) {
    if (!w || !w->bitmap || !text) return;
    TextContext ctx;
    ctx.window = w;
    ctx.font = w->screen ? w->screen->font : nullptr;
    ctx.fieldWidth = fieldWidth;
    // The field is one line of the font's height with no cursor, and the context lives only for
    // this call.
    ctx.fieldHeight = ctx.font ? ctx.font->height : 0;
    ctx.cursor = -1;
    ctx.backPen = static_cast<uint8_t>(backPen);
    ctx.textPen = static_cast<uint8_t>(textPen);
    ctx.alignment = alignment;
    drawText(&ctx, text, x, y);
}

void installFontHooks() {
    WindowHooks& hooks = windowHooks();
    // Each font attach calls this, so the same two hooks are simply set again.
    hooks.fontHeight = fontHeight;
    hooks.drawTitleText = drawTitleText;
}
