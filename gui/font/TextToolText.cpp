/*
 * Holds the text tool's line of text and its font, and turns them into a draw area by copying each
 * glyph's pixels, one glyph after another, from left to right.
 */
#include "gui/font/TextToolText.h"

#include "base/DrawArea.h"

#include <climits>

void TextToolText::setText(const char* text) {
    // hasText_ keeps a null text apart from an empty one; text() gives the null back.
    hasText_ = text != nullptr;
    text_ = text ? text : "";
}

bool TextToolText::loadFont(const char* path) {
    font_.reset();
    auto font = std::make_unique<TextToolFont>();
    if (!font->load(path)) return false;
    font_ = std::move(font);
    return true;
}

int TextToolText::textWidth() const {
    if (!font_ || !hasText_) return 0;
    // Summed in long long and capped at INT_MAX, so a long text of wide glyphs cannot overflow the
    // int result.
    long long sum = 0;
    for (unsigned char c : text_) sum += font_->glyphWidth(c);
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

int TextToolText::height() const {
    return font_ ? font_->height() : 0;
}

std::unique_ptr<DrawArea> TextToolText::render() const {
    int width = textWidth();
    int h = height();
    if (!font_ || !hasText_ || width <= 0 || h <= 0) return nullptr;
    // Example: width 70000 and height 40000 make 2.8 billion cells, which is over INT_MAX, so no
    // area is made.
    if (static_cast<long long>(width) * h > INT_MAX) return nullptr;
    auto area = std::make_unique<DrawArea>(width, h);
    int x = 0;
    for (unsigned char c : text_) {
        int gw = font_->glyphWidth(c);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < gw; ++col)
                area->setPixel(x + col, row, font_->pixel(c, col, row));
        x += gw;
    }
    return area;
}
