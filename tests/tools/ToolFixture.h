#pragma once

// A painter on a small picture, driven the way the picture view drives it: presses, moves with
// a button held (more downs), the release and moves without a button (ups), all in picture
// coordinates.

#include "base/DisplayedDrawArea.h"
#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/Painter.h"
#include "base/store/DrawBuffer.h"
#include "base/store/UndoBuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

inline std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << "," << p.y << ")";
}

namespace toolfixture {

using Rows = std::vector<std::string>;

// '.' for 0, '1'..'9', 'a'.. for 10.., '#' for anything above 35.
inline char encode(int v) {
    if (v == 0) return '.';
    if (v >= 1 && v <= 9) return static_cast<char>('0' + v);
    if (v >= 10 && v <= 35) return static_cast<char>('a' + v - 10);
    return '#';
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

// Rows of w x h pixels, all '.', with the listed pixels set to c.
inline Rows blank(int w, int h) {
    return Rows(h, std::string(w, '.'));
}

class PainterFixture : public ::testing::Test {
protected:
    explicit PainterFixture(int width = 24, int height = 16) : width_(width), height_(height) {}

    void SetUp() override {
        // One file per process: ctest runs tests of several executables at once.
        const std::string path = ::testing::TempDir() + "tessil-painter-test-" +
                                 std::to_string(getpid()) + ".cfg";
        if (FILE* f = std::fopen(path.c_str(), "w")) {
            std::fprintf(f, "BUFFER_WIDTH: %d\nBUFFER_HEIGHT: %d\n", width_, height_);
            std::fclose(f);
        }
        prefs = std::make_unique<Preferences>(path.c_str());
        std::remove(path.c_str());
        saved = preferences;
        preferences = prefs.get();
        p = std::make_unique<Painter>();
    }
    void TearDown() override {
        p.reset();
        preferences = saved;
    }
    // A fresh painter (for tables of cases); the old one goes first.
    void reset() {
        TearDown();
        SetUp();
    }

    DrawArea& view() { return *p->drawBuffer().viewArea(); }
    DrawArea& working() { return *p->drawBuffer().workingArea(); }
    Rows shown() { return rowsOf(view()); }
    Rows committed() { return rowsOf(working()); }
    int undoSteps() { return p->undoBuffer().undoCount(); }

    // A drag with the left (or right) button: press at the first point, moves with the
    // button held through the others, release at the last.
    void drag(std::initializer_list<Point> points, bool right = false) {
        bool first = true;
        Point last{0, 0};
        for (Point q : points) {
            if (right)
                p->rightDown(q.x, q.y);
            else
                p->leftDown(q.x, q.y);
            first = false;
            last = q;
        }
        if (!first) p->upOrMove(last.x, last.y);
    }
    // Pointer moves with no button held.
    void hover(Point q) { p->upOrMove(q.x, q.y); }

    // Paints pixels of the committed picture directly (both areas, no undo), as a fixture.
    void put(int x, int y, int colour) {
        working().setPixel(x, y, colour);
        view().setPixel(x, y, colour);
    }
    void fillRect(int x, int y, int w, int h, int colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) put(i, j, colour);
    }

    int width_, height_;
    std::unique_ptr<Preferences> prefs;
    Preferences* saved = nullptr;
    std::unique_ptr<Painter> p;
};

} // namespace toolfixture
