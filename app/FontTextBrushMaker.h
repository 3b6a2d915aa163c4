#pragma once

#include "base/painter/TextBrushMaker.h"
#include "gui/font/TextToolText.h"

// The painter's text brush maker with real fonts: the text tool's text in a font loaded from a
// FONT file.
class FontTextBrushMaker : public TextBrushMaker {
public:
    bool loadFont(const char* path) override;
    bool hasFont() const override;
    void setText(const char* text) override;
    const char* text() const override;
    std::unique_ptr<DrawArea> render() const override;

private:
    TextToolText text_;
};
