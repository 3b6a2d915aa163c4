/*
 * Holds the undo buffer, buffer set and text brush maker, and turns user commands into calls on
 * them and on the draw settings, which belong to the buffer set. Pointer events go through
 * deliver, which falls back to a freehand tool when none exists or the current one has finished;
 * PrimaryFlag sets the settings' primary flag for one event. Commands that give the view a new
 * picture or commit the whole area call cancel first so the tool's gesture ends. Palette edits go
 * through the draw buffer, then showPalette reports the touched entries to the screen-palette
 * callback when one is set.
 */
#include "base/painter/Painter.h"

#include "base/Assert.h"
#include "base/DrawArea.h"
#include "base/Preferences.h"
#include "base/draw/Brush.h"
#include "base/draw/BrushMaker.h"
#include "base/draw/BrushStore.h"
#include "base/draw/BrushTransformer.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/TextBrushMaker.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "base/store/DrawBuffer.h"
#include "base/store/UndoBuffer.h"
#include "base/tools/BrushAreaTool.h"
#include "base/tools/BrushRectangleTool.h"
#include "base/tools/ConnectedDrawTool.h"
#include "base/tools/CurveTool.h"
#include "base/tools/FilledAreaTool.h"
#include "base/tools/FreehandTool.h"
#include "base/tools/PointTool.h"
#include "base/tools/ShapeTool.h"
#include "palette/Palette.h"
#include "palette/RangeSet.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

// The constructor does not set this; the destructor clears it only when it still points at that
// Painter.
Painter* painter = nullptr;

namespace {

// Restores the primary flag (the left button's colour) when an event has been handled.
class PrimaryFlag {
public:
    // The destructor puts the flag back to true, also when the handler throws, so the flag reads
    // true again after each event.
    PrimaryFlag(DrawSettings& settings, bool primary) : settings_(settings) {
        settings_.primary = primary;
    }
    ~PrimaryFlag() { settings_.primary = true; }
    PrimaryFlag(const PrimaryFlag&) = delete;
    PrimaryFlag& operator=(const PrimaryFlag&) = delete;

private:
    DrawSettings& settings_;
};

int clampComponent(int value) {
    return std::clamp(value, 0, 65535);
}

} // namespace

Painter::Painter(std::unique_ptr<TextBrushMaker> textMaker) {
    const PreferencesRecord defaults;
    const PreferencesRecord& prefs = preferences ? preferences->current() : defaults;
    // A settings file may hold nonsense; a picture has at least one pixel.
    undo_ = std::make_unique<UndoBuffer>(std::max(0, prefs.undobuffer_size));
    bufferSet_ = std::make_unique<BufferSet>(std::max(1, prefs.buffer_width),
                                             std::max(1, prefs.buffer_height), undo_.get(),
                                             nullptr);
    // Without a maker passed in, a default one is made.
    textMaker_ = textMaker ? std::move(textMaker) : std::make_unique<TextBrushMaker>();
    // settings_ is borrowed from the buffer set and lives only as long as bufferSet_.
    settings_ = bufferSet_->settings();
    // A tool exists before any event arrives.
    selectFreehand();
    settings_->fg = 1;
    settings_->bg = 0;
    // The first brush: one pixel of colour 1, the background colour transparent.
    DrawArea pixel(1, 1);
    pixel.fill(1);
    // setBaseBrush also records this brush as the transformer's base and saved brush.
    setBaseBrush(std::make_unique<Brush>(pixel, settings_->bg));
    settings_->drawMode = DrawMode::kColor;
    // Last, so that a constructor that fails leaves the preferences no undo buffer to resize.
    if (preferences) undo_->attachTo(*preferences);
}

Painter::~Painter() {
    // undo_ is destroyed with the Painter, so the preferences must drop their pointer to it first.
    if (preferences) preferences->attachUndoBuffer(nullptr);
    if (painter == this) painter = nullptr;
}

// ---- Pointer events

