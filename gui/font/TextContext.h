#pragma once

#include <cstdint>

class Font;
struct WindowRec;

// Alignments of a text context.
constexpr int kTextLeft = 0;   // left, vertically centred in the field
constexpr int kTextCentre = 1; // centred both ways
constexpr int kTextRight = 2;  // right, vertically centred
// Any other value: left, at the given y.

// The settings of one GUI text output. One shared context serves most callers;
// gadgets keep their own.
struct TextContext {
    const char* defaultText = nullptr; // drawn when a call passes no text
    int alignment = kTextLeft;
    int fieldWidth = 0, fieldHeight = 0;
    int cursor = -1; // the text cursor stands before this character; -1 none
    uint8_t textPen = 1, backPen = 0, sparePen = 0;
    WindowRec* window = nullptr;
    Font* font = nullptr; // none: the window's screen font, filled in at first use
};

TextContext& sharedTextContext();

// The pen of the text cursor bar (one setting for all contexts).
void setTextCursorPen(int pen);
int textCursorPen();

// The sum of the glyph widths of the first count characters (-1: all); 0 for
// an empty or missing text or when no font is at hand.
int textWidth(TextContext* ctx, const char* text, int count = -1);

// Draws text (none: the default text) at x, y in the context's window, clipped
// to the field and the window's clip rectangle, aligned, scrolled to keep the
// cursor in view and with the cursor bar; pens go through the PenTable.
void drawText(TextContext* ctx, const char* text, int x, int y);

// The index of the character under the pointer for text drawn at x as
// drawText would place it; the text length right of the text, 0 left of it,
// -1 without window bitmap, font or text.
int charUnderPointer(TextContext* ctx, const char* text, int x);
// The same for a given pointer x in screen pixels.
int charAtScreenX(TextContext* ctx, const char* text, int x, int screenX);

// Draws text while the window is open: screen font, a field of fieldWidth by
// the font's height at x, y, no cursor. Nothing without text.
void windowText(WindowRec* w, int x, int y, int fieldWidth, int backPen, int textPen, int alignment,
                const char* text);

// Registers the font services with the window system (font height for title
// bars, title text); attaching a font does this.
void installFontHooks();
