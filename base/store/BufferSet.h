#pragma once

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
    void go_to(int n);
    // Exchanges the current and the previous buffer; nothing without a previous one.
    void swap_previous();
    // A copy of the current buffer, filled with fill, right after it; raises Error when all
    // 16 slots are in use.
    void new_buffer(BufferObserver* observer, int fill);
    // A buffer made of the current brush's image right after the current one; nothing
    // without a brush image; raises Error when all 16 slots are in use.
    void new_buffer_from_brush(BufferObserver* observer);
    // Deletes the current buffer and its undo records; the only buffer is filled with the
    // FG colour instead.
    void delete_buffer();
    // Replaces the current buffer by the picture that source reads; false when it reads none.
    bool load_into_current(PictureSource& source);
    bool save_current(PictureSink& sink);
    void resize_current(int width, int height, int scale);

    void set_frame(int i);
    void add_frame();
    void delete_frame();

    // Undoes or redoes one record, first switching to its buffer and frame; null when there is
    // nothing to undo or redo.
    UndoRecord* undo();
    UndoRecord* redo();

    // The name of buffer i, or null.
    const char* name_of(int i) const;
    int count() const { return count_; }
    int current_index() const { return current_; }
    int previous_index() const { return previous_; }
    int current_frame_index() const;
    int frame_count() const;
    int width() const;
    int height() const;
    Palette* palette() const;
    Buffer* current_buffer() const { return buffers_[current_]; }
    Buffer* buffer(int i) const;
    void set_observer(BufferObserver* observer);

    void clear();
    void flip_x();
    void flip_y();
    void exchange_colours(int a, int b);
    void replace_colour(int a, int b);

    DrawBuffer* draw_buffer() const { return drawBuffer_; }
    DrawSettings* settings() const { return settings_; }
    BrushTransformer* brush_transformer() const { return transformer_; }
    BrushStore* brush_store() const { return brushStore_; }

private:
    void attach();
    void check_room() const;
    // Puts buffer into slot index, moving the later ones up.
    void insert(int index, Buffer* buffer);
    void forget_buffer(const Buffer& buffer);
    // Makes the frame numbered frame_number current, switching buffers when needed.
    void switch_to_frame(int frame_number, const char* error);

    Buffer* buffers_[kMaxBuffers] = {};
    int current_ = 0;
    int previous_ = 0;
    int count_ = 0;
    UndoBuffer* undo_;
    DrawBuffer* drawBuffer_ = nullptr;
    DrawSettings* settings_ = nullptr;
    BrushTransformer* transformer_ = nullptr;
    BrushStore* brushStore_ = nullptr;
};
