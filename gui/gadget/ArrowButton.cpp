/*
 * Builds a Button and gives it one of four arrow images, each written as rows of pen characters
 * and decoded into pixel bytes. Button::setImage copies the pixels, so the decoded buffer only has
 * to last until the end of its statement.
 */
#include "gui/gadget/ArrowButton.h"

#include "gui/icons/PenArt.h"

namespace {

// Pen 1 on pen 0.
const char* const kUp[] = {
    "...1...", //
    "..111..", //
    ".11111.", //
    "1111111", //
    "..111..", //
    "..111..", //
    "..111..", //
    "..111..", //
};
const char* const kDown[] = {
    "..111..", //
    "..111..", //
    "..111..", //
    "..111..", //
    "1111111", //
    ".11111.", //
    "..111..", //
    "...1...", //
};
const char* const kRight[] = {
    "....1...", //
    "....11..", //
    "1111111.", //
    "11111111", //
    "1111111.", //
    "....11..", //
    "....1...", //
};
const char* const kLeft[] = {
    "...1....", //
    "..11....", //
    ".1111111", //
    "11111111", //
    ".1111111", //
    "..11....", //
    "...1....", //
};

} // namespace

ArrowButton::ArrowButton(GuiObject* parent, ArrowDirection direction, int x, int y, int width,
                         int height, int repeat, int id)
    : Button(parent, x, y, width, height, repeat, id), direction_(direction) {
    // The sizes passed must match the art: up and down are 7 wide and 8 tall, left and right are 8
    // wide and 7 tall.
    switch (direction) {
    case ArrowDirection::kUp:
        setImage(decodePenArt(kUp, 7, 8).data(), 7, 8);
        break;
    case ArrowDirection::kDown:
        setImage(decodePenArt(kDown, 7, 8).data(), 7, 8);
        break;
    case ArrowDirection::kLeft:
        setImage(decodePenArt(kLeft, 8, 7).data(), 8, 7);
        break;
    case ArrowDirection::kRight:
        setImage(decodePenArt(kRight, 8, 7).data(), 8, 7);
        break;
    }
}
