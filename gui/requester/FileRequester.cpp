/*
 * Builds a file requester inside a window: a scroll list of the current directory or of the
 * volumes, text fields for pattern, path and file name, whose labels are drawn by a redraw hook,
 * and the confirm, cancel, MkDir and Volumes buttons. Each gadget's action is a static function
 * that receives the requester as its data pointer and calls a member. directory_ holds the path,
 * the pattern and the scanned entries; every change goes through enter or rescan, which rescan,
 * rewrite the path field and refill the list. Results go out through setAnswer to the callback.
 */
#include "gui/requester/FileRequester.h"

#include "base/Assert.h"
#include "files/FileNameText.h"
#include "gui/GuiMessage.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/WindowSystem.h"
#include "gui/font/TextContext.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/TextEntry.h"
#include "gui/requester/Requester.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int kFieldLimit = 384;
constexpr int kFieldHeight = 16;
constexpr int kButtonHeight = 15;
constexpr int kRowSpacing = 2;
constexpr int kDirectoryPen = 5;
constexpr int kFilePen = 1;
// The tick difference is unsigned, so it stays correct when the counter wraps.
constexpr uint32_t kDoubleClickTicks = 8; // about 0.4 s
constexpr int kKeyEscape = 0x01;
constexpr int kKeyEnter = 0x1C;

bool isDirectory(const std::string& path) {
    struct stat info;
    // An empty path or a failed stat counts as not a directory.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FileRequester::FileRequester(Window* window, int x, int y, int w, int h, int c,
                             const char* confirmLabel, const char* cancelLabel)
    : GuiObject(x, y, window, -1), width_(w), height_(h), labelWidth_(c) {
    // Buttons are 60 wide when half the width is at least 64, otherwise half the width minus 4: w
    // = 100 gives 46.
    const int b = w / 2 >= 64 ? 60 : w / 2 - 4;
    // With y = 0 and h = 200 the buttons sit at 181, the name field at 161, the path at 141, the
    // pattern at 121, and the list gets 119 rows.
    const int y1 = y + h - 19;
    confirm_ = std::make_unique<Button>(this, x, y1, b, kButtonHeight);
    confirm_->setLabel(confirmLabel);
    confirm_->setAction(confirmPressed, this);
    cancel_ = std::make_unique<Button>(this, x + w - b, y1, b, kButtonHeight);
    cancel_->setLabel(cancelLabel);
    cancel_->setAction(cancelPressed, this);

    const int y2 = y1 - 20, y3 = y2 - 20, y4 = y3 - 20;
    rowY_[0] = y4;
    rowY_[1] = y3;
    rowY_[2] = y2;
    name_ = std::make_unique<TextEntry>(this, x + c, y2, w - c, kFieldHeight, kFieldLimit, "", 0);
    name_->setAction(nameEntered, this);
    path_ = std::make_unique<TextEntry>(this, x + c, y3, w - c, kFieldHeight, kFieldLimit, "", 0);
    path_->setAction(pathEntered, this);
    // Leaves 124 pixels for the two 60-wide buttons placed at w - 122 and w - 60; the width is
    // clamped at 0.
    pattern_ = std::make_unique<TextEntry>(this, x + c, y4, std::max(w - c - 124, 0), kFieldHeight,
                                           kFieldLimit, "*.*", 0);
    pattern_->setAction(patternEntered, this);
    // The next links form the cycle pattern, path, name and back to pattern, and the previous
    // links run the other way.
    pattern_->setNextEntry(path_.get());
    path_->setNextEntry(name_.get());
    name_->setNextEntry(pattern_.get());
    pattern_->setPreviousEntry(name_.get());
    path_->setPreviousEntry(pattern_.get());
    name_->setPreviousEntry(path_.get());

    makeDir_ = std::make_unique<Button>(this, x + w - 122, y4, 60, kButtonHeight);
    makeDir_->setLabel("MkDir");
    makeDir_->setAction(makeDirPressed, this);
    volumesButton_ = std::make_unique<Button>(this, x + w - 60, y4, 60, kButtonHeight);
    volumesButton_->setLabel("Volumes");
    volumesButton_->setAction(volumesPressed, this);

    TY_ASSERT_TEXT((y4 - y - 2) > 0, "(yy-y-2)>0", "filereq");
    list_ = std::make_unique<ScrollList>(this, x, y, w, y4 - y - 2, kRowSpacing);
    list_->setAction(listPicked, this);

    // The destructor removes this hook again, so it never runs on a destroyed requester.
    if (window) window->addRedrawHook(drawLabels, this);
    volumes_.build();
    rescan();
}

