// The three icons of the window system, and the decoding of all icon art.

#include "gui/icons/Icons.h"

#include "base/Assert.h"
#include "gui/icons/IconArt.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// Rows of pen characters, 26 wide and 26 high, turned into pens by penOf below.
const char* const kCornerRows[] = {
    "..........................", //
    "...........3113...........", //
    "...........1131...........", //
    "...........13.1....3113...", //
    "...........1..1...31111...", //
    "...........13.1..311.31...", //
    "...........1131..11.311...", //
    "...........3111.31.311....", //
    ".............11.11111.....", //
    ".............111113.......", //
    "............312413........", //
    "..........3111441.........", //
    ".........314.1113.........", //
    "........3143.1131.........", //
    ".......3143.11.31.........", //
    "......3143.131.31.........", //
    "......143.13.1.31.........", //
    "......13.13..1.31.........", //
    "......1.13...1.31.........", //
    "......113....1.31.........", //
    "......13.....1.31.........", //
    "......3......1.13.........", //
    ".............113..........", //
    ".............13...........", //
    ".............3............", //
    "..........................", //
};

const char* const kDiskLoadRows[] = {
    "..........................", //
    "..........................", //
    "..111111111111111111113...", //
    "..1441444122222222144413..", //
    "..1441444122222112144441..", //
    "..1441444122222112144441..", //
    "..1441444122222112144441..", //
    "..1441444122222112144441..", //
    "..1441444122222222144441..", //
    "..1441111111111111144441..", //
    "..1444444444444444444441..", //
    "..1444444444444444444441..", //
    "..1444111111111111114441..", //
    "..1441444444444444441441..", //
    "..1441444111111144441441..", //
    "..1441444122222144441441..", //
    "..1441444121222144441441..", //
    "..1441444121222144441441..", //
    "..1441111121222111141441..", //
    "..1441412221222221441441..", //
    "..1441441221222214441441..", //
    "..1441444121112144441441..", //
    "..1441444412221444441441..", //
    "..3111111111211111111113..", //
    "............1.............", //
    "..........................", //
};

const char* const kDiskSaveRows[] = {
    "..........................", //
    "..........................", //
    "..111111111111111111113...", //
    "..1441444122222222144413..", //
    "..1441444122222112144441..", //
    "..1441444122222112144441..", //
    "..1441444122222112144441..", //
    "..1441444122222112144441..", //
    "..1441444122222222144441..", //
    "..1441111111111111144441..", //
    "..1444444444444444444441..", //
    "..1444444444444444444441..", //
    "..1444111111111111114441..", //
    "..1441444444444444441441..", //
    "..1441444444414444441441..", //
    "..1441444444121444441441..", //
    "..1441444441222144441441..", //
    "..1441444412.11214441441..", //
    "..1441444122122221441441..", //
    "..144144122211.222141441..", //
    "..1441411112221211111441..", //
    "..1441444412221214441441..", //
    "..144144441211.214441441..", //
    "..3111111112222211111113..", //
    "..........1111111.........", //
    "..........................", //
};

// The window system's own art. decoded() adds these entries first, then the tool icons, then the
// about picture.
const IconArt kWindowSystemArt[] = {
    {IconId::Corner, 26, 26, kCornerRows},
    {IconId::DiskLoad, 26, 26, kDiskLoadRows},
    {IconId::DiskSave, 26, 26, kDiskSaveRows},
};

// Digits 1 to 9 map to pens 1 to 9 and letters A to K map to pens 10 to 20; any other character,
// '.' and '0' included, gives pen 0.
uint8_t penOf(char c) {
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'K') return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

// Holds an Icon slot for every IconId and owns the decoded pixel buffers that those slots point
// into.
struct Decoded {
    std::array<Icon, static_cast<size_t>(IconId::Count)> icons;
    std::vector<std::vector<uint8_t>> pixels;

    void add(const IconArt& art) {
        std::vector<uint8_t> p;
        // Reserves the exact size, so filling the buffer row by row never reallocates it.
        p.reserve(static_cast<size_t>(art.width) * art.height);
        for (int y = 0; y < art.height; ++y) {
            // Each row must be exactly the declared width; a shorter or longer row fails the
            // assertion.
            TY_ASSERT(std::strlen(art.rows[y]) == static_cast<size_t>(art.width), "icons");
            for (int x = 0; x < art.width; ++x) p.push_back(penOf(art.rows[y][x]));
        }
        // Moving the vector keeps its heap buffer, so the data() taken from pixels.back() stays
        // valid even if the outer vector grows later.
        pixels.push_back(std::move(p));
        // An id seen twice overwrites its earlier slot, while the old buffer stays in pixels.
        Icon& icon = icons[static_cast<size_t>(art.id)];
        icon.width = art.width;
        icon.height = art.height;
        icon.pixels = pixels.back().data();
    }
};

const Decoded& decoded() {
    // Decoded once, on first use, through a function-local static, which C++ initialises only once
    // even when several threads call at the same time.
    static const Decoded all = [] {
        Decoded d;
        d.pixels.reserve(static_cast<size_t>(IconId::Count));
        for (const IconArt& art : kWindowSystemArt) d.add(art);
        for (int i = 0; i < kToolIconArtCount; ++i) d.add(kToolIconArt[i]);
        d.add(kAboutArt);
        // Every IconId must have received art; a slot that was left empty fails here.
        for (const Icon& icon : d.icons) TY_ASSERT(icon.pixels, "icons");
        return d;
    }();
    return all;
}

} // namespace

// Returns a reference into the static table, valid for the rest of the program.
const Icon& icon(IconId id) {
    return decoded().icons[static_cast<size_t>(id)];
}

// The offsets keep their defaults. The pixels point at the shared decoded icon rather than a copy,
// and const is cast away to fit GuiImage's pointer type.
GuiImage iconImage(IconId id) {
    const Icon& i = icon(id);
    GuiImage image;
    image.pitch = image.visibleWidth = i.width;
    image.height = image.visibleHeight = i.height;
    image.mode = kCopyPens;
    image.pixels = const_cast<uint8_t*>(i.pixels);
    return image;
}
