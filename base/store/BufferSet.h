#pragma once

#include <array>
#include <memory>

class Buffer;
class BufferObserver;
class BrushStore;
class BrushTransformer;
class DrawBuffer;
class Palette;
class PictureSink;
class PictureSource;
class UndoBuffer;
class UndoRecord;
struct DrawSettings;

// The open pictures (1 to 16 buffers), the current and the previous ("spare") one, and the
// objects that live as long as the painter: draw settings, draw buffer, brush transformer
// and brush store. Every change of the current buffer or frame ends by attaching the draw
// buffer to the current buffer at its current frame.
class BufferSet {
public:
    static constexpr int kMaxBuffers = 16;

    // Starts with one picture of width x height filled with colour 0.
    BufferSet(int width, int height, UndoBuffer* undo, BufferObserver* observer);
    ~BufferSet();
    BufferSet(const BufferSet&) = delete;
    BufferSet& operator=(const BufferSet&) = delete;

    // Makes buffer n (clamped to the buffers there are) current.
    void goTo(int n);
    // Exchanges the current and the previous buffer; nothing without a previous one.
    void swapPrevious();
    // A copy of the current buffer, filled with fill, right after it; raises Error when all
    // 16 slots are in use.
    void newBuffer(BufferObserver* observer, int fill);
    // A buffer made of the current brush's image right after the current one; nothing
    // without a brush image; raises Error when all 16 slots are in use.
    void newBufferFromBrush(BufferObserver* observer);
    // Deletes the current buffer and its undo records; the only buffer is filled with the
    // FG colour instead.
    void deleteBuffer();
    // Replaces the current buffer by the picture that source reads; false when it reads none.
    bool loadIntoCurrent(PictureSource& source);
    bool saveCurrent(PictureSink& sink);
    void resizeCurrent(int width, int height, int scale);

    void setFrame(int i);
    void addFrame();
    void deleteFrame();

    // Undoes or redoes one record, first switching to its buffer and frame; null when there is
    // nothing to undo or redo.
    UndoRecord* undo();
    UndoRecord* redo();

    // The name of buffer i, or null.
    const char* nameOf(int i) const;
    int count() const { return count_; }
    int currentIndex() const { return current_; }
    int previousIndex() const { return previous_; }
    int currentFrameIndex() const;
    int frameCount() const;
    int width() const;
    int height() const;
    Palette* palette() const;
    Buffer* currentBuffer() const { return buffers_[current_].get(); }
    Buffer* buffer(int i) const;
    void setObserver(BufferObserver* observer);

    void clear();
    void flipX();
    void flipY();
    void exchangeColours(int a, int b);
    void replaceColour(int a, int b);

    DrawBuffer* drawBuffer() const { return drawBuffer_.get(); }
    DrawSettings* settings() const { return settings_.get(); }
    BrushTransformer* brushTransformer() const { return transformer_.get(); }
    BrushStore* brushStore() const { return brushStore_.get(); }

private:
    void attach();
    void checkRoom() const;
    // Puts buffer into slot index, moving the later ones up.
    void insert(int index, std::unique_ptr<Buffer> buffer);
    void forgetBuffer(const Buffer& buffer);
    // Makes the frame numbered frameNumber current, switching buffers when needed.
    void switchToFrame(int frameNumber, const char* error);

    UndoBuffer* undo_; // not owned
    // Destroyed in reverse order: the buffers, the draw buffer and the brush store borrow the
    // settings (the store also the transformer), so the settings go last.
    std::unique_ptr<DrawSettings> settings_;
    std::unique_ptr<BrushTransformer> transformer_;
    std::unique_ptr<BrushStore> brushStore_;
    std::unique_ptr<DrawBuffer> drawBuffer_;
    std::array<std::unique_ptr<Buffer>, kMaxBuffers> buffers_;
    int current_ = 0;
    int previous_ = 0;
    int count_ = 0;
};
