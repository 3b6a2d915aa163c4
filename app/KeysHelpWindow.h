#pragma once

#include <memory>
#include <string>
#include <vector>

class Button;
class Screen;
class ScrollList;
class Window;

// "Tessil Keys Help": the keyboard shortcuts, one line each, in a scrolling
// list, with "OK" to close. An ordinary window, not a panel; made on first use.
class KeysHelpWindow {
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 300;

    explicit KeysHelpWindow(Screen* screen);
    ~KeysHelpWindow();
    KeysHelpWindow(const KeysHelpWindow&) = delete;
    KeysHelpWindow& operator=(const KeysHelpWindow&) = delete;

    // Brings the window to the front, open.
    void show();
    Window& window() { return *window_; }
    ScrollList& list() { return *list_; }

    // The help text (CR LF line ends).
    static const char* text();
    // The text cut into lines: a line ends at CR or LF, a CR LF or LF CR pair
    // is one line end, other bytes below 32 and FFh become blanks; the text
    // after the last line end is not a line.
    static std::vector<std::string> lines(const char* text);

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<ScrollList> list_;
    std::unique_ptr<Button> ok_;
};

// The keys help of the run, made by showKeysHelp (none before).
extern KeysHelpWindow* keysHelpWindow;
// Shows the keys help, making it on first use.
void showKeysHelp();
// Deletes it (the application's end).
void destroyKeysHelp();
