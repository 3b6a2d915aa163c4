#pragma once

#include "files/PictureFile.h"

#include <memory>
#include <vector>

class FileRequester;
class GuiObject;
class Screen;
class ScrollList;
class Window;

// One line of a picture requester's format list: a format's name, its file
// pattern, its loader or saver, and the panel of its options.
class FormatEntry {
public:
    FormatEntry() = default;
    FormatEntry(const FormatEntry&) = delete;
    FormatEntry& operator=(const FormatEntry&) = delete;
    virtual ~FormatEntry() = default;

    virtual const char* name() const = 0;
    // "*" for every file.
    virtual const char* extension() const = 0;
    virtual PictureFile& file() = 0;
    // Creates the option gadgets in window, in the panel at (x, y), w x h;
    // nothing for formats without options.
    virtual void showOptions(Window*, int, int, int, int) {}
    // Destroys them.
    virtual void hideOptions() {}
    // Takes what the option fields show into the loader or saver (typed
    // numbers count without Enter).
    virtual void readOptions() {}

    // The pattern field's text for this format: "*." and the extension, with
    // the other extensions of the format after ";".
    virtual const char* pattern() const = 0;
};

// The requester window with a format list, the format's options and a
// FileRequester: 500 x 350, centred. show() blocks the other windows and
// returns; the answer comes through the completion once the user confirms
// or cancels. Created once, reused: path, pattern, file name, format and
// options persist.
class PictureRequester {
public:
    using Completion = void (*)(PictureRequester* requester, void* data);
    static constexpr int kWidth = 500, kHeight = 350, kListWidth = 200;
    static constexpr int kRunning = -10;

    virtual ~PictureRequester();
    PictureRequester(const PictureRequester&) = delete;
    PictureRequester& operator=(const PictureRequester&) = delete;

    // Opens the window in front of every other (which it blocks).
    void show(Completion completion, void* data);
    // kRunning while shown, then 1 confirmed or 0 cancelled.
    int result() const { return result_; }

    // The format entry selected; the list always has one.
    int selected() const;
    void selectFormat(int index);
    FormatEntry& entry(int index) { return *entries_[static_cast<size_t>(index)]; }
    int formatCount() const { return static_cast<int>(entries_.size()); }

    Window& window() { return *window_; }
    FileRequester& fileRequester() { return *fileRequester_; }
    ScrollList& formatList() { return *formatList_; }

protected:
    PictureRequester(Screen* screen, const char* title, const char* confirmLabel);
    // Called by the derived constructor once the entries are in.
    void addEntries(std::vector<std::unique_ptr<FormatEntry>> entries);
    FormatEntry& chosenEntry();

private:
    static void fileAnswered(FileRequester* requester, void* self);
    static void formatPicked(GuiObject*, void* self);
    // The pattern and name of the selected format, its options shown.
    void formatChanged();
    void finish(int result);

    std::unique_ptr<Window> window_;
    std::unique_ptr<ScrollList> formatList_;
    std::unique_ptr<FileRequester> fileRequester_;
    Screen* screen_;
    int result_ = 0;
    std::vector<std::unique_ptr<FormatEntry>> entries_;
    Completion completion_ = nullptr;
    void* completionData_ = nullptr;
};

// "Load Picture": UNIVERSAL, GIF, IFF-ILBM, PCX, PBM, RAW (with its size,
// palette position and bits per gun), TGA.
class LoadPictureRequester : public PictureRequester {
public:
    explicit LoadPictureRequester(Screen* screen);
    // The loader of the selected format, its name set to the chosen file.
    PictureLoader& chosen();
};

// "Save Picture": GIF, PCX, IFF-ILBM, PBM, RAW (palette position, bits per
// gun), TGA.
class SavePictureRequester : public PictureRequester {
public:
    explicit SavePictureRequester(Screen* screen);
    // The saver of the selected format, its name set to the chosen file.
    PictureSaver& chosen();
};
