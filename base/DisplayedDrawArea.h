#pragma once

#include "base/DrawArea.h"

class Display;

// A draw area whose every change is passed on to a display object. Drawing
// through plot() is not reported pixel by pixel; the caller reports the
// touched rectangle with changed().
class DisplayedDrawArea : public DrawArea {
public:
    // A width x height area, cleared to 0, in memory the display provides when
    // it offers it.
    DisplayedDrawArea(int width, int height, Display* display);
    // The same, holding a copy of width * height bytes at pixels.
    DisplayedDrawArea(const uint8_t* pixels, int width, int height, Display* display);
    ~DisplayedDrawArea() override;

    Display* display() const { return display_; }
    // Shows the area on another display (or none): the pixels move into memory the new
    // display provides, when it offers some, and the whole area is reported to it.
    void set_display(Display* display);

    void fill(int colour) override;
    void copy_region(const DrawArea& src, int sx, int sy, int w, int h, int dx, int dy) override;
    void copy_rect(const DrawArea& src, const Rect& rect, int dx, int dy) override;
    void scaled_copy(const DrawArea& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                     int dh) override;
    void masked_copy(const DrawArea& src, const DrawArea& mask, int sx, int sy, int w, int h,
                     int dx, int dy) override;
    void set_pixel(int x, int y, int colour) override;
    using DrawArea::set_pixel;
    void invert_pixel(int x, int y) override;
    void put_unchecked(int x, int y, int colour) override;
    void set_cursor(int x, int y) override;
    // Writes at the cursor, reports it, then moves the cursor one pixel right.
    void write_cursor(int colour) override;
    void begin_changes() override;
    void end_changes() override;
    void flip_x() override;
    void flip_y() override;
    void exchange_colours(int a, int b) override;
    void replace_colour(int a, int b) override;
    void copy_except(const DrawArea& src, int colour) override;
    void fill_where(const DrawArea& src, int colour) override;
    // Reports the rectangle, clipped to the area; nothing when that is empty.
    void changed(const Rect& rect) override;

private:
    void setUp(int width, int height);
    void areaChanged(int x, int y, int width, int height);
    void wholeChanged() { areaChanged(0, 0, width_, height_); }

    Display* display_;
    int cursorX_ = 0, cursorY_ = 0;
};
