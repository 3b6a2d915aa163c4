#pragma once

// Small pixel fixtures for the drawing tests. Pixels are written one character each:
// '0'..'9' and 'a'..'z' for 0..35, '#' for 255.

#include "base/DrawArea.h"
#include "base/draw/Brush.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << "," << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
}

namespace fixtures {

using Rows = std::vector<std::string>;

inline int decode(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c == '#') return 255;
    return -1;
}

inline char encode(int v) {
    if (v >= 0 && v <= 9) return static_cast<char>('0' + v);
    if (v >= 10 && v <= 35) return static_cast<char>('a' + v - 10);
    if (v == 255) return '#';
    return '?';
}

inline void paint(DrawArea& area, const Rows& rows) {
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) area.setPixel(x, y, decode(rows[y][x]));
}

inline std::unique_ptr<DrawArea> areaOf(const Rows& rows) {
    auto area =
        std::make_unique<DrawArea>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    paint(*area, rows);
    return area;
}

inline Rows rowsOf(const DrawArea& area) {
    Rows rows;
    for (int y = 0; y < area.Height(); ++y) {
        std::string row;
        for (int x = 0; x < area.Width(); ++x) row += encode(area.getPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// A brush from image and mask rows (same size) with the given handle.
inline std::unique_ptr<Brush> brushOf(const Rows& image, const Rows& mask, int hx = 0, int hy = 0) {
    auto brush = std::make_unique<Brush>();
    brush->setAreas(areaOf(image), areaOf(mask));
    brush->setHandle(hx, hy);
    return brush;
}

// An area that records the single pixels written through setPixel and invertPixel (the
// stamps of a brushless plotter, even outside the area) and the notifications.
class RecordingArea : public DrawArea {
public:
    RecordingArea(int w, int h) : DrawArea(w, h) {}

    void setPixel(int x, int y, int colour) override {
        points.push_back(Point{x, y});
        DrawArea::setPixel(x, y, colour);
    }
    void invertPixel(int x, int y) override {
        points.push_back(Point{x, y});
        DrawArea::invertPixel(x, y);
    }
    void beginChanges() override { ++begins; }
    void endChanges() override { ++ends; }
    void changed(const Rect& rect) override { changes.push_back(rect); }

    std::vector<Point> points;
    std::vector<Rect> changes;
    int begins = 0;
    int ends = 0;
};

} // namespace fixtures
