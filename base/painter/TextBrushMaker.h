#pragma once

#include <memory>
#include <string>

class DrawArea;

// The text tool's line of text and its font, rendered into an area that the painter makes into
// a brush. Fonts live above this library, so this class only keeps the text and never has a
// font; the program installs a maker that loads font files and renders the text.
class TextBrushMaker {
public:
    TextBrushMaker() = default;
    TextBrushMaker(const TextBrushMaker&) = delete;
    TextBrushMaker& operator=(const TextBrushMaker&) = delete;
    virtual ~TextBrushMaker();

    // Replaces the font by the one in the file; on failure there is no font.
    virtual bool loadFont(const char* path);
    virtual bool hasFont() const;
    // Keeps a copy of text (none when null).
    virtual void setText(const char* text);
    virtual const char* text() const;
    // The text in the font as palette indices (0 transparent), or none without font or text.
    virtual std::unique_ptr<DrawArea> render() const;

private:
    std::string text_;
    bool hasText_ = false;
};
