#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The outcome of a kit call: success, or failure with a short reason.
class [[nodiscard]] KitStatus {
public:
    static KitStatus success() { return KitStatus(); }
    static KitStatus failure(std::string reason) {
        return KitStatus(reason.empty() ? std::string("failed") : std::move(reason));
    }
    // A failure of the system call that set errno: "what: No space left on device".
    static KitStatus systemFailure(const char* what, int error);

    explicit operator bool() const { return !failed_; }
    // Why the call failed; null on success.
    const char* reason() const { return failed_ ? reason_.c_str() : nullptr; }

private:
    KitStatus() = default;
    explicit KitStatus(std::string reason) : reason_(std::move(reason)), failed_(true) {}
    std::string reason_;
    bool failed_ = false;
};

// The picture record exchanged with the imaging kit's readers, writers and quantiser.
//
// Depth 8 (mapped): `pixels` holds one colour index per pixel, rows top to bottom, and
// `colourMap` holds `colours` entries of three bytes (red, green, blue). Depth 24 (true
// colour): `pixels`, `green` and `blue` are the red, green and blue planes, one byte per pixel
// each, and there is no colour map. Rows of every plane follow each other `stride` bytes apart
// (0 means `width`); the readers always produce packed rows.
//
// The readers and the quantiser fill a record with kit memory (magic `kLive`); `free` releases
// it and sets magic to `kFreed`. A caller may also point the fields at memory of its own to hand
// a picture to a writer; the record then owns nothing.
struct KitImage {
    static constexpr int32_t kLive = 12345;
    static constexpr int32_t kFreed = -12345;
    // Limits that every reader enforces before it allocates: the longest side, and the
    // default of the pixel limit, which a program may change (pixelLimit).
    static constexpr int32_t kMaxSide = 1 << 20;
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t colours = 0;
    uint8_t* pixels = nullptr;
    uint8_t* green = nullptr;
    uint8_t* blue = nullptr;
    uint8_t* colourMap = nullptr;
    int32_t magic = 0;
    int32_t stride = 0;

    KitImage() = default;
    KitImage(KitImage&& other) noexcept;
    KitImage& operator=(KitImage&& other) noexcept;
    KitImage(const KitImage&) = delete;
    KitImage& operator=(const KitImage&) = delete;
    ~KitImage() = default;

    // The most pixels a picture may have; kMaxPixels until changed. The setting holds for the
    // whole process; it is kept within 1 to 2^31 - 1.
    static int64_t pixelLimit();
    static void setPixelLimit(int64_t pixels);
    // True when width x height is within the kit's limits.
    static bool sizeAllowed(int64_t width, int64_t height);
    // The same as a status that says what is wrong: "picture larger than the limit N pixels",
    // or "bad <what> size" for an empty or overlong side.
    static KitStatus checkSize(int64_t width, int64_t height, const char* what = "picture");

    // Replaces the record by a new picture in kit memory: depth 8 gets an index plane and a
    // colour map of `colours` entries (room for 256, all black), depth 24 three planes. Pixel
    // bytes are left for the caller to fill. Fails on a size beyond the limits or no memory.
    KitStatus allocate(int width, int height, int depth, int colours);
    // Releases the kit memory and clears the fields; magic becomes kFreed.
    void free();
    // Hands the kit memory over when it starts with packed pixel rows (a mapped picture as the
    // readers and the quantiser make it), so that the picture need not be copied, and frees
    // the record; otherwise null, and the record stays as it was.
    std::unique_ptr<uint8_t[]> takePixels();

    int rowStride() const { return stride > 0 ? stride : width; }
    size_t pixelCount() const { return size_t(width) * size_t(height); }
    const uint8_t* row(int y) const { return pixels + size_t(y) * size_t(rowStride()); }

private:
    std::unique_ptr<uint8_t[]> memory_;
};

// Receives a true-colour picture row by row as a reader decodes it, so that the picture need
// not be held whole in true colour.
class KitRowSink {
public:
    virtual ~KitRowSink() = default;
    // The picture's size, before any row; a failure ends the reading with it.
    virtual KitStatus begin(int width, int height) = 0;
    // Row y as `width` red, green, blue triples. Rows come in file order, which may be bottom
    // to top, each exactly once.
    virtual void row(int y, const uint8_t* rgb) = 0;
};

// A sink that fills a depth 24 record: begin() allocates it, rows go to the three planes.
class KitPlanesSink : public KitRowSink {
public:
    explicit KitPlanesSink(KitImage& out) : out_(out) {}
    KitStatus begin(int width, int height) override;
    void row(int y, const uint8_t* rgb) override;

private:
    KitImage& out_;
};

// Checks a record handed to a writer: positive size within limits, depth 8 with pixels and a
// colour map of 1 to 256 entries.
KitStatus checkMappedImage(const KitImage& image);
