/*
 * Base text brush maker: it keeps the text and whether any was set, while font loading always
 * fails and rendering always yields nothing.
 */
#include "base/painter/TextBrushMaker.h"

#include "base/DrawArea.h"

TextBrushMaker::~TextBrushMaker() = default;

bool TextBrushMaker::loadFont(const char*) {
    return false;
}

bool TextBrushMaker::hasFont() const {
    return false;
}

void TextBrushMaker::setText(const char* text) {
    hasText_ = text != nullptr;
    text_ = text ? text : "";
}

const char* TextBrushMaker::text() const {
    return hasText_ ? text_.c_str() : nullptr;
}

std::unique_ptr<DrawArea> TextBrushMaker::render() const {
    return nullptr;
}
