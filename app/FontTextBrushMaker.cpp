#include "app/FontTextBrushMaker.h"

#include "base/DrawArea.h"

bool FontTextBrushMaker::load_font(const char* path) {
    return text_.loadFont(path);
}

bool FontTextBrushMaker::has_font() const {
    return text_.font() != nullptr;
}

void FontTextBrushMaker::set_text(const char* text) {
    text_.setText(text);
}

const char* FontTextBrushMaker::text() const {
    return text_.text();
}

std::unique_ptr<DrawArea> FontTextBrushMaker::render() const {
    return text_.render();
}