int Painter::deliver(Event event, Point p) {
    // Answers 1 when a new freehand tool had to be made, else 0; the event still reaches that new
    // tool.
    int result = 0;
    if (!tool_ || tool_->finished()) {
        selectFreehand();
        result = 1;
    }
    if (event == Event::kDown)
        tool_->down(p);
    else
        tool_->up(p);
    return result;
}

int Painter::leftDown(int x, int y) {
    // The button is remembered so that later up and move events, which carry no button, keep its
    // primary flag.
    rightButton_ = false;
    PrimaryFlag flag(*settings_, true);
    return deliver(Event::kDown, Point{x, y});
}

int Painter::rightDown(int x, int y) {
    rightButton_ = true;
    PrimaryFlag flag(*settings_, false);
    return deliver(Event::kDown, Point{x, y});
}

int Painter::upOrMove(int x, int y) {
    PrimaryFlag flag(*settings_, !rightButton_);
    return deliver(Event::kUp, Point{x, y});
}

void Painter::cancel() {
    if (tool_) tool_->cancel();
}

// ---- Tools

const char* Painter::toolName(ToolKind kind) {
    switch (kind) {
    case ToolKind::kConnectedDraw:
        return "Connected Draw";
    case ToolKind::kFreehand:
        return "Nonconnected Draw";
    case ToolKind::kLine:
        return "Line";
    case ToolKind::kRectangle:
        return "Rectangle";
    case ToolKind::kCircle:
        return "Circle";
    case ToolKind::kFilledCircle:
        return "Filled circle";
    case ToolKind::kFilledRectangle:
        return "Filled rectangle";
    case ToolKind::kFilledArea:
        return "Filled area";
    case ToolKind::kFloodFill:
        return "Floodfill";
    case ToolKind::kPickColor:
        return "Pick color";
    case ToolKind::kBrushRectangle:
        return "Get brushrectangle";
    case ToolKind::kBrushArea:
        return "Get brusharea";
    case ToolKind::kCurve:
        return "Curve";
    }
    // Any value outside the enumeration yields an empty name.
    return "";
}

void Painter::selectTool(ToolKind kind) {
    // The old tool cancels its gesture while it is destroyed, before the new one exists.
    tool_.reset();
    toolKind_ = kind;
    // toolName_ keeps the display name of the tool now selected.
    toolName_ = toolName(kind);
    DrawBuffer* db = bufferSet_->drawBuffer();
    BrushTransformer* transformer = bufferSet_->brushTransformer();
    switch (kind) {
    case ToolKind::kConnectedDraw:
        tool_ = std::make_unique<ConnectedDrawTool>(db);
        break;
    case ToolKind::kFreehand:
        tool_ = std::make_unique<FreehandTool>(db);
        break;
    case ToolKind::kLine:
        tool_ = std::make_unique<LineTool>(db);
        break;
    case ToolKind::kRectangle:
        tool_ = std::make_unique<RectangleTool>(db);
        break;
    case ToolKind::kCircle:
        tool_ = std::make_unique<CircleTool>(db);
        break;
    case ToolKind::kFilledCircle:
        tool_ = std::make_unique<FilledCircleTool>(db);
        break;
    case ToolKind::kFilledRectangle:
        tool_ = std::make_unique<FilledRectangleTool>(db);
        break;
    case ToolKind::kFilledArea:
        tool_ = std::make_unique<FilledAreaTool>(db);
        break;
    case ToolKind::kFloodFill:
        tool_ = std::make_unique<FloodFillTool>(db);
        break;
    case ToolKind::kPickColor:
        tool_ = std::make_unique<PickColorTool>(db);
        break;
    case ToolKind::kBrushRectangle:
        // Only BrushRectangleTool and BrushAreaTool also get the brush transformer.
        tool_ = std::make_unique<BrushRectangleTool>(db, transformer);
        break;
    case ToolKind::kBrushArea:
        tool_ = std::make_unique<BrushAreaTool>(db, transformer);
        break;
    case ToolKind::kCurve:
        tool_ = std::make_unique<CurveTool>(db);
        break;
    }
}