FileRequester::~FileRequester() {
    if (window()) window()->removeRedrawHook(drawLabels, this);
}

void FileRequester::handle() {
    // The base class handles the message first; the keys below then count only when no field is
    // editing.
    GuiObject::handle();
    // Escape cancels and Enter confirms while no field is being edited.
    GuiMessage* m = windowSystem().poll().current;
    if (!m || m->messageClass != KEY || m->keyPrefix != 0) return;
    if (pattern_->isEditing() || path_->isEditing() || name_->isEditing()) return;
    if (m->keyCode == kKeyEscape) setAnswer(kCancel);
    if (m->keyCode == kKeyEnter) setAnswer(kConfirm);
}

void FileRequester::drawLabels(Window* window, void* self) {
    FileRequester* r = static_cast<FileRequester*>(self);
    static const char* const kLabels[3] = {"Pattern:", "Path:", "Filename:"};
    for (int i = 0; i < 3; ++i)
        windowText(window->windowRec(), r->x_ + 2, r->rowY_[i] + 4, r->labelWidth_ - 4, 0, 1,
                   kTextLeft, kLabels[i]);
}

std::string FileRequester::expand(const std::string& name) const {
    // Only "~" alone or "~/..." takes HOME; "~name" is treated as relative, and an unset HOME
    // turns "~/a" into "/a".
    if (!name.empty() && name[0] == '~' && (name.size() == 1 || name[1] == '/')) {
        const char* home = std::getenv("HOME");
        return std::string(home ? home : "") + name.substr(1);
    }
    if (!name.empty() && name[0] == '/') return name;
    // Any other relative name is taken from the current directory.
    return DirectoryList::join(directory_.path(), name);
}

std::string FileRequester::typedName(const std::string& text, const std::string& real) const {
    // While the field still shows the display form of the picked name, the real name comes back
    // unchanged; other text is converted.
    if (!real.empty() && text == displayName(real)) return real;
    return fileSystemName(text);
}

std::string FileRequester::fileName() const {
    const std::string name = typedName(name_->text(), pickedName_);
    // An empty name stands for the directory itself.
    if (name.empty()) return directory_.path();
    return expand(name);
}

void FileRequester::setPattern(const char* text) {
    pattern_->setText(text);
    directory_.setPattern(fileSystemName(text ? text : ""));
}

void FileRequester::setPath(const char* text) {
    std::string typed = typedName(text ? text : "", directory_.path());
    // An empty path is passed on without expanding.
    enter(typed.empty() ? typed : expand(typed));
}

void FileRequester::enter(const std::string& path) {
    // Entering any directory leaves the volumes list.
    volumesMode_ = 0;
    directory_.setPath(path);
    rescan();
}

void FileRequester::rescan() {
    directory_.scan();
    path_->setText(displayName(directory_.path()).c_str());
    // A click after a rescan cannot pair with a click before it into a double click.
    lastPick_ = -1;
    fill();
}

void FileRequester::fill() {
    list_->clear();
    if (volumesMode_) {
        for (TyIterator<std::string> it(volumes_.entries()); it; ++it)
            list_->appendEntry(displayName(*it).c_str());
    } else {
        for (TyIterator<DirEntry> it(directory_.entries()); it; ++it)
            list_->appendEntry(displayName((*it).name).c_str(),
                               (*it).isDirectory() ? kDirectoryPen : kFilePen);
    }
    list_->contentsChanged();
}

void FileRequester::setAnswer(int code) {
    answer_ = code;
    if (callback_) callback_(this, callbackData_);
    // answer_ holds the code only during the callback; afterwards it reads kNone again.
    answer_ = kNone;
}

