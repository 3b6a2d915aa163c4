#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kit {

inline uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline void putLe16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putLe16(uint8_t* p, unsigned v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A bounds-checked cursor over a byte buffer: every read says whether the bytes were there.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> data) : data_(data) {}

    size_t position() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    const uint8_t* here() const { return data_.data() + pos_; }

    bool skip(size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }
    bool byte(uint8_t& v) {
        if (atEnd()) return false;
        v = data_[pos_++];
        return true;
    }
    bool le16(uint16_t& v) {
        if (remaining() < 2) return false;
        v = kit::le16(here());
        pos_ += 2;
        return true;
    }
    // Points at the next n bytes and moves past them; null when fewer remain.
    const uint8_t* take(size_t n) {
        if (n > remaining()) return nullptr;
        const uint8_t* p = here();
        pos_ += n;
        return p;
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

} // namespace kit
