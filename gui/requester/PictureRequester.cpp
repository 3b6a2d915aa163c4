/*
 * Builds the load and save picture requesters: a window with a format list on the left, the chosen
 * format's option gadgets below it, and a FileRequester on the right. Each format is a FormatEntry
 * that owns its loader or saver. PlainEntry serves formats without options; the RAW entries add a
 * palette list, a bits-per-gun radio pair and, when loading, width and height fields. Picking a
 * format runs formatChanged, which reads options, sets the pattern, rescans, names the file and
 * swaps the option panels. A confirm or cancel from the file requester reaches finish, which
 * closes the window and calls the completion.
 */
#include "gui/requester/PictureRequester.h"

#include "base/Assert.h"
#include "files/IffLoader.h"
#include "files/IffSaver.h"
#include "files/KitLoaders.h"
#include "files/KitSavers.h"
#include "files/PngLoader.h"
#include "files/PngSaver.h"
#include "files/RawLoader.h"
#include "files/RawSaver.h"
#include "files/UniversalLoader.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/gadget/ListView.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/TextEntry.h"
#include "gui/gadget/ToolButton.h"
#include "gui/requester/FileRequester.h"

#include <cstdlib>
#include <string>

namespace {

// A format without options.
template <class File> class PlainEntry : public FormatEntry {
public:
    // The three strings are kept as pointers, not copied; every caller here passes literals.
    PlainEntry(const char* name, const char* extension, const char* pattern)
        : name_(name), extension_(extension), pattern_(pattern) {}
    const char* name() const override { return name_; }
    const char* extension() const override { return extension_; }
    const char* pattern() const override { return pattern_; }
    PictureFile& file() override { return file_; }
    // Gives the concrete loader or saver type so subclasses reach its format-specific setters,
    // where file() gives only the PictureFile base.
    File& object() { return file_; }

private:
    const char* name_;
    const char* extension_;
    const char* pattern_;
    File file_;
};

// The raw formats' shared options: where the palette goes and its bits per gun.
class RawOptions {
public:
    // The palette list takes half the panel's width and a third of its height, with the 6/8 pair
    // just below. Each action writes straight into raw, so raw must outlive these gadgets. The
    // template lets RawLoader and RawSaver share this panel.
    template <class Raw> void show(Window* window, Raw& raw, int x, int y, int w, int h) {
        list_ = std::make_unique<ListView>(window, x, y, w / 2, h / 3, 2);
        for (const char* item : {"No palette", "Before", "Behind"}) list_->appendEntry(item);
        // The list index is the palette position itself: 0 no palette, 1 before, 2 behind, in the
        // order appended.
        list_->select(raw.palettePosition());
        list_->setAction(
            [](GuiObject* list, void* file) {
                int index = static_cast<ListView*>(list)->selectedIndex();
                // A negative index (nothing selected) leaves the palette position as it was.
                if (index >= 0) static_cast<Raw*>(file)->setPalettePosition(index);
            },
            &raw);
        // Buttons sit 5 pixels under the list: the saver panel has y 90 and h 255, so by is 90 +
        // 85 + 5 = 180.
        const int by = y + h / 3 + 5;
        group_ = std::make_unique<RadioGroup>(window);
        six_ = std::make_unique<ToolButton>(group_.get(), x, by, 20, 10);
        six_->setLabel("6");
        eight_ = std::make_unique<ToolButton>(group_.get(), x + 40, by, 20, 10);
        eight_->setLabel("8  Bits per gun");
        (raw.bitsPerGun() == 8 ? eight_ : six_)->select();
        six_->setAction([](GuiObject*, void* file) { static_cast<Raw*>(file)->setBitsPerGun(6); },
                        &raw);
        eight_->setAction([](GuiObject*, void* file) { static_cast<Raw*>(file)->setBitsPerGun(8); },
                          &raw);
    }
    // Gadgets go in reverse order of creation, the buttons before the group that holds them.
    void hide() {
        eight_.reset();
        six_.reset();
        group_.reset();
        list_.reset();
    }
    ListView* list() { return list_.get(); }

private:
    std::unique_ptr<ListView> list_;
    std::unique_ptr<RadioGroup> group_;
    std::unique_ptr<ToolButton> six_, eight_;
};

class RawSaverEntry : public PlainEntry<RawSaver> {
public:
    RawSaverEntry() : PlainEntry("RAW", "raw", "*.raw") {}
    void showOptions(Window* window, int x, int y, int w, int h) override {
        options_.show(window, object(), x, y + 5, w, h);
    }
    void hideOptions() override { options_.hide(); }

private:
    RawOptions options_;
};

class RawLoaderEntry : public PlainEntry<RawLoader> {
public:
    RawLoaderEntry() : PlainEntry("RAW", "raw", "*.raw") {}
    void showOptions(Window* window, int x, int y, int w, int h) override {
        // Width at y + 5, height 19 pixels lower, and the palette panel at y + 43 below both.
        width_ = sizeField(window, x, y + 5, "Width:", object().width());
        height_ = sizeField(window, x, y + 24, "Height:", object().height());
        // Each field's next and previous both point at the other, so tabbing cycles between the
        // two.
        width_->setNextEntry(height_.get());
        width_->setPreviousEntry(height_.get());
        height_->setNextEntry(width_.get());
        height_->setPreviousEntry(width_.get());
        options_.show(window, object(), x, y + 43, w, h);
    }
    void hideOptions() override {
        // Values typed but not entered are taken into the loader before the fields are destroyed,
        // or they would be lost.
        readOptions();
        options_.hide();
        height_.reset();
        width_.reset();
    }
    void readOptions() override {
        // The fields exist only while the options are shown; while hidden, the loader keeps the
        // last size read.
        if (width_) object().setWidth(fieldValue(*width_));
        if (height_) object().setHeight(fieldValue(*height_));
    }

private:
    static std::unique_ptr<IntegerEntry> sizeField(Window* window, int x, int y, const char* label,
                                                   int value) {
        // The field starts 45 pixels right of x, leaving room for the 45-pixel left label set
        // below.
        auto field = std::make_unique<IntegerEntry>(window, x + 45, y, 40, 16, 5, value, 10);
        field->setMinimum(1);
        field->setLeftLabel(label, 45);
        return field;
    }
    // The number the field shows, typed or entered; at least 1.
    static int fieldValue(IntegerEntry& field) {
        // atoi reads only leading digits, so "12ab" gives 12, while empty, non-numeric or negative
        // text ends up as 1.
        int value = std::atoi(field.text());
        return value >= 1 ? value : 1;
    }

