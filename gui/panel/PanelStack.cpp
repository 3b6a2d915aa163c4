/*
 * Keeps the ordered list of panel windows with a hidden flag for each, and after every show,
 * close, hide all, show all or solo change calls arrange and then refreshes the panels. Hiding
 * closes a window but marks its entry kHidden, so restore knows which ones to reopen; arrange and
 * closing put entries back to kAsIs. first_ is kept on top because newly shown panels are moved
 * right below it. arrange closes panels past the area limit, stacks the rest against the bottom
 * edge, and tells the listener only when the area height changed.
 */
#include "gui/panel/PanelStack.h"

#include "base/Preferences.h"
#include "gui/Screen.h"
#include "gui/Window.h"

PanelStack::PanelStack(Screen* screen, const Preferences* prefs)
    : screenHeight_(screen->height()), prefs_(prefs) {}

// The list is mutable, so const methods can hand out a writable entry.
PanelStack::Entry* PanelStack::find(const Window* window) const {
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].window == window) return &entries_[i];
    return nullptr;
}

int PanelStack::state(const Window* window) const {
    const Entry* e = find(window);
    return e ? e->state : kAsIs;
}

int PanelStack::minDrawAreaPercent() const {
    if (prefs_) return prefs_->minDrawAreaPercent();
    if (preferences) return preferences->minDrawAreaPercent();
    // Built once, the first time neither preferences object is at hand.
    static const int defaultPercent = PreferencesRecord().min_drawarea_percent;
    return defaultPercent;
}

void PanelStack::addPanel(Window* window) {
    if (!window || find(window)) return;
    entries_.append({window, kAsIs});
    // hadFirst_ stops a later panel from becoming first once the first one was removed.
    if (!hadFirst_) {
        first_ = window;
        hadFirst_ = true;
    }
}

void PanelStack::removePanel(Window* window) {
    for (TyIterator<Entry> it(entries_); it; ++it) {
        if ((*it).window == window) {
            it.remove_current();
            break;
        }
    }
    if (first_ == window) first_ = nullptr;
}

// The entry is taken out and put back right after first_; with no first panel, or none found, it
// goes to the front.
void PanelStack::moveToSecondPlace(Window* window) {
    Entry moved{};
    bool found = false;
    for (TyIterator<Entry> it(entries_); it; ++it) {
        if ((*it).window == window) {
            moved = *it;
            it.remove_current();
            found = true;
            break;
        }
    }
    if (!found) return;
    if (first_) {
        for (TyIterator<Entry> it(entries_); it; ++it) {
            if ((*it).window == first_) {
                it.insert_after_current(moved);
                return;
            }
        }
    }
    entries_.prepend(moved);
}

// A panel opens below the bottom edge, where drawing it shows nothing; arrange
// then gives it its place (else it would flash at its old place over the picture).
void PanelStack::openBelowScreen(Window* window) {
    if (window->isOpen()) return;
    window->setY(screenHeight_);
    window->openAgain();
}

void PanelStack::showPanel(Window* window) {
    if (solo_) {
        // What solo hid stays closed.
        for (int i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.state == kHidden) {
                // Putting the entry back to kAsIs keeps a later restore from reopening it.
                e.state = kAsIs;
                e.window->close();
            }
        }
    }
    if (Entry* e = find(window)) {
        e->state = kAsIs;
        openBelowScreen(window);
        // A panel right below the top one is among the first to fit when arrange fills the area
        // from the top of the list.
        if (window != first_) moveToSecondPlace(window);
    }
    arrange();
    refreshPanels();
    solo_ = false;
}

void PanelStack::closePanel(Window* window) {
    if (Entry* e = find(window)) {
        e->state = kAsIs;
        window->close();
    }
    arrange();
    refreshPanels();
}

void PanelStack::hide(bool butFirst) {
    for (int i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (butFirst && e.window == first_) continue;
        // Panels already closed are left unmarked, so restore does not open them.
        if (e.window->isOpen() && e.state == kAsIs) {
            e.state = kHidden;
            e.window->close();
        }
    }
}

void PanelStack::restore(bool butFirst) {
    for (int i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (butFirst && e.window == first_) continue;
        if (e.state == kHidden) {
            openBelowScreen(e.window);
            e.state = kAsIs;
        }
    }
}

void PanelStack::hideAll() {
    hide(false);
    allHidden_ = true;
    arrange();
    refreshPanels();
}

void PanelStack::showAll() {
    if (solo_) {
        // Only the first panel comes back; what solo hid is now closed for good.
        if (Entry* e = find(first_); e && e->state == kHidden) openBelowScreen(e->window);
    } else {
        restore(false);
    }
    // Entries hide marked but showAll did not reopen, as in the solo case, become plain closed
    // panels.
    for (int i = 0; i < entries_.size(); ++i) entries_[i].state = kAsIs;
    allHidden_ = false;
    arrange();
    refreshPanels();
}

void PanelStack::toggleSolo() {
    if (solo_) {
        restore(true);
        solo_ = false;
    } else {
        hide(true);
        solo_ = true;
    }
    arrange();
    refreshPanels();
}

void PanelStack::arrange() {
    // For example, a 256-row screen with a 75 percent minimum gives (100 - 75) * 256 / 100 = 64
    // rows for panels; the division rounds down.
    const int limit = (100 - minDrawAreaPercent()) * screenHeight_ / 100;
    int total = 0;
    for (int i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Hidden and closed panels take no rows. The list is walked from the top, so panels
        // further down are closed first when rows run out, though a later, smaller panel may still
        // fit.
        int height = e.state == kHidden || !e.window->isOpen() ? 0 : e.window->height();
        if (total + height > limit) {
            e.state = kAsIs;
            e.window->close();
        } else {
            total += height;
        }
    }
    // Stacking starts above the used rows so the last panel ends at the bottom edge: on 256 rows,
    // panels of 20 and 30 go to 206 and 226.
    int y = screenHeight_ - total;
    for (int i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.state == kHidden || !e.window->isOpen()) continue;
        e.window->setY(y);
        y += e.window->height();
    }
    total_ = total;
    // While all are hidden this reads 0 even though total_ is kept, so the listener hears the drop
    // to 0 and the return.
    const int now = panelAreaHeight();
    if (now != reported_) {
        const int old = reported_;
        reported_ = now;
        if (listener_) listener_(old, now);
    }
}

void PanelStack::refreshPanels() {
    if (allHidden_) return;
    for (int i = 0; i < entries_.size(); ++i) entries_[i].window->refresh();
}

int PanelStack::panelAreaHeight() const {
    return allHidden_ ? 0 : total_;
}
