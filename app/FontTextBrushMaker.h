#pragma once

#include "base/painter/TextBrushMaker.h"
#include "gui/font/TextToolText.h"

// The painter's text brush maker with real fonts: the text tool's text in a font loaded from a
// FONT file.
class FontTextBrushMaker : public TextBrushMaker {
public:
    bool load_font(const char* path) override;
    bool has_font() const override;
    void set_text(const char* text) override;
    const char* text() const override;
    std::unique_ptr<DrawArea> render() const override;

private:
    TextToolText text_;
};
