#pragma once

#include "gui/GuiImage.h"

struct WindowRec;

// Drawing into window bitmaps. Coordinates are window pixels, clipped to the
// window's clip rectangle; colours are palette indices (pens already
// translated) unless a parameter is called pen.

// Copies the image to (x + image.x, y + image.y) with the image's copy mode.
void copyImageToWindow(WindowRec* w, const GuiImage& image, int x, int y);

void windowPlot(WindowRec* w, int colour, int x, int y);
// Both end points included; steps along the longer axis in 16.16 fixed point.
void windowLine(WindowRec* w, int colour, int x0, int y0, int x1, int y1);
// The four edges, corners included, each pixel once.
void windowRectangle(WindowRec* w, int colour, int x0, int y0, int x1, int y1);
// Corners included. Pattern 1 is a checkerboard counted from the top left
// corner (even rows get the odd columns), used to ghost disabled gadgets.
void windowFilledRect(WindowRec* w, int colour, int x0, int y0, int x1, int y1, int pattern = 0);
// Fills x0..x1-1, y0..y1-1 with a pen.
void windowFillExclusive(WindowRec* w, int pen, int x0, int y0, int x1, int y1);
// Every pixel of the bitmap becomes the pen's colour.
void windowFill(WindowRec* w, int pen);
// The raised frame of windows, menus and pull-downs (pens 0 to 3).
void windowRaisedFrame(WindowRec* w);
// A sunken box: the top row and left column in pen 3, the right column
// (x + width) and bottom row (y + height) in pen 2.
void windowSunkenBox(WindowRec* w, int x, int y, int width, int height);
