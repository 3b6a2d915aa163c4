// The window refresh: copies window pixels to the screen, leaving out the
// parts that windows in front cover.

#include "gui/ScreenRec.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"

#include <algorithm>
#include <vector>

namespace {

struct Span {
    int x0, x1; // [x0, x1)
};

// Screen rectangles of the windows in front of w that take part in the
// occlusion and meet the target rectangle.
struct Cover {
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

// Copies rows of the clipped blit where no cover lies. Rows are handled in
// bands within which the same covers apply; each band's uncovered runs are
// worked out once.
void occludedCopy(WindowRec* w, const BlitRec& b, const std::vector<Cover>& covers) {
    WindowSystem& ws = windowSystem();
    const int left = b.dstX, right = b.dstX + b.copyWidth;
    const int top = b.dstY, bottom = b.dstY + b.copyHeight;
    const uint8_t* src0 = w->bitmap + b.srcY * w->width + b.srcX;

    std::vector<int> edges;
    edges.reserve(covers.size() * 2 + 2);
    edges.push_back(top);
    edges.push_back(bottom);
    for (const Cover& c : covers) {
        if (c.y0 > top && c.y0 < bottom) edges.push_back(c.y0);
        if (c.y1 > top && c.y1 < bottom) edges.push_back(c.y1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Span> spans, runs;
    spans.reserve(covers.size());
    runs.reserve(covers.size() + 1);
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        int y0 = edges[band], y1 = edges[band + 1];
        spans.clear();
        for (const Cover& c : covers)
            if (c.y0 <= y0 && y0 < c.y1)
                spans.push_back({std::max(c.x0, left), std::min(c.x1, right)});
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& s) { return a.x0 < s.x0; });
        runs.clear();
        int x = left;
        for (const Span& s : spans) {
            if (s.x0 > x) runs.push_back({x, s.x0});
            x = std::max(x, s.x1);
        }
        if (x < right) runs.push_back({x, right});
        if (runs.empty()) continue;
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = src0 + (y - top) * w->width - left;
            for (const Span& r : runs) ws.writeScreen(r.x0, y, row + r.x0, r.x1 - r.x0);
        }
    }
}

} // namespace

void windowRefreshRect(WindowRec* w, int x, int y, int width, int height) {
    WindowSystem& ws = windowSystem();
    ScreenRec* screen = w ? w->screen : nullptr;
    if (!w || !w->bitmap || !screen || !ws.device() || ws.screen() != screen || !ws.device()->isOpen())
        return;
    BlitRec b;
    b.srcX = x;
    b.srcY = y;
    b.dstX = w->x + x;
    b.dstY = w->y + y;
    b.srcWidth = w->width;
    b.srcHeight = w->height;
    b.dstWidth = screen->width;
    b.dstHeight = screen->height;
    b.copyWidth = width;
    b.copyHeight = height;
    if (!clipBlit(b)) return;

    std::vector<Cover> covers;
    for (WindowRec* f = screen->windows; f && f != w; f = f->next) {
        if (f->hiddenForRefresh) continue;
        Cover c{f->x, f->y, f->x + f->width, f->y + f->height};
        if (c.x1 <= b.dstX || c.x0 >= b.dstX + b.copyWidth || c.y1 <= b.dstY ||
            c.y0 >= b.dstY + b.copyHeight)
            continue;
        covers.push_back(c);
    }

    ws.mouse().hideForDrawing(b.dstX, b.dstY, b.copyWidth, b.copyHeight);
    BankScope scope;
    if (covers.empty()) {
        // The front-most window, or nothing in front meets the rectangle: copy directly.
        const uint8_t* src = w->bitmap + b.srcY * w->width + b.srcX;
        for (int row = 0; row < b.copyHeight; ++row, src += w->width)
            ws.writeScreen(b.dstX, b.dstY + row, src, b.copyWidth);
    } else {
        occludedCopy(w, b, covers);
    }
    ws.mouse().showAfterDrawing();
}

void windowRefresh(WindowRec* w) {
    if (w) windowRefreshRect(w, 0, 0, w->width, w->height);
}
