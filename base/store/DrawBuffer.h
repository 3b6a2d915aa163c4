#pragma once

#include "base/Geometry.h"

#include <memory>

class Buffer;
class BufferObserver;
class Color;
class DisplayedDrawArea;
class DrawArea;
class PictureSink;
class PictureSource;
class Plotter;
class UndoBuffer;
class UndoRecord;
struct DrawSettings;

// Joins the active buffer to the screen and the tools. It keeps two pictures of the current
// frame: the working area (the buffer's own, always the committed picture) and the view
// area, a copy that shows on the screen and that the tools draw into. A commit records undo
// and copies the changed rectangle into the working area; anything not committed is erased
// by copying back from the working area.
class DrawBuffer {
public:
    // The settings are borrowed and must outlive the draw buffer. With a buffer, activates it
    // at the frame numbered frameNumber (-1: its first frame) and builds the view.
    DrawBuffer(UndoBuffer* undo, DrawSettings* settings, BufferObserver* view, Buffer* buffer,
               int frameNumber);
    ~DrawBuffer();
    DrawBuffer(const DrawBuffer&) = delete;
    DrawBuffer& operator=(const DrawBuffer&) = delete;

    // Activates buffer at the frame numbered frameNumber (-1: its first frame) and rebuilds.
    void attach(Buffer* buffer, int frameNumber);
    // The view area, unchanged, goes to another display (the buffer's new observer), which
    // hears of the buffer and the frame and gets the whole area.
    void showOn(BufferObserver* observer);
    // Activates the buffer again and makes a new view area from its working area.
    void rebuild();
    // Deactivates the buffer (writing it back) and lets go of it; the view area stays.
    void detach();

    DisplayedDrawArea* viewArea() const { return viewArea_.get(); }
    DrawArea* workingArea() const { return _drawarea; }
    Plotter* plotter() const { return plotter_.get(); }
    DrawSettings* settings() const { return settings_; }
    Buffer* buffer() const { return _buffer; }
    BufferObserver* view() const { return view_; }
    int frameNumber() const { return frameNumber_; }

    // Records undo for rect and copies it from the view area into the working area.
    void commit(Rect rect);
    // Copies rect back from the working area, erasing what was drawn there.
    void restore(Rect rect);

    // Whole-picture changes, each one undo step.
    void clear();
    void flipX();
    void flipY();
    void exchangeColours(int a, int b);
    void replaceColour(int a, int b);

    // Overlays on the view area only; each shows once until hidden.
    void showCrosshair(int x, int y);
    void hideCrosshair();
    void showBrushPreview(int x, int y);
    void hideBrushPreview();
    bool crosshairShown() const { return crosshairShown_; }
    bool previewShown() const { return previewShown_; }

    // Palette edits of the buffer's palette.
    void setColour(int index, const Color& colour);
    void copyColour(int from, int to);
    void spread(int a, int b);
    void exchangeEntries(int a, int b);
    int loadPalette(PictureSource& source);
    bool savePalette(PictureSink& sink) const;

    // Puts the record's before (undo) or after (redo) snapshot into both areas.
    void applyUndo(const UndoRecord& record);
    void applyRedo(const UndoRecord& record);

private:
    void selectFrame(int frameNumber);
    Rect wholeArea() const;
    // Commits the whole picture after op changed the view area.
    template <typename Op> void changeAll(Op op);
    void invertCrosshair();

    UndoBuffer* undo_;
    int crossX_ = 0;
    int crossY_ = 0;
    bool crosshairShown_ = false;
    Rect previewRect_ = {0, 0, 0, 0};
    bool previewShown_ = false;
    BufferObserver* view_;
    Buffer* _buffer;
    int frameNumber_ = -1;
    DrawArea* _drawarea = nullptr; // the buffer's
    std::unique_ptr<DisplayedDrawArea> viewArea_;
    DrawSettings* settings_;
    // Its target is the view area; it goes first.
    std::unique_ptr<Plotter> plotter_;
};
