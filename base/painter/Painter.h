#pragma once

#include "base/Geometry.h"
#include "base/draw/BrushMaker.h"
#include "base/painter/TextBrushMaker.h"

#include <functional>
#include <memory>

class Brush;
class BufferObserver;
class BufferSet;
class ColorRange;
class DrawArea;
class DrawBuffer;
class Palette;
class PictureSink;
class PictureSource;
class Tool;
class UndoBuffer;
struct DrawSettings;

// The drawing tools the painter can select, with the names it shows for them.
enum class ToolKind {
    ConnectedDraw,   // "Connected Draw"
    Freehand,        // "Nonconnected Draw"
    Line,            // "Line"
    Rectangle,       // "Rectangle"
    Circle,          // "Circle"
    FilledCircle,    // "Filled circle"
    FilledRectangle, // "Filled rectangle"
    FilledArea,      // "Filled area"
    FloodFill,       // "Floodfill"
    PickColor,       // "Pick color"
    BrushRectangle,  // "Get brushrectangle"
    BrushArea,       // "Get brusharea"
    Curve,           // "Curve"
};

// The one object through which the user interface changes pictures. It owns the buffer set
// (buffers, draw buffer, draw settings, brush transformer and brush store), the undo buffer and
// the current tool. It adds the choice of tool, the handling of the two mouse buttons, the return
// to freehand drawing after one-shot tools, the built-in brushes and the frame arithmetic;
// everything else is forwarded to the owned objects.
class Painter {
public:
    // Where palette edits reach the screen: entries first .. first + count - 1 of palette
    // changed. The application fills it in; until then edits change only the picture.
    using ScreenPaletteHook = std::function<void(const Palette& palette, int first, int count)>;

