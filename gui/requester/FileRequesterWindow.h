#pragma once

#include <memory>
#include <optional>
#include <string>

class FileRequester;
class Screen;
class Window;

// A window holding a FileRequester alone, with "OK" and "CANCEL": picks any
// file (fonts, for instance). Like the picture requesters, show() blocks the
// other windows and the answer comes through the completion.
class FileRequesterWindow {
public:
    using Completion = void (*)(FileRequesterWindow* requester, void* data);
    static constexpr int kRunning = -10;

    // A window w x h at (x, y); the title "File" when none is given.
    FileRequesterWindow(Screen* screen, int x, int y, int w, int h, const char* title = nullptr);
    ~FileRequesterWindow();
    FileRequesterWindow(const FileRequesterWindow&) = delete;
    FileRequesterWindow& operator=(const FileRequesterWindow&) = delete;

    void setPattern(const char* text);
    void show(Completion completion, void* data);
    // kRunning while shown, then 1 confirmed or 0 cancelled.
    int result() const { return result_; }
    // The chosen file after a confirm; none otherwise.
    std::optional<std::string> name() const;

    Window& window() { return *window_; }
    FileRequester& fileRequester() { return *fileRequester_; }

private:
    static void answered(FileRequester* requester, void* self);

    std::unique_ptr<Window> window_;
    std::unique_ptr<FileRequester> fileRequester_;
    Screen* screen_;
    int result_ = 0;
    Completion completion_ = nullptr;
    void* completionData_ = nullptr;
};
