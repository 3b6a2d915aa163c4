#include "gui/gadget/ArrowButton.h"

#include <string_view>
#include <vector>

namespace {

// Pen 1 on pen 0.
constexpr std::string_view kUp[] = {
    "...1...", //
    "..111..", //
    ".11111.", //
    "1111111", //
    "..111..", //
    "..111..", //
    "..111..", //
    "..111..", //
};
constexpr std::string_view kDown[] = {
    "..111..", //
    "..111..", //
    "..111..", //
    "..111..", //
    "1111111", //
    ".11111.", //
    "..111..", //
    "...1...", //
};
constexpr std::string_view kRight[] = {
    "....1...", //
    "....11..", //
    "1111111.", //
    "11111111", //
    "1111111.", //
    "....11..", //
    "....1...", //
};
constexpr std::string_view kLeft[] = {
    "...1....", //
    "..11....", //
    ".1111111", //
    "11111111", //
    ".1111111", //
    "..11....", //
    "...1....", //
};

template <size_t N> std::vector<uint8_t> pixelsOf(const std::string_view (&rows)[N]) {
    std::vector<uint8_t> out;
    for (std::string_view row : rows)
        for (char c : row) out.push_back(c == '.' ? 0 : static_cast<uint8_t>(c - '0'));
    return out;
}

} // namespace

ArrowButton::ArrowButton(GuiObject* parent, ArrowDirection direction, int x, int y, int width,
                         int height, int repeat, int id)
    : Button(parent, x, y, width, height, repeat, id), direction_(direction) {
    switch (direction) {
    case ArrowDirection::Up:
        setImage(pixelsOf(kUp).data(), 7, 8);
        break;
    case ArrowDirection::Down:
        setImage(pixelsOf(kDown).data(), 7, 8);
        break;
    case ArrowDirection::Left:
        setImage(pixelsOf(kLeft).data(), 8, 7);
        break;
    case ArrowDirection::Right:
        setImage(pixelsOf(kRight).data(), 8, 7);
        break;
    }
}