void FileRequester::pick(int index) {
    // A negative index, meaning no selection, is ignored; indices are checked against whichever
    // list is shown.
    if (index < 0) return;
    if (volumesMode_) {
        if (index >= volumes_.size()) return;
        enter(volumes_.entries()[index]);
    } else {
        if (index >= directory_.entries().size()) return;
        // Copied, because enter and rescan below replace the entries.
        const DirEntry entry = directory_.entries()[index];
        if (!entry.isDirectory()) {
            pickedName_ = entry.name;
            name_->setText(displayName(entry.name).c_str());
            const uint32_t now = windowSystem().clock().ticks();
            // The same index within 8 ticks is a double click, which reports kPicked and then
            // kConfirm.
            const bool twice = lastPick_ == index && now - lastPickTick_ <= kDoubleClickTicks;
            lastPick_ = index;
            lastPickTick_ = now;
            setAnswer(kPicked);
            if (twice) setAnswer(kConfirm);
            return;
        }
        // "." rescans the same directory and ".." goes to the parent.
        if (entry.name == ".")
            rescan();
        else if (entry.name == "..")
            enter(DirectoryList::parent(directory_.path()));
        else
            enter(DirectoryList::join(directory_.path(), entry.name));
    }
    // Picks of directories and volumes also report kPicked, after the list has been refilled.
    setAnswer(kPicked);
}

bool FileRequester::makeDirectory() {
    const std::string name = typedName(name_->text(), pickedName_);
    if (name.empty()) {
        showMessage("Type the new directory's name", "in Filename: first.");
        return false;
    }
    const std::string path = expand(name);
    // The new directory is made relative to the current one unless the name is absolute or starts
    // with "~"; errno is read right after the failure.
    if (mkdir(path.c_str(), 0777) != 0) {
        showMessage("Cannot make the directory:", std::strerror(errno));
        return false;
    }
    // On success the field is cleared and the requester goes into the new directory.
    name_->setText("");
    pickedName_.clear();
    enter(path);
    return true;
}

void FileRequester::showMessage(const std::string& first, const std::string& second) {
    Screen* screen = window() ? window()->screen() : nullptr;
    if (!screen) return;
    messageText_[0] = first;
    messageText_[1] = second;
    // The line pointers point into member strings, so they stay valid while the requester shows
    // them; kOk ends with a null.
    messageLines_[0] = messageText_[0].c_str();
    messageLines_[1] = messageText_[1].c_str();
    static const char* const kOk[] = {"Ok", nullptr};
    // The message requester is made once and reused with new lines.
    if (!message_) {
        message_ =
            std::make_unique<Requester>(screen, 320, "TESSIL ERROR MESSAGE", messageLines_, kOk);
        message_->setCompletion(messageAnswered, this);
    } else {
        message_->setLines(messageLines_);
    }
    message_->show();
}

void FileRequester::messageAnswered(Requester*, void* self) {
    // Answering unblocks every window; the requester's own stays modal.
    FileRequester* r = static_cast<FileRequester*>(self);
    if (r->window() && r->window()->isOpen() && r->window()->screen())
        r->window()->screen()->blockAllBut(r->window());
}

void FileRequester::toggleVolumes() {
    // Only the list is refilled; fill picks its source from volumesMode_.
    volumesMode_ = !volumesMode_;
    fill();
}

void FileRequester::listPicked(GuiObject*, void* self) {
    FileRequester* r = static_cast<FileRequester*>(self);
    r->pick(r->list_->selectedIndex());
}

void FileRequester::patternEntered(GuiObject*, void* self) {
    FileRequester* r = static_cast<FileRequester*>(self);
    r->directory_.setPattern(fileSystemName(r->pattern_->text()));
    r->rescan();
}

void FileRequester::pathEntered(GuiObject*, void* self) {
    FileRequester* r = static_cast<FileRequester*>(self);
    r->setPath(r->path_->text());
}

void FileRequester::nameEntered(GuiObject*, void* self) {
    FileRequester* r = static_cast<FileRequester*>(self);
    // Enter on a directory's name goes into it; on any other name it confirms.
    const std::string name = r->typedName(r->name_->text(), r->pickedName_);
    // An empty field does nothing.
    if (name.empty()) return;
    const std::string full = r->expand(name);
    if (isDirectory(full)) {
        r->name_->setText("");
        r->pickedName_.clear();
        r->enter(full);
        return;
    }
    // Any name that is not an existing directory, including one that does not exist yet, confirms.
    r->setAnswer(kConfirm);
}

void FileRequester::confirmPressed(GuiObject*, void* self) {
    static_cast<FileRequester*>(self)->setAnswer(kConfirm);
}

void FileRequester::cancelPressed(GuiObject*, void* self) {
    static_cast<FileRequester*>(self)->setAnswer(kCancel);
}

void FileRequester::makeDirPressed(GuiObject*, void* self) {
    static_cast<FileRequester*>(self)->makeDirectory();
}

void FileRequester::volumesPressed(GuiObject*, void* self) {
    static_cast<FileRequester*>(self)->toggleVolumes();
}