// ---- Colours and modes

void Painter::setFg(int colour) {
    settings_->fg = colour;
}

int Painter::fg() const {
    return settings_->fg;
}

void Painter::setBg(int colour) {
    settings_->bg = colour;
}

int Painter::bg() const {
    return settings_->bg;
}

void Painter::setDrawMode(DrawMode mode) {
    // The complement mode belongs to the tools' outlines.
    if (mode == DrawMode::kComplement) return;
    // Every other mode is stored as given.
    settings_->drawMode = mode;
}

DrawMode Painter::drawMode() const {
    return settings_->drawMode;
}

void Painter::replaceOn() {
    settings_->replace = true;
}

void Painter::replaceOff() {
    settings_->replace = false;
}

bool Painter::replace() const {
    return settings_->replace;
}

void Painter::setFillStyle(FillStyle style) {
    settings_->fillStyle = style;
}

FillStyle Painter::fillStyle() const {
    return settings_->fillStyle;
}

// ---- Brushes

void Painter::setBaseBrush(std::unique_ptr<Brush> brush) {
    settings_->setBrush(std::move(brush));
    // The brush was moved into the settings, so it is read back from there for the transformer.
    bufferSet_->brushTransformer()->setBaseAndSaved(*settings_->brush());
}

void Painter::setTransformed(std::unique_ptr<Brush> brush) {
    // A transform that answers null leaves the current brush; unlike setBaseBrush, the transformer
    // is not told of the new brush.
    if (brush) settings_->setBrush(std::move(brush));
}

void Painter::roundBrush(int radius) {
    setBaseBrush(BrushMaker::roundBrush(radius));
}

void Painter::squareBrush(int width, int height) {
    setBaseBrush(BrushMaker::squareBrush(width, height));
}

void Painter::scaleBrush(int sx, int sy) {
    setTransformed(bufferSet_->brushTransformer()->scale(sx, sy));
}

void Painter::rotateBrush(int angle) {
    setTransformed(bufferSet_->brushTransformer()->rotate(angle));
}

void Painter::rotateBrush90() {
    setTransformed(bufferSet_->brushTransformer()->rotate90());
}

void Painter::outlineBrush() {
    // The outline takes the foreground colour.
    setTransformed(bufferSet_->brushTransformer()->outline(settings_->fg));
}

void Painter::trimBrush() {
    setTransformed(bufferSet_->brushTransformer()->trim());
}

void Painter::restoreBrush() {
    setTransformed(bufferSet_->brushTransformer()->restore());
}

void Painter::setHandleX(int x) {
    // Only one handle coordinate changes; without a brush nothing happens.
    if (Brush* brush = settings_->brush()) brush->setHandle(x, brush->handleY());
}

void Painter::setHandleY(int y) {
    if (Brush* brush = settings_->brush()) brush->setHandle(brush->handleX(), y);
}

void Painter::setHandlePosition(HandlePosition position) {
    BrushMaker::setHandlePosition(settings_->brush(), position);
}

int Painter::brushWidth() const {
    const Brush* brush = settings_->brush();
    // Without a brush the size reads 1 x 1 with the handle at 0, 0.
    return brush ? brush->width() : 1;
}

int Painter::brushHeight() const {
    const Brush* brush = settings_->brush();
    return brush ? brush->height() : 1;
}

int Painter::handleX() const {
    const Brush* brush = settings_->brush();
    return brush ? brush->handleX() : 0;
}

int Painter::handleY() const {
    const Brush* brush = settings_->brush();
    return brush ? brush->handleY() : 0;
}

void Painter::exchangeBrush(int slot) {
    bufferSet_->brushStore()->exchange(slot);
}

const DrawArea* Painter::storedBrush(int slot) const {
    return bufferSet_->brushStore()->imageOf(slot);
}

const DrawArea* Painter::storedBrushMask(int slot) const {
    return bufferSet_->brushStore()->maskOf(slot);
}

