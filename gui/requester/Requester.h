#pragma once

#include <memory>
#include <vector>

class Button;
class GuiObject;
class Screen;
class Window;
struct GuiImage;

// A small titled window in the middle of the screen with an optional image, a
// few lines of text and a row of buttons. Showing it blocks every other
// window and returns at once; the button pressed closes it, unblocks the
// others and is reported through the completion function.
class Requester {
public:
    using Completion = void (*)(Requester* requester, void* data);

    // lines and labels are lists ending with none; the lines are not copied
    // and must outlive the requester (or the next setLines). The image, when
    // given, must outlive it too; it is drawn with its own copy mode.
    Requester(Screen* screen, int width, const char* title, const char* const* lines,
              const char* const* labels, const GuiImage* image = nullptr);
    ~Requester();
    Requester(const Requester&) = delete;
    Requester& operator=(const Requester&) = delete;

    void setCompletion(Completion function, void* data);
    // Replaces the lines; the height stays as laid out, so the list should not
    // be longer than the first one.
    void setLines(const char* const* lines);
    const char* const* lines() const { return lines_; }
    void show();
    // The index of the button pressed; -1 while showing.
    int result() const { return result_; }

    Window& window() { return *window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    Button& button(int index) { return *buttons_[static_cast<size_t>(index)]; }

private:
    struct Slot {
        Requester* requester;
        int index;
    };
    static void drawContents(Window* window, void* self);
    static void buttonPressed(GuiObject* button, void* slot);
    void answer(int index);

    Screen* screen_;
    std::unique_ptr<Window> window_;
    int result_ = -1;
    int width_;
    int height_;
    Completion completion_ = nullptr;
    void* completionData_ = nullptr;
    const GuiImage* image_;
    std::vector<std::unique_ptr<Button>> buttons_;
    std::vector<std::unique_ptr<Slot>> slots_;
    const char* const* lines_;
};
