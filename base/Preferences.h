#pragma once

#include "palette/Palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// One set of settings, as kept in tessil.cfg.
struct PreferencesRecord {
    PreferencesRecord();

    int screen_width = 800;
    int screen_height = 600;
    int buffer_width = 320;
    int buffer_height = 200;
    int undobuffer_size = 1024;
    int min_drawarea_percent = 33;
    Palette palette;
    int max_brush_size = 10;
    std::array<std::array<uint8_t, 8>, 8> pattern; // [row][column], 0 or 1; the diagonal by default
    // The most pixels a loaded picture may have; larger files are refused before they are read.
    static constexpr int kDefaultMaxPicturePixels = 1 << 28;
    int maxPicturePixels = kDefaultMaxPicturePixels;

    bool operator==(const PreferencesRecord& other) const = default;
};

// The settings in force (the current record) and the copy that the preferences window edits.
class Preferences {
public:
    static constexpr int kPatternSize = 8;

    // Both records get the defaults; when path names a readable file it is read into the
    // current record, which the edit copy then repeats.
    explicit Preferences(const char* path = nullptr);
    // Clears the program-wide `preferences` when it points here.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // "<programDirectory>tessil.cfg": the file that start-up reads and "Save" writes.
    static std::string filePath(const std::string& programDirectory);

    // Reads settings into record: from a stream, or from a buffer holding a file's bytes.
    // Unknown keys are reported on stdout; anything the record cannot hold is ignored.
    static void read(FILE* file, PreferencesRecord& record);
    static void parse(const char* text, size_t length, PreferencesRecord& record);
    // Writes record in the file format; false when writing fails.
    static bool write(FILE* file, const PreferencesRecord& record);

    // The current record.
    const PreferencesRecord& current() const { return current_; }
    int screenWidth() const { return current_.screen_width; }
    int screenHeight() const { return current_.screen_height; }
    int bufferWidth() const { return current_.buffer_width; }
    int bufferHeight() const { return current_.buffer_height; }
    int undoBufferSize() const { return current_.undobuffer_size; }
    int minDrawAreaPercent() const { return current_.min_drawarea_percent; }
    int maxBrushSize() const { return current_.max_brush_size; }
    // The picture loaders' pixel limit; the default for a value below 1.
    int maxPicturePixels() const;
    // 0 or 1; 0 outside the 8x8 pattern.
    int patternCell(int row, int column) const;
    void getPalette(Palette& into) const { into = current_.palette; }

    // The edit copy, shown and changed by the preferences window.
    const PreferencesRecord& edit() const { return edit_; }
    void setScreenSize(int width, int height);
    void setUndoBufferSize(int size);
    void setMinDrawAreaPercent(int percent);
    void setMaxBrushSize(int size);
    void setPatternCell(int row, int column, bool on);

    // Applying new settings resizes the undo buffer and redraws the screen; the painter and
    // the application hand in how to do that.
    void attachUndoBuffer(std::function<void(int newSize)> resize) { resizeUndo_ = resize; }
    void attachScreenRedraw(std::function<void()> redraw) { redrawScreen_ = redraw; }

    // "Use": the edit copy becomes the current record. A new screen size waits for the next start.
    void use();
    // "Previous": the edit copy goes back to the current record.
    void previous();
    // "Save": writes the edit copy (not the current record) to path.
    bool save(const char* path) const;

private:
    PreferencesRecord current_;
    PreferencesRecord edit_;
    std::function<void(int)> resizeUndo_;
    std::function<void()> redrawScreen_;
};

// The one Preferences object of the run, set at start-up.
extern Preferences* preferences;