bool Painter::loadFont(const char* path) {
    return textMaker_->loadFont(path);
}

void Painter::setText(const char* text) {
    textMaker_->setText(text);
}

bool Painter::hasFont() const {
    return textMaker_->hasFont();
}

void Painter::makeTextBrush() {
    std::unique_ptr<DrawArea> area = textMaker_->render();
    // A failed render leaves the brush as it was.
    if (!area) return;
    setBaseBrush(BrushMaker::textBrush(*area));
}

// ---- Buffers and frames

// Every operation that gives the view a new picture (another buffer or frame, a new size, a
// palette change that rebuilds the view) first ends the tool's gesture: its previews and
// crosshairs belong to the old view, and a gesture finished on the new one would commit them.

bool Painter::loadPicture(PictureSource& source) {
    cancel();
    return bufferSet_->loadIntoCurrent(source);
}

bool Painter::savePicture(PictureSink& sink) {
    // Saving leaves the picture in place, so the gesture goes on.
    return bufferSet_->saveCurrent(sink);
}

void Painter::goToBuffer(int i) {
    cancel();
    bufferSet_->goTo(i);
}

void Painter::swapBuffer() {
    cancel();
    bufferSet_->swapPrevious();
}

void Painter::addBuffer() {
    cancel();
    // The new buffer gets the current buffer's observer and the background colour.
    bufferSet_->newBuffer(bufferSet_->currentBuffer()->observer(), settings_->bg);
}

void Painter::addBufferFromBrush() {
    cancel();
    bufferSet_->newBufferFromBrush(bufferSet_->currentBuffer()->observer());
}

void Painter::deleteBuffer() {
    cancel();
    bufferSet_->deleteBuffer();
}

int Painter::bufferCount() const {
    return bufferSet_->count();
}

int Painter::currentBuffer() const {
    return bufferSet_->currentIndex();
}

const char* Painter::bufferName(int i) const {
    return bufferSet_->nameOf(i);
}

int Painter::width() const {
    return bufferSet_->width();
}

int Painter::height() const {
    return bufferSet_->height();
}

void Painter::resize(int width, int height, int scale) {
    cancel();
    bufferSet_->resizeCurrent(width, height, scale);
}

Palette* Painter::palette() const {
    return bufferSet_->palette();
}

bool Painter::undo() {
    // A preview or crosshair on the view would be drawn over the restored pixels.
    cancel();
    // true when the buffer set answers something other than null.
    return bufferSet_->undo() != nullptr;
}

bool Painter::redo() {
    cancel();
    return bufferSet_->redo() != nullptr;
}

int Painter::frameCount() const {
    return bufferSet_->frameCount();
}

int Painter::currentFrame() const {
    return bufferSet_->currentFrameIndex();
}

void Painter::addFrame() {
    cancel();
    bufferSet_->addFrame();
}

void Painter::deleteFrame() {
    cancel();
    bufferSet_->deleteFrame();
}

void Painter::nextFrame() {
    const int count = frameCount();
    // With no frames nothing happens, not even cancel.
    if (count < 1) return;
    cancel();
    // Wraps past the last frame: with 3 frames, frame 2 goes to 0.
    bufferSet_->setFrame((currentFrame() + 1) % count);
}

void Painter::previousFrame() {
    const int count = frameCount();
    if (count < 1) return;
    // Frame 0 steps back to count - 1, the last frame.
    const int frame = currentFrame() - 1;
    cancel();
    bufferSet_->setFrame(frame < 0 ? count - 1 : frame);
}

void Painter::goToFrame(int i) {
    const int n = frameCount();
    TY_ASSERT_TEXT(n > 0, "n>0", "painter");
    cancel();
    // Out-of-range requests go to the nearest frame: i 7 with 3 frames selects 2.
    bufferSet_->setFrame(std::clamp(i, 0, n - 1));
}

// ---- Palette

