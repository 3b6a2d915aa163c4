/*
 * Loads, edits and saves the program settings as a whitespace-separated text of keys followed by
 * numbers. Preferences keeps two records: current_, which the program uses, and edit_, which the
 * setters change; use() copies edit_ into current_ and calls the optional undo-resize and redraw
 * callbacks, previous() discards edits, and save() writes edit_. parse splits the text with
 * SettingsScanner, lowercases each key and reads that key's numbers into a record; read collects
 * the whole file before parsing.
 */
#include "base/Preferences.h"

#include "palette/DefaultPalette.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

// The destructor clears this pointer only when it names the object being destroyed.
Preferences* preferences = nullptr;

PreferencesRecord::PreferencesRecord() : palette(defaultPalette()) {
    // The default pattern is the diagonal: cell (r, c) is 1 exactly where r equals c.
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) pattern[r][c] = r == c ? 1 : 0;
    }
}

namespace {

// Reads a settings text the way scanf's "%255s" and "%d" would, without their pitfalls:
// tokens are clipped at 255 characters (the rest is the next token), numbers saturate at the
// int range, and a number that fails to read is left in place for the next token.
class SettingsScanner {
public:
    // A 300-character word therefore reads as two tokens, of 255 and 45 characters.
    static constexpr size_t kMaxToken = 255;

    explicit SettingsScanner(std::string_view text) : text_(text) {}