    // Sizes come from the global preferences (defaults without them). textMaker renders the
    // text tool's text; without one the painter keeps the text but has no fonts.
    explicit Painter(std::unique_ptr<TextBrushMaker> textMaker = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Pointer events in picture coordinates. Each answers 1 when the current tool had finished
    // and freehand drawing took over (the caller then shows freehand as selected), else 0.
    int left_down(int x, int y);
    int right_down(int x, int y);
    int up_or_move(int x, int y);
    // Abandons the current tool's gesture and removes its previews.
    void cancel();

    // Tool selection: the old tool is destroyed (cancelling its gesture) before the new one
    // is made.
    void select_tool(ToolKind kind);
    void select_connected_draw() { select_tool(ToolKind::ConnectedDraw); }
    void select_freehand() { select_tool(ToolKind::Freehand); }
    void select_line() { select_tool(ToolKind::Line); }
    void select_rectangle() { select_tool(ToolKind::Rectangle); }
    void select_circle() { select_tool(ToolKind::Circle); }
    void select_filled_circle() { select_tool(ToolKind::FilledCircle); }
    void select_filled_rectangle() { select_tool(ToolKind::FilledRectangle); }
    void select_filled_area() { select_tool(ToolKind::FilledArea); }
    void select_flood_fill() { select_tool(ToolKind::FloodFill); }
    void select_pick_color() { select_tool(ToolKind::PickColor); }
    void select_brush_rectangle() { select_tool(ToolKind::BrushRectangle); }
    void select_brush_area() { select_tool(ToolKind::BrushArea); }
    void select_curve() { select_tool(ToolKind::Curve); }
    Tool* tool() const { return tool_; }
    ToolKind tool_kind() const { return toolKind_; }
    const char* tool_name() const { return toolName_; }
    static const char* tool_name(ToolKind kind);

    // Colours, draw mode (0 Color, 1 Matte, 2 Smooth, 3 Range, 4 Cycle, 5 Smooth2, 6 Colorize,
    // 8 Smear; other values are ignored), Replace and fill style (0 none, 1 BrushWrap,
    // 2 Pattern; other values are ignored).
    void set_fg(int colour);
    int fg() const;
    void set_bg(int colour);
    int bg() const;
    void set_draw_mode(int mode);
    int draw_mode() const;
    void replace_on();
    void replace_off();
    int replace() const;
    void set_fill_style(int style);
    int fill_style() const;

    // Built-in brushes of colour 1; each becomes the current brush and the transforms' base.
    // radius >= 1 (a disc 2 * radius - 1 across); width, height >= 1.
    void round_brush(int radius);
    void square_brush(int width, int height);

    // Brush transforms of the base brush; the result becomes the current brush. Factors in units
    // of 4096 = 1.0 (negative mirrors), angles in degrees times 65536.
    void scale_brush(int sx, int sy);
    void rotate_brush(int angle);
    void rotate_brush_90();
    // Surrounds the brush with the foreground colour.
    void outline_brush();
    void trim_brush();
    // Back to the brush as it was when it became current.
    void restore_brush();

    // The current brush's handle and size; without a brush 1 x 1 with the handle at (0, 0).
    void set_handle_x(int x);
    void set_handle_y(int y);
    // The handle to the centre or a corner of the current brush.
    void set_handle_position(HandlePosition position);
    int brush_width() const;
    int brush_height() const;
    int handle_x() const;
    int handle_y() const;

    // The six brush slots: exchange swaps the current brush with a filled slot, or stores a copy
    // of it in an empty one. The slot's image (for previews) is null for an empty slot.
    void exchange_brush(int slot);
    const DrawArea* stored_brush(int slot) const;
    const DrawArea* stored_brush_mask(int slot) const;

    // The text brush: the text rendered in the loaded font becomes the current brush with its
    // handle at the centre; nothing changes without a rendered area.
    bool load_font(const char* path);
    void set_text(const char* text);
    bool has_font() const;
    void make_text_brush();
    TextBrushMaker& text_brush_maker() const { return *textMaker_; }

    // Buffers (forwarded to the buffer set).
    bool load_picture(PictureSource& source);
    bool save_picture(PictureSink& sink);
    void go_to_buffer(int i);
    void swap_buffer();
    // A copy of the current buffer filled with the background colour, made current.
    void add_buffer();
    void add_buffer_from_brush();
    void delete_buffer();
    int buffer_count() const;
    int current_buffer() const;
    const char* buffer_name(int i) const;
    int width() const;
    int height() const;
    void resize(int width, int height, int scale);
    Palette* palette() const;
    // True when a record was undone (redone).
    bool undo();
    bool redo();

    // Frames of the current buffer.
    int frame_count() const;
    int current_frame() const;
    void add_frame();
    void delete_frame();
    // Wraps to the first frame after the last.
    void next_frame();
    // Wraps to the last frame before the first.
    void previous_frame();
    // i is clamped to the frames there are.
    void go_to_frame(int i);

    // Palette edits of the current buffer; each then shows the changed entries through the
    // screen palette hook. Components are 16-bit values, stored unchanged (clamped to 0..65535).
    void set_red(int value);
    void set_green(int value);
    void set_blue(int value);
    int red() const;
    int green() const;
    int blue() const;
    void spread(int a, int b);
    void copy_colour(int from, int to);
    void exchange_entries(int a, int b);
    bool load_palette(PictureSource& source);
    bool save_palette(PictureSink& sink);
    void set_screen_palette_hook(ScreenPaletteHook hook) { screenPalette_ = std::move(hook); }

    // Whole-frame colour operations, each one undo step.
    void clear();
    void replace_colour(int a, int b);
    void exchange_colours(int a, int b);

    // Colour ranges of the current buffer.
    int range_number() const;
    void select_range(int n);
    ColorRange& current_range() const;

    // Makes view (the picture view's display interface) the current buffer's observer.
    void attach_view(BufferObserver* view);

    BufferSet& buffer_set() const { return *bufferSet_; }
    DrawBuffer& draw_buffer() const;
    DrawSettings& settings() const { return *settings_; }
    UndoBuffer& undo_buffer() const { return *undo_; }

private:
    enum class Event { Down, Up };
    // Hands the event to the tool, first replacing a finished tool by freehand drawing.
    int deliver(Event event, Point p);
    // The brush becomes current and the transforms' base.
    void setBaseBrush(Brush* brush);
    // A transform's result becomes current (the base stays).
    void setTransformed(Brush* brush);
    void setComponent(int component, int value);
    int component(int component) const;
    void showPalette(int first, int count) const;

    BufferSet* bufferSet_ = nullptr;
    Tool* tool_ = nullptr;
    const char* toolName_ = nullptr;
    UndoBuffer* undo_ = nullptr;
    DrawSettings* settings_ = nullptr;
    int rightButton_ = 0;
    std::unique_ptr<TextBrushMaker> textMaker_;
    ToolKind toolKind_ = ToolKind::Freehand;
    ScreenPaletteHook screenPalette_;
};

// The one painter of the run, set at start-up.
extern Painter* painter;