void Painter::showPalette(int first, int count) const {
    const Palette* pal = palette();
    // Nothing is shown without a callback or a palette.
    if (!screenPalette_ || !pal) return;
    first = std::max(first, 0);
    // The range is cut to the palette: first 250, count 10 with 256 entries shows 6.
    count = std::min(count, pal->count() - first);
    if (count > 0) screenPalette_(*pal, first, count);
}

void Painter::setComponent(int component, int value) {
    const Palette* pal = palette();
    if (!pal) return;
    // Edits apply to the foreground colour's entry.
    const int index = settings_->fg;
    const Color old = pal->colorAt(index);
    // Values are clamped: 70000 becomes 65535 and -5 becomes 0.
    const auto v = static_cast<uint16_t>(clampComponent(value));
    // Components 0, 1 and 2 select red, green and blue; any other number leaves the colour as it
    // was.
    const Color colour(component == 0 ? v : old.red(), component == 1 ? v : old.green(),
                       component == 2 ? v : old.blue());
    drawBuffer().setColour(index, colour);
    showPalette(index, 1);
}

int Painter::component(int component) const {
    const Palette* pal = palette();
    if (!pal) return 0;
    const Color colour = pal->colorAt(settings_->fg);
    // Any component other than 0 or 1 reads blue.
    return component == 0 ? colour.red() : component == 1 ? colour.green() : colour.blue();
}

void Painter::setRed(int value) {
    setComponent(0, value);
}

void Painter::setGreen(int value) {
    setComponent(1, value);
}

void Painter::setBlue(int value) {
    setComponent(2, value);
}

int Painter::red() const {
    return component(0);
}

int Painter::green() const {
    return component(1);
}

int Painter::blue() const {
    return component(2);
}

void Painter::spread(int a, int b) {
    cancel();
    drawBuffer().spread(a, b);
    // Shows the whole spread from the lower index: a 10 and b 4 show entries 4..10, count 7.
    showPalette(std::min(a, b), std::abs(a - b) + 1);
}

void Painter::copyColour(int from, int to) {
    cancel();
    drawBuffer().copyColour(from, to);
    showPalette(to, 1);
}

void Painter::exchangeEntries(int a, int b) {
    cancel();
    drawBuffer().exchangeEntries(a, b);
    showPalette(a, 1);
    // Both swapped entries are shown.
    showPalette(b, 1);
}

bool Painter::loadPalette(PictureSource& source) {
    cancel();
    const bool loaded = drawBuffer().loadPalette(source) != 0;
    // Asks for every entry; showPalette cuts the count to the palette's size.
    if (loaded) showPalette(0, 256);
    return loaded;
}

bool Painter::savePalette(PictureSink& sink) {
    // Saving changes nothing shown, so there is no cancel.
    return drawBuffer().savePalette(sink);
}

// ---- Whole-frame colour operations

// Each commits the whole view area, so the tool's previews and crosshair go first.

void Painter::clear() {
    cancel();
    bufferSet_->clear();
}

void Painter::replaceColour(int a, int b) {
    cancel();
    bufferSet_->replaceColour(a, b);
}

void Painter::exchangeColours(int a, int b) {
    cancel();
    bufferSet_->exchangeColours(a, b);
}

// ---- Colour ranges and view

int Painter::rangeNumber() const {
    // Ranges belong to the current buffer, so switching buffers switches range sets.
    return bufferSet_->currentBuffer()->ranges().currentNumber();
}

void Painter::selectRange(int n) {
    bufferSet_->currentBuffer()->ranges().select(n);
}

ColorRange& Painter::currentRange() const {
    return bufferSet_->currentBuffer()->ranges().current();
}

RangeSet& Painter::ranges() const {
    return bufferSet_->currentBuffer()->ranges();
}

void Painter::attachView(BufferObserver* view) {
    cancel();
    bufferSet_->setObserver(view);
}

DrawBuffer& Painter::drawBuffer() const {
    return *bufferSet_->drawBuffer();
}
