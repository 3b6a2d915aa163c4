#pragma once

#include "files/DirectoryList.h"
#include "files/VolumeList.h"
#include "gui/GuiObject.h"

#include <cstdint>
#include <memory>
#include <string>

class Button;
class Requester;
class ScrollList;
class TextEntry;
class Window;

// The gadgets that pick a file: the list of the directory (or of the
// volumes), the "Pattern:", "Path:" and "Filename:" fields, the confirm and
// cancel buttons, "MkDir" and "Volumes". Its owner hears every answer through
// the callback. Names are shown in the GUI's code page; the file names it
// gives back are the file system's own bytes.
class FileRequester : public GuiObject {
public:
    enum Answer { kNone = -1, kCancel = 0, kConfirm = 1, kPicked = 2 };
    using Callback = void (*)(FileRequester* requester, void* data);

    // The group at (x, y) of window, w x h, labels in a column c wide. Scans
    // the current directory and lists it.
    FileRequester(Window* window, int x, int y, int w, int h, int c, const char* confirmLabel,
                  const char* cancelLabel);
    ~FileRequester() override;

    void handle() override;

    // The path, a "/" when needed, and the file name; a file name that starts
    // with "/" or "~" stands alone.
    std::string fileName() const;
    // The pattern field and the listing's pattern become text.
    void setPattern(const char* text);
    // Lists the path anew: text (code page 850, "~" for the home directory,
    // relative to the current path unless it starts with "/"); leaves volumes mode.
    void setPath(const char* text);
    // Scans again and refills the list.
    void rescan();
    int answer() const { return answer_; }
    void setCallback(Callback callback, void* data) {
        callback_ = callback;
        callbackData_ = data;
    }
    bool volumesMode() const { return volumesMode_ != 0; }

    // What the owner and the tests reach.
    DirectoryList& directory() { return directory_; }
    VolumeList& volumes() { return volumes_; }
    ScrollList& list() { return *list_; }
    TextEntry& patternField() { return *pattern_; }
    TextEntry& pathField() { return *path_; }
    TextEntry& nameField() { return *name_; }
    Button& confirmButton() { return *confirm_; }
    Button& cancelButton() { return *cancel_; }
    Button& makeDirButton() { return *makeDir_; }
    Button& volumesButton() { return *volumesButton_; }
    // The y of the pattern, path and file-name rows.
    int rowY(int row) const { return rowY_[row]; }

    // Clicks, without the mouse: pick list entry index; the buttons.
    void pick(int index);
    void confirm() { setAnswer(kConfirm); }
    void cancel() { setAnswer(kCancel); }
    // Makes the directory named in the file-name field inside the path and
    // enters it. Without a name, or when it cannot be made, says why in a
    // message requester and gives false.
    bool makeDirectory();
    // The message requester, once it has been needed.
    Requester* messageRequester() { return message_.get(); }
    // Switches between the volumes and the directory.
    void toggleVolumes();

private:
    static void listPicked(GuiObject*, void* self);
    static void patternEntered(GuiObject*, void* self);
    static void pathEntered(GuiObject*, void* self);
    static void nameEntered(GuiObject*, void* self);
    static void confirmPressed(GuiObject*, void* self);
    static void cancelPressed(GuiObject*, void* self);
    static void makeDirPressed(GuiObject*, void* self);
    static void volumesPressed(GuiObject*, void* self);
    static void drawLabels(Window* window, void* self);

    void fill();
    void setAnswer(int code);
    // Lists the directory at the file-system path given.
    void enter(const std::string& path);
    // Text of a field as a file-system name; the picked name when the field
    // still shows it.
    std::string typedName(const std::string& text, const std::string& real) const;
    std::string expand(const std::string& name) const;
    // Shows two lines in "TESSIL ERROR MESSAGE" over the requester, which
    // stays modal afterwards.
    void showMessage(const std::string& first, const std::string& second);
    static void messageAnswered(Requester*, void* self);

    std::unique_ptr<ScrollList> list_;
    std::unique_ptr<TextEntry> pattern_, path_, name_;
    std::unique_ptr<Button> confirm_, cancel_;
    std::unique_ptr<Button> makeDir_, volumesButton_;
    int volumesMode_ = 0;
    int width_, height_, labelWidth_;
    int rowY_[3];
    DirectoryList directory_;
    VolumeList volumes_;
    int answer_ = kNone;
    Callback callback_ = nullptr;
    void* callbackData_ = nullptr;
    std::string pickedName_; // the real bytes of the file picked last
    int lastPick_ = -1;      // for a double click: the entry and its tick
    uint32_t lastPickTick_ = 0;
    std::string messageText_[2];
    const char* messageLines_[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<Requester> message_;
};
