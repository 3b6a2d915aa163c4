/*
 * Reads BDF text in one pass, collecting font-wide metrics and a list of raw glyphs, then draws
 * each glyph into a cell of the font's full height and packs the cells into a FontSheet. Parser
 * hands out one keyword per line with the rest of the line as argument text, and it counts lines
 * so that failures name the line. The finish lambda copies Parser's message into the caller's
 * error. Each glyph's encoding becomes a code page 850 code, either through Unicode conversion or
 * as is, and the first glyph to claim a code keeps it.
 */
#include "tools/bdf2fnt/BdfFont.h"

#include "platform/Cp850.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Glyph cells and fonts larger than this are refused.
constexpr int kMaxCell = 1024;

// Glyph data as read. An encoding of -1, or any negative ENCODING value, means the glyph gets no
// code and is skipped. The rows are hex strings that are never checked against width, so short
// rows simply read as blank.
struct BdfGlyph {
    int encoding = -1;
    int advance = -1; // DWIDTH x; -1 when the glyph gives none
    int width = 0, height = 0, xoff = 0, yoff = 0;
    std::vector<std::string> rows; // hex
};

struct Parser {
    std::istringstream in;
    int lineNo = 0;
    std::string error;

    explicit Parser(const std::string& text) : in(text) {}

    // Skips blank and COMMENT lines and strips a trailing CR so that CRLF files parse.
    // args.clear() resets the fail and eof flags left by the previous extraction; without it,
    // every later read from args would fail.
    bool next(std::string& keyword, std::istringstream& args) {
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::istringstream words(line);
            if (!(words >> keyword) || keyword == "COMMENT") continue;
            std::string rest;
            std::getline(words, rest);
            args.clear();
            args.str(rest);
            return true;
        }
        return false;
    }
    bool fail(const std::string& what) {
        // lineNo is the last line next() read, which is the line that caused the failure.
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    }
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bit of column x in a hex row (the first byte's high bit is column 0).
bool bitAt(const std::string& row, int x) {
    // Each hex digit holds four columns, high bit first. For example, with row "A0" and x = 2,
    // digit 0 is 'A' = 1010, the shift is 1, and the result is 1. Columns past the row's digits
    // read as 0.
    size_t digit = static_cast<size_t>(x / 4);
    if (digit >= row.size()) return false;
    return (hexDigit(row[digit]) >> (3 - x % 4)) & 1;
}

// Drops leading whitespace and one pair of surrounding double quotes, so "ISO10646" becomes
// ISO10646. Text without quotes is returned as it is.
std::string unquote(std::istringstream& args) {
    std::string rest;
    std::getline(args >> std::ws, rest);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    return rest;
}

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

} // namespace

