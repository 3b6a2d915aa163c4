#pragma once

#include "gui/font/TextToolFont.h"

#include <memory>
#include <string>

class DrawArea;

// The text tool's line of text in its font, rendered into a draw area that
// becomes the brush.
class TextToolText {
public:
    // No text (none replaces the text by no text).
    void setText(const char* text);
    const char* text() const { return hasText_ ? text_.c_str() : nullptr; }

    // Replaces the font by the one in the file; on failure there is no font.
    bool loadFont(const char* path);
    const TextToolFont* font() const { return font_.get(); }

    // The sum of the glyph widths of the text; 0 without font or text.
    int textWidth() const;
    // The font's height; 0 without font.
    int height() const;

    // A new draw area of text width x font height holding the glyphs' pixel
    // values side by side; none without font or text, or when either size is 0
    // (or the area would be larger than an int can count).
    std::unique_ptr<DrawArea> render() const;

private:
    std::string text_;
    bool hasText_ = false;
    std::unique_ptr<TextToolFont> font_;
};
