/*
 * Forwards each TextBrushMaker call to its TextToolText, which loads the font, holds the text and
 * renders it; hasFont is true while a font is held.
 */
#include "app/FontTextBrushMaker.h"

#include "base/DrawArea.h"

bool FontTextBrushMaker::loadFont(const char* path) {
    return text_.loadFont(path);
}

bool FontTextBrushMaker::hasFont() const {
    return text_.font() != nullptr;
}

void FontTextBrushMaker::setText(const char* text) {
    text_.setText(text);
}

const char* FontTextBrushMaker::text() const {
    return text_.text();
}

std::unique_ptr<DrawArea> FontTextBrushMaker::render() const {
    return text_.render();
}
