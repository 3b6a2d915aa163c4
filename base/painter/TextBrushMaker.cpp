#include "base/painter/TextBrushMaker.h"

#include "base/DrawArea.h"

TextBrushMaker::~TextBrushMaker() = default;

bool TextBrushMaker::load_font(const char*) {
    return false;
}

bool TextBrushMaker::has_font() const {
    return false;
}

void TextBrushMaker::set_text(const char* text) {
    hasText_ = text != nullptr;
    text_ = text ? text : "";
}

const char* TextBrushMaker::text() const {
    return hasText_ ? text_.c_str() : nullptr;
}

std::unique_ptr<DrawArea> TextBrushMaker::render() const {
    return nullptr;
}
