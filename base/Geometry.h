#pragma once

// Plain value records of the drawing code.

struct Point {
    int x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle; width or height may be negative until normalised.
struct Rect {
    int x, y, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;

    // A negative width moves x to x + width and makes the width positive; the same for the height.
    void normalise() {
        if (width < 0) {
            x += width;
            width = -width;
        }
        if (height < 0) {
            y += height;
            height = -height;
        }
    }
    Rect normalised() const {
        Rect r = *this;
        r.normalise();
        return r;
    }

    // True when the (normalised) rectangle holds no pixel.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }

    // The smallest rectangle holding both (normalised) rectangles; an empty one adds nothing.
    Rect united(const Rect& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        int left = x < other.x ? x : other.x;
        int top = y < other.y ? y : other.y;
        int right = x + width > other.x + other.width ? x + width : other.x + other.width;
        int bottom = y + height > other.y + other.height ? y + height : other.y + other.height;
        return Rect{left, top, right - left, bottom - top};
    }

    // The common part of two (normalised) rectangles; width and height 0 when they do not meet.
    Rect intersected(const Rect& other) const {
        int left = x > other.x ? x : other.x;
        int top = y > other.y ? y : other.y;
        int right = x + width < other.x + other.width ? x + width : other.x + other.width;
        int bottom = y + height < other.y + other.height ? y + height : other.y + other.height;
        if (right <= left || bottom <= top) return Rect{left, top, 0, 0};
        return Rect{left, top, right - left, bottom - top};
    }
};