    bool token(std::string& out) {
        skipSpace();
        if (pos_ >= text_.size()) return false;
        size_t start = pos_;
        while (pos_ < text_.size() && pos_ - start < kMaxToken && !isSpace(text_[pos_])) pos_++;
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    bool number(int& out) {
        skipSpace();
        size_t p = pos_;
        bool negative = false;
        // pos_ moves only when a digit follows, so "-x" fails and stays in place for token().
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
        if (p >= text_.size() || !isDigit(text_[p])) return false;
        long long value = 0;
        for (; p < text_.size() && isDigit(text_[p]); p++) {
            // Once the value exceeds INT_MAX, further digits are consumed but ignored, which keeps
            // it inside long long; the clamp then gives INT_MAX for "99999999999" and INT_MIN for
            // its negative.
            if (value <= INT_MAX) value = value * 10 + (text_[p] - '0');
        }
        if (negative) value = -value;
        out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
        pos_ = p;
        return true;
    }

    // Reads up to n numbers, stopping at the first that fails; answers how many were read.
    int numbers(int* out, int n) {
        int read = 0;
        while (read < n && number(out[read])) read++;
        return read;
    }

private:
    static bool isSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) pos_++;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

uint16_t shiftedComponent(int value) {
    // Moves an 8-bit component into the high byte of 16 bits: 255 gives 0xFF00. Only the low 8
    // bits of value survive, so 300 acts as 44.
    return static_cast<uint16_t>(unsigned(value) << 8);
}

void readPaletteEntry(SettingsScanner& in, PreferencesRecord& record) {
    int v[4];
    // An entry needs all four numbers; an index outside the palette is ignored after its numbers
    // are consumed.
    if (in.numbers(v, 4) < 4) return;
    if (v[0] < 0 || v[0] >= record.palette.count()) return;
    record.palette.setColor(
        v[0], Color(shiftedComponent(v[1]), shiftedComponent(v[2]), shiftedComponent(v[3])));
}

void readPatternRow(SettingsScanner& in, PreferencesRecord& record) {
    int row;
    if (!in.number(row)) return;
    int cells[8];
    // The cells are read even for a bad row, so they are consumed rather than taken as keys. A
    // short row sets only its first read cells, each kept as its low 8 bits.
    int read = in.numbers(cells, 8);
    if (row < 0 || row >= 8) return;
    for (int c = 0; c < read; c++) record.pattern[row][c] = static_cast<uint8_t>(cells[c]);
}

} // namespace

void Preferences::parse(const char* text, size_t length, PreferencesRecord& record) {
    // A null text is parsed as empty.
    SettingsScanner in(std::string_view(text, text ? length : 0));
    std::string key;
    while (in.token(key)) {
        // Keys match regardless of case, so "Screen_Width:" sets screen_width.
        for (char& ch : key) {
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        }
        // When a value fails to read, the field keeps its old value and the unread text becomes
        // the next key.
        if (key == "screen_height:")
            in.number(record.screen_height);
        else if (key == "screen_width:")
            in.number(record.screen_width);
        else if (key == "buffer_height:")
            in.number(record.buffer_height);
        else if (key == "buffer_width:")
            in.number(record.buffer_width);
        else if (key == "undobuffer_size:")
            in.number(record.undobuffer_size);
        else if (key == "min_drawarea_percent:")
            in.number(record.min_drawarea_percent);
        else if (key == "max_brush_size:")
            in.number(record.max_brush_size);
        else if (key == "palette:")
            readPaletteEntry(in, record);
        else if (key == "pattern:")
            readPatternRow(in, record);
        else if (key == "max_picture_pixels:")
            in.number(record.maxPicturePixels);
        else
            std::printf("Unknown preferences chunk %s", key.c_str());
    }
}

void Preferences::read(FILE* file, PreferencesRecord& record) {
    if (!file) return;
    std::vector<char> text;
    char chunk[4096];
    size_t n;
    // The whole file is gathered first, so the scanner sees one contiguous text.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.insert(text.end(), chunk, chunk + n);
    parse(text.data(), text.size(), record);
}

bool Preferences::write(FILE* file, const PreferencesRecord& record) {
    if (!file) return false;
    std::fprintf(file, "screen_width: %d\n", record.screen_width);
    std::fprintf(file, "screen_height: %d\n", record.screen_height);
    std::fprintf(file, "undobuffer_size: %d\n", record.undobuffer_size);
    std::fprintf(file, "buffer_width: %d\n", record.buffer_width);
    std::fprintf(file, "buffer_height: %d\n", record.buffer_height);
    std::fprintf(file, "min_drawarea_percent: %d\n", record.min_drawarea_percent);
    std::fprintf(file, "max_brush_size: %d\n", record.max_brush_size);
    // Each component is written as the high byte of its 16-bit value, the inverse of
    // shiftedComponent.
    for (int i = 0; i < 256; i++) {
        Color c = record.palette.colorAt(i);
        std::fprintf(file, "palette: %d %d %d %d\n", i, (c.red() >> 8) & 0xff,
                     (c.green() >> 8) & 0xff, (c.blue() >> 8) & 0xff);
    }
    for (int r = 0; r < 8; r++) {
        const uint8_t* p = record.pattern[r].data();
        // Cells are written as 0 or 1 whatever value they hold.
        std::fprintf(file, "pattern: %d %d %d %d %d %d %d %d %d\n", r, p[0] != 0, p[1] != 0,
                     p[2] != 0, p[3] != 0, p[4] != 0, p[5] != 0, p[6] != 0, p[7] != 0);
    }
    // Written only when changed, so that files stay as older versions wrote them.
    if (record.maxPicturePixels != PreferencesRecord::kDefaultMaxPicturePixels)
        std::fprintf(file, "max_picture_pixels: %d\n", record.maxPicturePixels);
    // ferror reports any failure among the earlier writes.
    return !std::ferror(file);
}

int Preferences::maxPicturePixels() const {
    // A limit of zero or less falls back to the default.
    return current_.maxPicturePixels > 0 ? current_.maxPicturePixels
                                           : PreferencesRecord::kDefaultMaxPicturePixels;
}

Preferences::~Preferences() {
    if (preferences == this) preferences = nullptr;
}

Preferences::Preferences(const char* path) {
    if (path) {
        // A missing or unreadable file leaves the record's defaults in place.
        if (FILE* file = std::fopen(path, "r")) {
            read(file, current_);
            std::fclose(file);
        }
    }
    // Editing starts from the values in use.
    edit_ = current_;
}

std::string Preferences::filePath(const std::string& programDirectory) {
    return programDirectory + "tessil.cfg";
}

int Preferences::patternCell(int row, int column) const {
    if (row < 0 || row >= kPatternSize || column < 0 || column >= kPatternSize) return 0;
    // Out-of-range cells answer 0; others answer 0 or 1.
    return current_.pattern[row][column] != 0;
}

void Preferences::setScreenSize(int width, int height) {
    edit_.screen_width = width;
    edit_.screen_height = height;
}

void Preferences::setUndoBufferSize(int size) {
    edit_.undobuffer_size = size;
}

void Preferences::setMinDrawAreaPercent(int percent) {
    edit_.min_drawarea_percent = percent;
}

void Preferences::setMaxBrushSize(int size) {
    edit_.max_brush_size = size;
}

void Preferences::setPatternCell(int row, int column, bool on) {
    if (row < 0 || row >= kPatternSize || column < 0 || column >= kPatternSize) return;
    edit_.pattern[row][column] = on ? 1 : 0;
}

void Preferences::use() {
    // current_ is updated before the callbacks so that they see the new values; either callback
    // may be unset.
    current_ = edit_;
    if (resizeUndo_) resizeUndo_(current_.undobuffer_size);
    if (redrawScreen_) redrawScreen_();
}

void Preferences::previous() {
    edit_ = current_;
}

bool Preferences::save(const char* path) const {
    FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file) return false;
    // The edited values are written, even ones not yet made current by use().
    bool written = write(file, edit_);
    // fclose comes first in the condition, so the file is always closed; it also flushes, so a
    // failure there makes save answer false.
    return std::fclose(file) == 0 && written;
}