    std::unique_ptr<IntegerEntry> width_, height_;
    RawOptions options_;
};

class UniversalEntry : public PlainEntry<UniversalLoader> {
public:
    // The UNIVERSAL entry has no options; LoadPictureRequester adds every other loader to its
    // loader.
    UniversalEntry() : PlainEntry("UNIVERSAL", "*", "*.*") {}
};

template <class File>
std::unique_ptr<FormatEntry> plain(const char* name, const char* extension, const char* pattern) {
    return std::make_unique<PlainEntry<File>>(name, extension, pattern);
}

constexpr const char* kIffPattern = "*.pic;*.iff;*.lbm;*.ilbm";
constexpr const char* kPbmPattern = "*.pbm;*.pgm;*.ppm;*.pnm";

} // namespace

PictureRequester::PictureRequester(Screen* screen, const char* title, const char* confirmLabel)
    : screen_(screen) {
    // Centred: on a 640 x 480 screen, x is (640 - 500) / 2 = 70 and y is (480 - 350) / 2 = 65.
    window_ = std::make_unique<Window>(screen, kWidth, kHeight, title, false,
                                       (screen->width() - kWidth) / 2,
                                       (screen->height() - kHeight) / 2, -1);
    const int d = kListWidth;
    // The format list is 20 narrower than column d and (350 - 25) / 5 - 8 = 57 tall, ending at y
    // 77, above the option panels at y 85.
    formatList_ =
        std::make_unique<ScrollList>(window_.get(), 5, 20, d - 20, (kHeight - 25) / 5 - 8, 2);
    formatList_->setAction(formatPicked, this);
    // The FileRequester fills the rest: x 200, 295 wide, 325 tall.
    fileRequester_ = std::make_unique<FileRequester>(window_.get(), d, 20, kWidth - d - 5,
                                                     kHeight - 25, 60, confirmLabel, "CANCEL");
    fileRequester_->setCallback(fileAnswered, this);
}

PictureRequester::~PictureRequester() {
    // Each entry's option gadgets are destroyed here, before any member of the requester goes.
    for (auto& e : entries_) e->hideOptions();
}

void PictureRequester::addEntries(std::vector<std::unique_ptr<FormatEntry>> entries) {
    entries_ = std::move(entries);
    for (auto& e : entries_) formatList_->appendEntry(e->name());
    // Index 0 is selected first because formatChanged goes through chosenEntry, which asserts that
    // a format is selected.
    formatList_->select(0);
    formatList_->contentsChanged();
    formatChanged();
}

int PictureRequester::selected() const {
    return formatList_->selectedIndex();
}

void PictureRequester::selectFormat(int index) {
    // Indices out of range are ignored.
    if (index < 0 || index >= formatCount()) return;
    // Clearing every row first leaves index as the only selection.
    for (int i = 0; i < formatCount(); ++i) formatList_->deselect(i);
    formatList_->select(index);
    formatList_->redrawList();
    formatChanged();
}

FormatEntry& PictureRequester::chosenEntry() {
    const int f = selected();
    TY_ASSERT_TEXT(f != -1, "f!=-1", "filereq");
    return entry(f);
}

