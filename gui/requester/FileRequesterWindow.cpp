/*
 * Puts a FileRequester alone in its own window for choosing any file. The constructor places the
 * requester inside the window and sends its answers to answered. show() stores the completion,
 * marks the result running, blocks every other window and reopens this one. answered then closes
 * the window on the first confirm or cancel.
 */
#include "gui/requester/FileRequesterWindow.h"

#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/requester/FileRequester.h"

FileRequesterWindow::FileRequesterWindow(Screen* screen, int x, int y, int w, int h,
                                         const char* title)
    : screen_(screen) {
    window_ = std::make_unique<Window>(screen, w, h, title ? title : "File", false, x, y, -1);
    fileRequester_ =
        std::make_unique<FileRequester>(window_.get(), 5, 20, w - 10, h - 25, 60, "OK", "CANCEL");
    fileRequester_->setCallback(answered, this);
}

FileRequesterWindow::~FileRequesterWindow() = default;

void FileRequesterWindow::setPattern(const char* text) {
    fileRequester_->setPattern(text);
    fileRequester_->rescan();
}

void FileRequesterWindow::show(Completion completion, void* data) {
    completion_ = completion;
    completionData_ = data;
    result_ = kRunning;
    screen_->blockAllBut(window_.get());
    window_->openAgain();
}

std::optional<std::string> FileRequesterWindow::name() const {
    // Only a confirmed result (1) yields a name; cancelled (0), running (kRunning) or never shown
    // (still 0) all give none.
    if (result_ != 1) return std::nullopt;
    return fileRequester_->fileName();
}

void FileRequesterWindow::answered(FileRequester* requester, void* self) {
    FileRequesterWindow* r = static_cast<FileRequesterWindow*>(self);
    const int code = requester->answer();
    // Once a confirm or cancel has been taken, later answers change nothing, and list picks or
    // kNone never end the dialog.
    if (r->result_ != kRunning) return;
    if (code != FileRequester::kCancel && code != FileRequester::kConfirm) return;
    r->result_ = code;
    r->screen_->unblockAllBut(r->window_.get());
    r->window_->close();
    if (r->completion_) r->completion_(r, r->completionData_);
}
