#pragma once

#include "base/Geometry.h"
#include "base/draw/BrushMaker.h"
#include "base/draw/DrawSettings.h"
#include "base/painter/TextBrushMaker.h"

#include <functional>
#include <memory>

class Brush;
class BufferObserver;
class BufferSet;
class ColorRange;
class RangeSet;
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
    kConnectedDraw,   // "Connected Draw"
    kFreehand,        // "Nonconnected Draw"
    kLine,            // "Line"
    kRectangle,       // "Rectangle"
    kCircle,          // "Circle"
    kFilledCircle,    // "Filled circle"
    kFilledRectangle, // "Filled rectangle"
    kFilledArea,      // "Filled area"
    kFloodFill,       // "Floodfill"
    kPickColor,       // "Pick color"
    kBrushRectangle,  // "Get brushrectangle"
    kBrushArea,       // "Get brusharea"
    kCurve,           // "Curve"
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
    int leftDown(int x, int y);
    int rightDown(int x, int y);
    int upOrMove(int x, int y);
    // Abandons the current tool's gesture and removes its previews.
    void cancel();

    // Tool selection: the old tool is destroyed (cancelling its gesture) before the new one
    // is made.
    void selectTool(ToolKind kind);
    void selectConnectedDraw() { selectTool(ToolKind::kConnectedDraw); }
    void selectFreehand() { selectTool(ToolKind::kFreehand); }
    void selectLine() { selectTool(ToolKind::kLine); }
    void selectRectangle() { selectTool(ToolKind::kRectangle); }
    void selectCircle() { selectTool(ToolKind::kCircle); }
    void selectFilledCircle() { selectTool(ToolKind::kFilledCircle); }
    void selectFilledRectangle() { selectTool(ToolKind::kFilledRectangle); }
    void selectFilledArea() { selectTool(ToolKind::kFilledArea); }
    void selectFloodFill() { selectTool(ToolKind::kFloodFill); }
    void selectPickColor() { selectTool(ToolKind::kPickColor); }
    void selectBrushRectangle() { selectTool(ToolKind::kBrushRectangle); }
    void selectBrushArea() { selectTool(ToolKind::kBrushArea); }
    void selectCurve() { selectTool(ToolKind::kCurve); }
    Tool* tool() const { return tool_.get(); }
    ToolKind toolKind() const { return toolKind_; }
    const char* toolName() const { return toolName_; }
    static const char* toolName(ToolKind kind);

    // Colours, draw mode (the complement mode is the tools' own and is ignored here), Replace
    // and fill style.
    void setFg(int colour);
    int fg() const;
    void setBg(int colour);
    int bg() const;
    void setDrawMode(DrawMode mode);
    DrawMode drawMode() const;
    void replaceOn();
    void replaceOff();
    bool replace() const;
    void setFillStyle(FillStyle style);
    FillStyle fillStyle() const;

    // Built-in brushes of colour 1; each becomes the current brush and the transforms' base.
    // radius >= 1 (a disc 2 * radius - 1 across); width, height >= 1.
    void roundBrush(int radius);
    void squareBrush(int width, int height);

    // Brush transforms of the base brush; the result becomes the current brush. Factors in units
    // of 4096 = 1.0 (negative mirrors), angles in degrees times 65536.
    void scaleBrush(int sx, int sy);
    void rotateBrush(int angle);
    void rotateBrush90();
    // Surrounds the brush with the foreground colour.
    void outlineBrush();
    void trimBrush();
    // Back to the brush as it was when it became current.
    void restoreBrush();

    // The current brush's handle and size; without a brush 1 x 1 with the handle at (0, 0).
    void setHandleX(int x);
    void setHandleY(int y);
    // The handle to the centre or a corner of the current brush.
    void setHandlePosition(HandlePosition position);
    int brushWidth() const;
    int brushHeight() const;
    int handleX() const;
    int handleY() const;

    // The six brush slots: exchange swaps the current brush with a filled slot, or stores a copy
    // of it in an empty one. The slot's image (for previews) is null for an empty slot.
    void exchangeBrush(int slot);
    const DrawArea* storedBrush(int slot) const;
    const DrawArea* storedBrushMask(int slot) const;

    // The text brush: the text rendered in the loaded font becomes the current brush with its
    // handle at the centre; nothing changes without a rendered area.
    bool loadFont(const char* path);
    void setText(const char* text);
    bool hasFont() const;
    void makeTextBrush();
    TextBrushMaker& textBrushMaker() const { return *textMaker_; }

    // Buffers (forwarded to the buffer set).
    bool loadPicture(PictureSource& source);
    bool savePicture(PictureSink& sink);
    void goToBuffer(int i);
    void swapBuffer();
    // A copy of the current buffer filled with the background colour, made current.
    void addBuffer();
    void addBufferFromBrush();
    void deleteBuffer();
    int bufferCount() const;
    int currentBuffer() const;
    const char* bufferName(int i) const;
    int width() const;
    int height() const;
    void resize(int width, int height, int scale);
    Palette* palette() const;
    // True when a record was undone (redone).
    bool undo();
    bool redo();

    // Frames of the current buffer.
    int frameCount() const;
    int currentFrame() const;
    void addFrame();
    void deleteFrame();
    // Wraps to the first frame after the last.
    void nextFrame();
    // Wraps to the last frame before the first.
    void previousFrame();
    // i is clamped to the frames there are.
    void goToFrame(int i);

    // Palette edits of the current buffer; each then shows the changed entries through the
    // screen palette hook. Components are 16-bit values, stored unchanged (clamped to 0..65535).
    void setRed(int value);
    void setGreen(int value);
    void setBlue(int value);
    int red() const;
    int green() const;
    int blue() const;
    void spread(int a, int b);
    void copyColour(int from, int to);
    void exchangeEntries(int a, int b);
    bool loadPalette(PictureSource& source);
    bool savePalette(PictureSink& sink);
    void setScreenPaletteHook(ScreenPaletteHook hook) { screenPalette_ = std::move(hook); }

    // Whole-frame colour operations, each one undo step.
    void clear();
    void replaceColour(int a, int b);
    void exchangeColours(int a, int b);

    // Colour ranges of the current buffer.
    int rangeNumber() const;
    void selectRange(int n);
    ColorRange& currentRange() const;
    // All 16 colour ranges of the current buffer.
    RangeSet& ranges() const;

    // Makes view (the picture view's display interface) the current buffer's observer.
    void attachView(BufferObserver* view);

    BufferSet& bufferSet() const { return *bufferSet_; }
    DrawBuffer& drawBuffer() const;
    DrawSettings& settings() const { return *settings_; }
    UndoBuffer& undoBuffer() const { return *undo_; }

private:
    enum class Event { kDown, kUp };
    // Hands the event to the tool, first replacing a finished tool by freehand drawing.
    int deliver(Event event, Point p);
    // The brush becomes current and the transforms' base.
    void setBaseBrush(std::unique_ptr<Brush> brush);
    // A transform's result becomes current (the base stays).
    void setTransformed(std::unique_ptr<Brush> brush);
    void setComponent(int component, int value);
    int component(int component) const;
    void showPalette(int first, int count) const;

    // Destroyed in reverse order: the tool first (cancelling, it still draws on the draw
    // buffer), then the buffer set, and the undo buffer last (the buffers forget their
    // records in it).
    std::unique_ptr<UndoBuffer> undo_;
    std::unique_ptr<BufferSet> bufferSet_;
    DrawSettings* settings_ = nullptr; // the buffer set's
    std::unique_ptr<TextBrushMaker> textMaker_;
    ScreenPaletteHook screenPalette_;
    std::unique_ptr<Tool> tool_;
    const char* toolName_ = nullptr;
    ToolKind toolKind_ = ToolKind::kFreehand;
    bool rightButton_ = false;
};

// The one painter of the run: a view of the painter start-up owns (cleared when it goes).
extern Painter* painter;
