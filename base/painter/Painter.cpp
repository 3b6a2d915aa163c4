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

Painter* painter = nullptr;

namespace {

// Restores the primary flag (the left button's colour) when an event has been handled.
class PrimaryFlag {
public:
    PrimaryFlag(DrawSettings& settings, int primary) : settings_(settings) {
        settings_.primary = primary;
    }
    ~PrimaryFlag() { settings_.primary = 1; }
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
    auto undo = std::make_unique<UndoBuffer>(std::max(0, prefs.undobuffer_size));
    auto set = std::make_unique<BufferSet>(std::max(1, prefs.buffer_width),
                                           std::max(1, prefs.buffer_height), undo.get(), nullptr);
    textMaker_ = textMaker ? std::move(textMaker) : std::make_unique<TextBrushMaker>();
    if (preferences) undo->attach_to(*preferences);
    undo_ = undo.release();
    bufferSet_ = set.release();
    settings_ = bufferSet_->settings();
    select_freehand();
    settings_->fg = 1;
    settings_->bg = 0;
    // The first brush: one pixel of colour 1, the background colour transparent.
    DrawArea pixel(1, 1);
    pixel.fill(1);
    setBaseBrush(new Brush(pixel, settings_->bg));
    settings_->draw_mode = kModeColor;
}

Painter::~Painter() {
    // The tool goes first: its cancel still draws on the draw buffer.
    delete tool_;
    delete bufferSet_;
    if (preferences) preferences->attachUndoBuffer(nullptr);
    delete undo_;
}

// ---- Pointer events

int Painter::deliver(Event event, Point p) {
    int result = 0;
    if (!tool_ || tool_->finished()) {
        select_freehand();
        result = 1;
    }
    if (event == Event::Down)
        tool_->down(p);
    else
        tool_->up(p);
    return result;
}

int Painter::left_down(int x, int y) {
    rightButton_ = 0;
    PrimaryFlag flag(*settings_, 1);
    return deliver(Event::Down, Point{x, y});
}

int Painter::right_down(int x, int y) {
    rightButton_ = 1;
    PrimaryFlag flag(*settings_, 0);
    return deliver(Event::Down, Point{x, y});
}

int Painter::up_or_move(int x, int y) {
    PrimaryFlag flag(*settings_, rightButton_ ? 0 : 1);
    return deliver(Event::Up, Point{x, y});
}

void Painter::cancel() {
    if (tool_) tool_->cancel();
}

// ---- Tools

const char* Painter::tool_name(ToolKind kind) {
    switch (kind) {
    case ToolKind::ConnectedDraw:
        return "Connected Draw";
    case ToolKind::Freehand:
        return "Nonconnected Draw";
    case ToolKind::Line:
        return "Line";
    case ToolKind::Rectangle:
        return "Rectangle";
    case ToolKind::Circle:
        return "Circle";
    case ToolKind::FilledCircle:
        return "Filled circle";
    case ToolKind::FilledRectangle:
        return "Filled rectangle";
    case ToolKind::FilledArea:
        return "Filled area";
    case ToolKind::FloodFill:
        return "Floodfill";
    case ToolKind::PickColor:
        return "Pick color";
    case ToolKind::BrushRectangle:
        return "Get brushrectangle";
    case ToolKind::BrushArea:
        return "Get brusharea";
    case ToolKind::Curve:
        return "Curve";
    }
    return "";
}

void Painter::select_tool(ToolKind kind) {
    // The old tool cancels its gesture while it is destroyed, before the new one exists.
    delete tool_;
    tool_ = nullptr;
    toolKind_ = kind;
    toolName_ = tool_name(kind);
    DrawBuffer* db = bufferSet_->draw_buffer();
    BrushTransformer* transformer = bufferSet_->brush_transformer();
    switch (kind) {
    case ToolKind::ConnectedDraw:
        tool_ = new ConnectedDrawTool(db);
        break;
    case ToolKind::Freehand:
        tool_ = new FreehandTool(db);
        break;
    case ToolKind::Line:
        tool_ = new LineTool(db);
        break;
    case ToolKind::Rectangle:
        tool_ = new RectangleTool(db);
        break;
    case ToolKind::Circle:
        tool_ = new CircleTool(db);
        break;
    case ToolKind::FilledCircle:
        tool_ = new FilledCircleTool(db);
        break;
    case ToolKind::FilledRectangle:
        tool_ = new FilledRectangleTool(db);
        break;
    case ToolKind::FilledArea:
        tool_ = new FilledAreaTool(db);
        break;
    case ToolKind::FloodFill:
        tool_ = new FloodFillTool(db);
        break;
    case ToolKind::PickColor:
        tool_ = new PickColorTool(db);
        break;
    case ToolKind::BrushRectangle:
        tool_ = new BrushRectangleTool(db, transformer);
        break;
    case ToolKind::BrushArea:
        tool_ = new BrushAreaTool(db, transformer);
        break;
    case ToolKind::Curve:
        tool_ = new CurveTool(db);
        break;
    }
}

// ---- Colours and modes

void Painter::set_fg(int colour) {
    settings_->fg = colour;
}

int Painter::fg() const {
    return settings_->fg;
}

void Painter::set_bg(int colour) {
    settings_->bg = colour;
}

int Painter::bg() const {
    return settings_->bg;
}

void Painter::set_draw_mode(int mode) {
    // The complement mode belongs to the tools' outlines.
    if (mode < kModeColor || mode > kModeSmear || mode == kModeComplement) return;
    settings_->draw_mode = static_cast<uint8_t>(mode);
}

int Painter::draw_mode() const {
    return settings_->draw_mode;
}

void Painter::replace_on() {
    settings_->replace = 1;
}

void Painter::replace_off() {
    settings_->replace = 0;
}

int Painter::replace() const {
    return settings_->replace;
}

void Painter::set_fill_style(int style) {
    if (style < kFillPlain || style > kFillPattern) return;
    settings_->fill_style = static_cast<uint8_t>(style);
}

int Painter::fill_style() const {
    return settings_->fill_style;
}

// ---- Brushes

void Painter::setBaseBrush(Brush* brush) {
    settings_->set_brush(brush);
    bufferSet_->brush_transformer()->set_base(*brush);
}

void Painter::setTransformed(Brush* brush) {
    if (brush) settings_->set_brush(brush);
}

void Painter::round_brush(int radius) {
    setBaseBrush(BrushMaker::round_brush(radius));
}

void Painter::square_brush(int width, int height) {
    setBaseBrush(BrushMaker::square_brush(width, height));
}

void Painter::scale_brush(int sx, int sy) {
    setTransformed(bufferSet_->brush_transformer()->scale(sx, sy));
}

void Painter::rotate_brush(int angle) {
    setTransformed(bufferSet_->brush_transformer()->rotate(angle));
}

void Painter::rotate_brush_90() {
    setTransformed(bufferSet_->brush_transformer()->rotate90());
}

void Painter::outline_brush() {
    setTransformed(bufferSet_->brush_transformer()->outline(settings_->fg));
}

void Painter::trim_brush() {
    setTransformed(bufferSet_->brush_transformer()->trim());
}

void Painter::restore_brush() {
    setTransformed(bufferSet_->brush_transformer()->restore());
}

void Painter::set_handle_x(int x) {
    if (Brush* brush = settings_->brush()) brush->set_handle(x, brush->handle_y());
}

void Painter::set_handle_y(int y) {
    if (Brush* brush = settings_->brush()) brush->set_handle(brush->handle_x(), y);
}

void Painter::set_handle_position(HandlePosition position) {
    BrushMaker::set_handle_position(settings_->brush(), position);
}

int Painter::brush_width() const {
    const Brush* brush = settings_->brush();
    return brush ? brush->width() : 1;
}

int Painter::brush_height() const {
    const Brush* brush = settings_->brush();
    return brush ? brush->height() : 1;
}

int Painter::handle_x() const {
    const Brush* brush = settings_->brush();
    return brush ? brush->handle_x() : 0;
}

int Painter::handle_y() const {
    const Brush* brush = settings_->brush();
    return brush ? brush->handle_y() : 0;
}

void Painter::exchange_brush(int slot) {
    bufferSet_->brush_store()->exchange(slot);
}

const DrawArea* Painter::stored_brush(int slot) const {
    return bufferSet_->brush_store()->image_of(slot);
}

const DrawArea* Painter::stored_brush_mask(int slot) const {
    return bufferSet_->brush_store()->mask_of(slot);
}

bool Painter::load_font(const char* path) {
    return textMaker_->load_font(path);
}

void Painter::set_text(const char* text) {
    textMaker_->set_text(text);
}

bool Painter::has_font() const {
    return textMaker_->has_font();
}

void Painter::make_text_brush() {
    std::unique_ptr<DrawArea> area = textMaker_->render();
    if (!area) return;
    setBaseBrush(BrushMaker::text_brush(*area));
}

// ---- Buffers and frames

// Every operation that gives the view a new picture (another buffer or frame, a new size, a
// palette change that rebuilds the view) first ends the tool's gesture: its previews and
// crosshairs belong to the old view, and a gesture finished on the new one would commit them.

bool Painter::load_picture(PictureSource& source) {
    cancel();
    return bufferSet_->load_into_current(source);
}

bool Painter::save_picture(PictureSink& sink) {
    return bufferSet_->save_current(sink);
}

void Painter::go_to_buffer(int i) {
    cancel();
    bufferSet_->go_to(i);
}

void Painter::swap_buffer() {
    cancel();
    bufferSet_->swap_previous();
}

void Painter::add_buffer() {
    cancel();
    bufferSet_->new_buffer(bufferSet_->current_buffer()->observer(), settings_->bg);
}

void Painter::add_buffer_from_brush() {
    cancel();
    bufferSet_->new_buffer_from_brush(bufferSet_->current_buffer()->observer());
}

void Painter::delete_buffer() {
    cancel();
    bufferSet_->delete_buffer();
}

int Painter::buffer_count() const {
    return bufferSet_->count();
}

int Painter::current_buffer() const {
    return bufferSet_->current_index();
}

const char* Painter::buffer_name(int i) const {
    return bufferSet_->name_of(i);
}

int Painter::width() const {
    return bufferSet_->width();
}

int Painter::height() const {
    return bufferSet_->height();
}

void Painter::resize(int width, int height, int scale) {
    cancel();
    bufferSet_->resize_current(width, height, scale);
}

Palette* Painter::palette() const {
    return bufferSet_->palette();
}

bool Painter::undo() {
    // A preview or crosshair on the view would be drawn over the restored pixels.
    cancel();
    return bufferSet_->undo() != nullptr;
}

bool Painter::redo() {
    cancel();
    return bufferSet_->redo() != nullptr;
}

int Painter::frame_count() const {
    return bufferSet_->frame_count();
}

int Painter::current_frame() const {
    return bufferSet_->current_frame_index();
}

void Painter::add_frame() {
    cancel();
    bufferSet_->add_frame();
}

void Painter::delete_frame() {
    cancel();
    bufferSet_->delete_frame();
}

void Painter::next_frame() {
    const int count = frame_count();
    if (count < 1) return;
    cancel();
    bufferSet_->set_frame((current_frame() + 1) % count);
}

void Painter::previous_frame() {
    const int count = frame_count();
    if (count < 1) return;
    const int frame = current_frame() - 1;
    cancel();
    bufferSet_->set_frame(frame < 0 ? count - 1 : frame);
}

void Painter::go_to_frame(int i) {
    const int n = frame_count();
    TY_ASSERT_TEXT(n > 0, "n>0", "painter");
    cancel();
    bufferSet_->set_frame(std::clamp(i, 0, n - 1));
}

// ---- Palette

void Painter::showPalette(int first, int count) const {
    const Palette* pal = palette();
    if (!screenPalette_ || !pal) return;
    first = std::max(first, 0);
    count = std::min(count, pal->count() - first);
    if (count > 0) screenPalette_(*pal, first, count);
}

void Painter::setComponent(int component, int value) {
    const Palette* pal = palette();
    if (!pal) return;
    const int index = settings_->fg;
    const Color old = pal->colorAt(index);
    const auto v = static_cast<uint16_t>(clampComponent(value));
    const Color colour(component == 0 ? v : old.red(), component == 1 ? v : old.green(),
                       component == 2 ? v : old.blue());
    draw_buffer().set_colour(index, colour);
    showPalette(index, 1);
}

int Painter::component(int component) const {
    const Palette* pal = palette();
    if (!pal) return 0;
    const Color colour = pal->colorAt(settings_->fg);
    return component == 0 ? colour.red() : component == 1 ? colour.green() : colour.blue();
}

void Painter::set_red(int value) {
    setComponent(0, value);
}

void Painter::set_green(int value) {
    setComponent(1, value);
}

void Painter::set_blue(int value) {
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
    draw_buffer().spread(a, b);
    showPalette(std::min(a, b), std::abs(a - b) + 1);
}

void Painter::copy_colour(int from, int to) {
    cancel();
    draw_buffer().copy_colour(from, to);
    showPalette(to, 1);
}

void Painter::exchange_entries(int a, int b) {
    cancel();
    draw_buffer().exchange_entries(a, b);
    showPalette(a, 1);
    showPalette(b, 1);
}

bool Painter::load_palette(PictureSource& source) {
    cancel();
    const bool loaded = draw_buffer().load_palette(source) != 0;
    if (loaded) showPalette(0, 256);
    return loaded;
}

bool Painter::save_palette(PictureSink& sink) {
    return draw_buffer().save_palette(sink);
}

// ---- Whole-frame colour operations

// Each commits the whole view area, so the tool's previews and crosshair go first.

void Painter::clear() {
    cancel();
    bufferSet_->clear();
}

void Painter::replace_colour(int a, int b) {
    cancel();
    bufferSet_->replace_colour(a, b);
}

void Painter::exchange_colours(int a, int b) {
    cancel();
    bufferSet_->exchange_colours(a, b);
}

// ---- Colour ranges and view

int Painter::range_number() const {
    return bufferSet_->current_buffer()->ranges().current_number();
}

void Painter::select_range(int n) {
    bufferSet_->current_buffer()->ranges().select(n);
}

ColorRange& Painter::current_range() const {
    return bufferSet_->current_buffer()->ranges().current();
}

void Painter::attach_view(BufferObserver* view) {
    cancel();
    bufferSet_->set_observer(view);
}

DrawBuffer& Painter::draw_buffer() const {
    return *bufferSet_->draw_buffer();
}
