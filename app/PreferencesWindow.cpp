/*
 * Builds the preferences panel. Each gadget writes straight into the global preferences object
 * through its setters, and each setter is skipped when that object is null. The gadgets start from
 * the preferences in force, or from a default record when no preferences object exists. Save, Use
 * and Previous pass on to the preferences object, and a failed save opens an error requester. That
 * requester is made once and reused.
 */
#include "app/PreferencesWindow.h"

#include "app/Application.h"
#include "app/SettingsPlace.h"
#include "app/Startup.h"
#include "base/Preferences.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ListView.h"
#include "gui/gadget/TextEntry.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"
#include "gui/requester/Requester.h"

#include <cstdio>

PreferencesWindow* preferencesWindow = nullptr;

namespace {

// Adapts a no-argument member function to the gadget action signature. The self pointer is cast
// back to the window, so it must be registered with `this`.
template <void (PreferencesWindow::*Method)()> void call(GuiObject*, void* self) {
    (static_cast<PreferencesWindow*>(self)->*Method)();
}

std::unique_ptr<Button> textButton(PreferencesWindow* w, int y, const char* label) {
    auto b = std::make_unique<Button>(w, 50, y, 60, 15);
    b->setLabel(label);
    return b;
}

// A negative maximum leaves the entry without an upper limit. The value is set again after the
// limits are in place.
std::unique_ptr<IntegerEntry> numberEntry(PreferencesWindow* w, int y, const char* label,
                                          int value, int minimum, int maximum) {
    auto e = std::make_unique<IntegerEntry>(w, 283, y, 60, 16, 5, value, 10);
    e->setLeftLabel(label, 60); // wide enough for "MaxBrush:" in the GUI font
    e->setMinimum(minimum);
    if (maximum >= 0) e->setMaximum(maximum);
    e->setValue(value);
    return e;
}

const char* const kOk[] = {"Ok", nullptr};

} // namespace

PreferencesWindow::PreferencesWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    // Used only when no preferences object exists, so the gadgets still get starting values.
    static const PreferencesRecord defaults;
    const PreferencesRecord& prefs = preferences ? preferences->current() : defaults;

    close_ = std::make_unique<Button>(this, 5, 5, 30, 30);
    const Icon& corner = icon(IconId::kCorner);
    close_->setImage(corner.pixels, corner.width, corner.height);
    close_->setAction(
        [](GuiObject*, void* self) {
            auto* w = static_cast<PreferencesWindow*>(self);
            if (w->panelStack()) w->panelStack()->closePanel(w);
        },
        this);
    load_ = textButton(this, 5, "Load");
    // Load is shown but has no action.
    load_->disable();
    save_ = textButton(this, 22, "Save");
    save_->setAction(call<&PreferencesWindow::save>, this);
    use_ = textButton(this, 39, "Use");
    use_->setAction(call<&PreferencesWindow::use>, this);
    previous_ = textButton(this, 56, "Previous");
    previous_->setAction(call<&PreferencesWindow::previous>, this);

    sizes_ = std::make_unique<ListView>(this, 120, 5, 100, 70, 2);
    // The entry that matches the current screen size is selected. If no size matches, none is
    // selected.
    for (const auto& size : kSizes) {
        char text[24];
        std::snprintf(text, sizeof text, "%dx%d", size[0], size[1]);
        sizes_->appendEntry(text);
        if (size[0] == prefs.screen_width && size[1] == prefs.screen_height)
            sizes_->select(sizes_->count() - 1);
    }
    sizes_->setAction(call<&PreferencesWindow::pickSize>, this);

    // Undosize has a minimum of 0 and no maximum.
    undoSize_ = numberEntry(this, 5, "Undosize:", prefs.undobuffer_size, 0, -1);
    undoSize_->setAction(
        [](GuiObject* o, void*) {
            // The new value goes into the preferences at once; Use or Save is still needed to put
            // it in force or keep it.
            if (preferences) preferences->setUndoBufferSize(static_cast<IntegerEntry*>(o)->value());
        },
        nullptr);
    minSize_ = numberEntry(this, 22, "MinSize:", prefs.min_drawarea_percent, 0, 60);
    minSize_->setAction(
        [](GuiObject* o, void*) {
            if (preferences)
                preferences->setMinDrawAreaPercent(static_cast<IntegerEntry*>(o)->value());
        },
        nullptr);
    maxBrush_ = numberEntry(this, 39, "MaxBrush:", prefs.max_brush_size, 0, 10240);
    maxBrush_->setAction(
        [](GuiObject* o, void*) {
            if (preferences) preferences->setMaxBrushSize(static_cast<IntegerEntry*>(o)->value());
        },
        nullptr);
    // The three entries form a ring in both directions, so moving on from the last entry reaches
    // the first.
    undoSize_->setNextEntry(minSize_.get());
    minSize_->setNextEntry(maxBrush_.get());
    maxBrush_->setNextEntry(undoSize_.get());
    undoSize_->setPreviousEntry(maxBrush_.get());
    minSize_->setPreviousEntry(undoSize_.get());
    maxBrush_->setPreviousEntry(minSize_.get());

    // 8 x 8 cells of 8 pixels on a 9-pixel pitch, leaving a one-pixel gap between cells. Each
    // cell's id is its index r * 8 + c.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const int index = r * 8 + c;
            auto& cell = pattern_[index];
            cell = std::make_unique<ToggleButton>(this, 347 + 9 * c, 5 + 9 * r, 8, 8, index);
            if (prefs.pattern[r][c]) cell->select();
            cell->setAction(cellToggled, this);
        }
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::cellToggled(GuiObject* object, void*) {
    auto* cell = static_cast<ToggleButton*>(object);
    const int index = cell->id();
    // The id is turned back into a row and a column: index 19 is row 2, column 3.
    if (preferences) preferences->setPatternCell(index / 8, index % 8, cell->isSelected());
}

void PreferencesWindow::pickSize() {
    const int k = sizes_->selectedIndex();
    // A selected index of -1 (no selection) or one past the table is ignored.
    if (k < 0 || k >= kSizeCount || !preferences) return;
    preferences->setScreenSize(kSizes[k][0], kSizes[k][1]);
}

// A save that fails is reported: the user who pressed "Save" must know that nothing was kept.
void PreferencesWindow::save() {
    std::string path;
    // On failure, path holds the file the save tried to write, for the message.
    if (savePreferences(programDirectory(), &path)) return;
    saveErrorText_ = "Could not save the settings to " + path;
    // The line array points into saveErrorText_, a member, so the text lives as long as the
    // requester can show it. The null entry ends the list.
    saveErrorLines_[0] = saveErrorText_.c_str();
    saveErrorLines_[1] = nullptr;
    // The first failure creates the requester; later ones only give it the new lines.
    if (!saveError_)
        saveError_ = std::make_unique<Requester>(screen(), 460, "TESSIL ERROR MESSAGE",
                                                 saveErrorLines_, kOk);
    else
        saveError_->setLines(saveErrorLines_);
    saveError_->show();
}

void PreferencesWindow::use() {
    if (preferences) preferences->use();
}

void PreferencesWindow::previous() {
    if (preferences) preferences->previous();
}