bool convertBdf(const std::string& text, const BdfOptions& options, BdfConversion& out,
                std::string& error) {
    Parser p(text);
    std::string keyword;
    std::istringstream args;
    if (!p.next(keyword, args) || keyword != "STARTFONT") {
        error = "not a BDF font (no STARTFONT)";
        return false;
    }

    int boxHeight = 0, boxYoff = 0;
    bool haveBox = false;
    int ascent = -1, descent = -1, fontAdvance = -1;
    std::string registry, encodingName;
    std::vector<BdfGlyph> glyphs;
    bool ended = false;

    auto finish = [&](bool ok) {
        if (!ok) error = p.error;
        return ok;
    };

    // Keywords this loop does not know are ignored. Properties such as FONT_ASCENT are matched
    // wherever they appear at font level.
    while (!ended && p.next(keyword, args)) {
        if (keyword == "FONTBOUNDINGBOX") {
            int w;
            int xoff;
            // w and xoff are read only to reach the vertical values. The horizontal part of the
            // box is not used.
            if (!(args >> w >> boxHeight >> xoff >> boxYoff))
                return finish(p.fail("FONTBOUNDINGBOX needs four numbers"));
            haveBox = true;
        } else if (keyword == "FONT_ASCENT") {
            args >> ascent;
        } else if (keyword == "FONT_DESCENT") {
            args >> descent;
        } else if (keyword == "CHARSET_REGISTRY") {
            registry = unquote(args);
        } else if (keyword == "CHARSET_ENCODING") {
            encodingName = unquote(args);
        } else if (keyword == "DWIDTH") {
            // A font-level DWIDTH is the fallback advance for glyphs that give none.
            args >> fontAdvance;
        } else if (keyword == "STARTCHAR") {
            BdfGlyph g;
            bool inBitmap = false;
            bool closed = false;
            while (p.next(keyword, args)) {
                // Leaving on ENDFONT or a new STARTCHAR skips setting closed, so the glyph then
                // fails as lacking ENDCHAR.
                if (keyword == "ENDFONT" || keyword == "STARTCHAR") break;
                // After BITMAP, every line up to ENDCHAR is a hex row, taken from its first word.
                // More rows than the BBX height is an error. Fewer rows are accepted and leave the
                // bottom blank.
                if (inBitmap && keyword != "ENDCHAR") {
                    if (static_cast<int>(g.rows.size()) >= g.height)
                        return finish(p.fail("more bitmap rows than BBX gives"));
                    for (char c : keyword)
                        if (hexDigit(c) < 0) return finish(p.fail("bad hex row '" + keyword + "'"));
                    g.rows.push_back(keyword);
                } else if (keyword == "ENCODING") {
                    if (!(args >> g.encoding)) return finish(p.fail("ENCODING needs a number"));
                } else if (keyword == "DWIDTH") {
                    if (!(args >> g.advance)) return finish(p.fail("DWIDTH needs a number"));
                } else if (keyword == "BBX") {
                    if (!(args >> g.width >> g.height >> g.xoff >> g.yoff))
                        return finish(p.fail("BBX needs four numbers"));
                    // These bounds keep cell sizes and offsets small enough for the arithmetic
                    // below.
                    if (!inRange(g.width, 0, kMaxCell) || !inRange(g.height, 0, kMaxCell) ||
                        !inRange(g.xoff, -kMaxCell, kMaxCell) ||
                        !inRange(g.yoff, -kMaxCell, kMaxCell))
                        return finish(p.fail("BBX out of range"));
                } else if (keyword == "BITMAP") {
                    inBitmap = true;
                } else if (keyword == "ENDCHAR") {
                    closed = true;
                    break;
                }
            }
            if (!closed) return finish(p.fail("glyph without ENDCHAR"));
            glyphs.push_back(std::move(g));
        } else if (keyword == "ENDFONT") {
            ended = true;
        }
    }
    if (!ended) {
        error = "no ENDFONT";
        return false;
    }

    // Missing metrics come from the bounding box: ascent is box height plus its y offset, and
    // descent is minus the offset. For example, FONTBOUNDINGBOX 8 16 0 -4 gives ascent 12, descent
    // 4 and height 16.
    if (ascent < 0) ascent = haveBox ? boxHeight + boxYoff : -1;
    if (descent < 0) descent = haveBox ? -boxYoff : -1;
    if (ascent < 0 || descent < 0 || ascent + descent <= 0 || ascent + descent > kMaxCell) {
        error = "no usable font height (FONT_ASCENT, FONT_DESCENT or FONTBOUNDINGBOX)";
        return false;
    }
    int height = ascent + descent;

    BdfMapping mapping = options.mapping;
    // The registry is compared case-insensitively. ISO10646 is read as Unicode, and so is ISO8859
    // with encoding "1" or no encoding, since Latin-1 codes equal their Unicode code points.
    // Anything else, including a missing registry, is read as raw codes.
    if (mapping == BdfMapping::kAuto) {
        std::string reg = registry;
        std::transform(reg.begin(), reg.end(), reg.begin(), ::toupper);
        bool latin1 = reg == "ISO8859" && (encodingName.empty() || encodingName == "1");
        mapping = reg == "ISO10646" || latin1 ? BdfMapping::kUnicode : BdfMapping::kRaw;
    }

    // Codes that no glyph claims keep a default-constructed bitmap in cells.
    std::vector<GlyphBitmap> cells(fontfile::kGlyphCount);
    std::vector<bool> taken(fontfile::kGlyphCount, false);
    BdfConversion result;
    for (const BdfGlyph& g : glyphs) {
        int code = -1;
        if (g.encoding >= 0) {
            // In raw mapping, encodings from 0 up to kGlyphCount - 1 are used as codes and larger
            // ones are dropped. A negative result from unicodeToCp850 also leaves the glyph
            // without a code.
            code = mapping == BdfMapping::kUnicode
                       ? platform::unicodeToCp850(static_cast<uint32_t>(g.encoding))
                       : (g.encoding < fontfile::kGlyphCount ? g.encoding : -1);
        }
        // A later glyph that maps to an already taken code is skipped and counted.
        if (code < 0 || taken[code]) {
            ++result.skipped;
            continue;
        }
        taken[code] = true;
        ++result.glyphs;
        // The advance comes from the glyph's own DWIDTH, else the font's DWIDTH, else the right
        // edge of the glyph's ink box.
        int advance = g.advance >= 0     ? g.advance
                      : fontAdvance >= 0 ? fontAdvance
                                         : g.xoff + g.width;
        // The cell is widened to hold ink right of the advance. For example, advance 6 with a BBX
        // 7 wide at xoff 0 gives width 7. Ink left of column 0, from a negative xoff, is clipped
        // below.
        int width = std::clamp(std::max(advance, g.xoff + g.width), 0, kMaxCell);
        GlyphBitmap& cell = cells[code];
        cell.width = width;
        cell.pixels.assign(static_cast<size_t>(width) * height, 0);
        // Take ascent 12 and BBX height 10 with yoff -2: top is 12 - 8 = 4, so the rows fill cell
        // rows 4 to 13. The baseline is at row 12, so the last two rows sit below it.
        int top = ascent - (g.yoff + g.height); // cell row of the bitmap's first row
        for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) {
            int y = top + r;
            if (y < 0 || y >= height) continue;
            for (int c = 0; c < g.width; ++c) {
                int x = g.xoff + c;
                if (x >= 0 && x < width && bitAt(g.rows[r], c))
                    cell.pixels[static_cast<size_t>(y) * width + x] =
                        static_cast<uint8_t>(options.ink);
            }
        }
    }
    // Whether the packed strip is too wide can only be checked after pack has laid out every cell.
    result.sheet = FontSheet::pack(height, cells);
    if (result.sheet.stripWidth > fontfile::kMaxDimension) {
        error = "the glyphs are too wide for one strip";
        return false;
    }
    out = std::move(result);
    return true;
}