void PictureRequester::show(Completion completion, void* data) {
    completion_ = completion;
    completionData_ = data;
    result_ = kRunning;
    screen_->blockAllBut(window_.get());
    window_->openAgain();
}

void PictureRequester::formatChanged() {
    FormatEntry& e = chosenEntry();
    // When the entry shown is the same one again (as from finish), its typed values are taken
    // here, before the loop below hides its panel and rebuilds it.
    e.readOptions();
    fileRequester_->setPattern(e.pattern());
    fileRequester_->rescan();
    // The new format's file takes the name the requester now forms from its path and file-name
    // field.
    e.file().setName(fileRequester_->fileName().c_str());
    // Every panel is hidden, the chosen one too, so it is built fresh below; the RAW loader entry
    // reads its fields as it hides.
    for (auto& other : entries_) other->hideOptions();
    // The option panel spans x 5, y 85, kListWidth - 20 = 180 wide and 255 tall.
    e.showOptions(window_.get(), 5, 85, kListWidth - 20, 255);
    if (window_->isOpen()) window_->redraw();
}

void PictureRequester::formatPicked(GuiObject*, void* self) {
    PictureRequester* r = static_cast<PictureRequester*>(self);
    // A click that leaves nothing selected reselects the first format, so chosenEntry always finds
    // one.
    if (r->selected() < 0) r->formatList_->select(0);
    r->formatChanged();
}

void PictureRequester::fileAnswered(FileRequester* requester, void* self) {
    PictureRequester* r = static_cast<PictureRequester*>(self);
    // Every answer, picks included, updates the chosen entry's options and file name; only a
    // confirm or a cancel finishes.
    FormatEntry& e = r->chosenEntry();
    e.readOptions();
    e.file().setName(requester->fileName().c_str());
    const int code = requester->answer();
    if (code == FileRequester::kCancel || code == FileRequester::kConfirm) r->finish(code);
}

void PictureRequester::finish(int result) {
    // A second finish while closed does nothing.
    if (result_ != kRunning) return;
    result_ = result;
    screen_->unblockAllBut(window_.get());
    window_->close();
    // The name the loader or saver carries stays the chosen one.
    const std::string name = fileRequester_->fileName();
    // Rebuilding the panel also reads its typed options into the loader or saver.
    formatChanged();
    chosenEntry().file().setName(name.c_str());
    if (completion_) completion_(this, completionData_);
}

LoadPictureRequester::LoadPictureRequester(Screen* screen)
    : PictureRequester(screen, "Load Picture", "LOAD") {
    std::vector<std::unique_ptr<FormatEntry>> entries;
    // The universal loader comes first, at index 0, so it is the default selection.
    auto universal = std::make_unique<UniversalEntry>();
    UniversalLoader& any = universal->object();
    entries.push_back(std::move(universal));
    entries.push_back(plain<GifLoader>("GIF", "gif", "*.gif"));
    entries.push_back(plain<IffLoader>("IFF-ILBM", "pic", kIffPattern));
    entries.push_back(plain<PcxLoader>("PCX", "pcx", "*.pcx"));
    entries.push_back(plain<PbmLoader>("PBM", "pbm", kPbmPattern));
    entries.push_back(std::make_unique<RawLoaderEntry>());
    entries.push_back(plain<TgaLoader>("TGA", "tga", "*.tga"));
    entries.push_back(plain<PngLoader>("PNG", "png", "*.png"));
    // Starting at 1, every loader except the universal one is added to it; the cast holds because
    // each entry here is built around a loader.
    for (size_t i = 1; i < entries.size(); ++i)
        any.add(static_cast<PictureLoader*>(&entries[i]->file()));
    addEntries(std::move(entries));
}

PictureLoader& LoadPictureRequester::chosen() {
    // The cast relies on every entry made by this constructor holding a PictureLoader.
    return static_cast<PictureLoader&>(chosenEntry().file());
}

SavePictureRequester::SavePictureRequester(Screen* screen)
    : PictureRequester(screen, "Save Picture", "SAVE") {
    std::vector<std::unique_ptr<FormatEntry>> entries;
    // There is no universal entry here, so GIF at index 0 is the default save format.
    entries.push_back(plain<GifSaver>("GIF", "gif", "*.gif"));
    entries.push_back(plain<PcxSaver>("PCX", "pcx", "*.pcx"));
    entries.push_back(plain<IffSaver>("IFF-ILBM", "pic", kIffPattern));
    entries.push_back(plain<PbmSaver>("PBM", "pbm", kPbmPattern));
    entries.push_back(std::make_unique<RawSaverEntry>());
    entries.push_back(plain<TgaSaver>("TGA", "tga", "*.tga"));
    entries.push_back(plain<PngSaver>("PNG", "png", "*.png"));
    addEntries(std::move(entries));
}

PictureSaver& SavePictureRequester::chosen() {
    return static_cast<PictureSaver&>(chosenEntry().file());
}
