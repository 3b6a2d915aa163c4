#pragma once

#include "base/TyList.h"

#include <functional>

class Preferences;
class Screen;
class Window;

// The application's panels (the tool windows), stacked at the bottom of the
// screen in list order, top to bottom. The first panel ever added stays on
// top; the panels that do not fit above the picture's minimum share of the
// screen are closed. Each panel is "as it is" (open or closed) or hidden: open
// before hide all or solo hid it, to be opened again by show all or solo off.
class PanelStack {
public:
    static constexpr int kAsIs = 0;
    static constexpr int kHidden = 1;

    // The limit of the panel area comes from the preferences' minimum picture
    // share: those given, else the program's preferences, else the default.
    explicit PanelStack(Screen* screen, const Preferences* prefs = nullptr);

    // Appends the panel (tool windows do this themselves).
    void addPanel(Window* window);
    // Forgets the panel (a tool window that is destroyed).
    void removePanel(Window* window);
    // Opens the panel and puts it right below the first one. With solo on, the
    // panels it hid are closed for good, and solo goes off.
    void showPanel(Window* window);
    // Closes the panel (its close button).
    void closePanel(Window* window);
    // Hides every open panel (the space bar).
    void hideAll();
    // Opens the panels hide all hid again; with solo on, only the first one.
    void showAll();
    // Solo: hides every panel but the first, or opens those it hid again.
    void toggleSolo();
    // Closes the panels that do not fit and places the rest top to bottom
    // from the bottom of the panel area.
    void arrange();
    // Refreshes every panel in list order (nothing while all are hidden).
    void refreshPanels();
    // The height of the panel area at the bottom of the screen (0 while all are hidden).
    int panelAreaHeight() const;

    // Called after every arrangement that changed the height of the panel area
    // (old and new height), so that the window behind can show the rows it got back.
    using AreaListener = std::function<void(int oldHeight, int newHeight)>;
    void setAreaListener(AreaListener listener) { listener_ = std::move(listener); }

    bool allHidden() const { return allHidden_; }
    bool solo() const { return solo_; }
    int count() const { return entries_.size(); }
    Window* panel(int index) const { return entries_[index].window; }
    // kAsIs or kHidden; kAsIs for a window that is not a panel.
    int state(const Window* window) const;

private:
    struct Entry {
        Window* window;
        int state;
    };

    Entry* find(const Window* window) const;
    void moveToSecondPlace(Window* window);
    // Opens the hidden panels again (all, or all but the first) and leaves every entry as it is.
    void restore(bool butFirst);
    // Hides the open panels (all, or all but the first).
    void hide(bool butFirst);
    int minDrawAreaPercent() const;
    void openBelowScreen(Window* window);

    mutable TyList<Entry> entries_;
    Window* first_ = nullptr; // the first panel ever added; none once it is removed
    bool hadFirst_ = false;
    int screenHeight_;
    bool allHidden_ = false;
    bool solo_ = false;
    int total_ = 0;
    int reported_ = 0; // the panel area height the listener last heard of
    AreaListener listener_;
    const Preferences* prefs_;
};
