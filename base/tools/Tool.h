#pragma once

#include "base/Geometry.h"

class DisplayedDrawArea;
class DrawBuffer;
class Plotter;
struct DrawSettings;

// A drawing tool: turns the pointer events that the painter delivers, in picture coordinates,
// into drawing on the draw buffer's view area. Tools never write the committed picture: they
// draw and preview on the view area, erase previews by restoring from the working area, and end
// every gesture with one commit (one undo step) or a restore.
class Tool {
public:
    explicit Tool(DrawBuffer* drawBuffer) : drawBuffer_(drawBuffer) {}
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // Every tool that keeps a gesture cancels it in its destructor, so a destroyed tool never
    // leaves a preview behind.
    virtual ~Tool();
    // Cancels the gesture when db is another draw buffer, then draws into db.
    virtual void setDrawBuffer(DrawBuffer* db);
    // A button went down, or the pointer moved while a button is held.
    virtual void down(Point p) = 0;
    // The button was released, or the pointer moved with no button held.
    virtual void up(Point p) = 0;
    // True when a one-shot tool has done its job.
    virtual bool finished() const;
    // Abandons the gesture and removes whatever it drew.
    virtual void cancel() = 0;

    DrawBuffer* drawBuffer() const { return drawBuffer_; }
    // Non-zero while a gesture is in progress.
    bool active() const { return active_; }

protected:
    DisplayedDrawArea& view() const;
    Plotter& plotter() const;
    DrawSettings& settings() const;
    // Commits rect, clipped to the picture; nothing when no pixel of it lies inside.
    void commit(const Rect& rect);
    void restore(const Rect& rect);

    // Raises the preview level for the life of the object; the level is 0 afterwards, also when
    // drawing raised an exception.
    class RubberBand {
    public:
        explicit RubberBand(DrawSettings& settings);
        ~RubberBand();
        RubberBand(const RubberBand&) = delete;
        RubberBand& operator=(const RubberBand&) = delete;

    private:
        DrawSettings& settings_;
    };

    // Brackets a redraw of the view area with beginChanges / endChanges.
    class ChangeBracket {
    public:
        explicit ChangeBracket(DisplayedDrawArea& area);
        ~ChangeBracket();
        ChangeBracket(const ChangeBracket&) = delete;
        ChangeBracket& operator=(const ChangeBracket&) = delete;

    private:
        DisplayedDrawArea& area_;
    };

    DrawBuffer* drawBuffer_;
    int active_ = false;
};

// The base of every tool that paints with the current brush and colours (all but the brush
// grabs).
class PaintTool : public Tool {
public:
    using Tool::Tool;

protected:
    // Helpers of the stroke tools, whose gesture is a run of stamps committed as one rectangle.
    // Adds one stamp's bounds to the stroke (starting it when none is active).
    void growStroke(Rect& stroke, const Rect& bounds);
    // Button released: commits the stroke, or shows the brush preview at p when there was none.
    void endStroke(const Rect& stroke, Point p);
    // Erases an unfinished stroke.
    void cancelStroke(const Rect& stroke);
};
