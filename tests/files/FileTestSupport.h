#pragma once

// Helpers shared by the picture file tests: scratch directories, file bytes,
// hand-built IFF files and calls of command-line tools.

#include "base/DrawArea.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace filetest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh directory for one test, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "tessil-files-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) ADD_FAILURE() << "cannot create a scratch directory";
        path_ = buf.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline void writeFile(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void putBe16(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void putBe32(Bytes& b, uint32_t v) {
    putBe16(b, v >> 16);
    putBe16(b, v & 0xFFFF);
}
inline void putId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(id[i]));
}
inline uint32_t be32At(const Bytes& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// An IFF FORM put together chunk by chunk; the FORM size is filled in unless given.
class IffBuilder {
public:
    explicit IffBuilder(const char* type = "ILBM") {
        putId(data_, "FORM");
        putBe32(data_, 0);
        putId(data_, type);
    }
    // Appends a chunk with the given length field (the data's size by default) and
    // a pad byte when the data end at an odd offset.
    IffBuilder& chunk(const char* id, const Bytes& data, int64_t length = -1) {
        putId(data_, id);
        putBe32(data_, length < 0 ? static_cast<uint32_t>(data.size()) : uint32_t(length));
        data_.insert(data_.end(), data.begin(), data.end());
        if (data_.size() & 1) data_.push_back(0);
        return *this;
    }
    Bytes bytes(int64_t formSize = -1) const {
        Bytes b = data_;
        uint32_t size = formSize < 0 ? static_cast<uint32_t>(b.size() - 8) : uint32_t(formSize);
        for (int i = 0; i < 4; i++) b[4 + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
        return b;
    }

private:
    Bytes data_;
};

inline Bytes bmhd(int width, int height, int planes, int compression) {
    Bytes b;
    putBe16(b, width);
    putBe16(b, height);
    putBe16(b, 0);
    putBe16(b, 0);
    b.push_back(static_cast<uint8_t>(planes));
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(compression));
    b.push_back(0);
    putBe16(b, 0);
    b.push_back(1);
    b.push_back(1);
    putBe16(b, 320);
    putBe16(b, 200);
    return b;
}

// ByteRun1 packing of one run of bytes: repeats of three or more, literals otherwise.
inline Bytes packByteRun1(const uint8_t* p, size_t n) {
    Bytes out;
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && p[i + run] == p[i]) run++;
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(1 - int(run)));
            out.push_back(p[i]);
            i += run;
            continue;
        }
        size_t start = i, len = 0;
        while (i < n && len < 128) {
            size_t r = 1;
            while (i + r < n && r < 3 && p[i + r] == p[i]) r++;
            if (r >= 3) break;
            i++;
            len++;
        }
        out.push_back(static_cast<uint8_t>(len - 1));
        out.insert(out.end(), p + start, p + start + len);
    }
    return out;
}

// The BODY of an ILBM with the given chunky pixels, plain or ByteRun1 (row by row, plane by plane).
inline Bytes planarBody(const Bytes& pixels, int width, int height, int planes, bool compress) {
    const size_t rowBytes = size_t((width + 15) / 16) * 2;
    Bytes body;
    Bytes row(rowBytes);
    for (int y = 0; y < height; y++) {
        for (int i = 0; i < planes; i++) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < width; x++)
                if (i < 8 && (pixels[size_t(y) * width + x] >> i) & 1)
                    row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            if (compress) {
                Bytes packed = packByteRun1(row.data(), row.size());
                body.insert(body.end(), packed.begin(), packed.end());
            } else {
                body.insert(body.end(), row.begin(), row.end());
            }
        }
    }
    return body;
}

inline Bytes randomBytes(size_t n, unsigned seed, int limit = 256) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(rng() % limit);
    return b;
}

// path in single quotes for the shell.
inline std::string shellQuote(const std::string& path) {
    return "'" + path + "'";
}

// Runs a shell command; its exit status, or -1 when it did not end normally.
// Standard output goes to *out when given.
inline int run(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int status = pclose(p);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A binary PPM (P6, maxval 255).
struct Ppm {
    int width = 0, height = 0;
    Bytes rgb;
};

inline Bytes ppmBytes(const Ppm& ppm) {
    std::string head =
        "P6\n" + std::to_string(ppm.width) + " " + std::to_string(ppm.height) + "\n255\n";
    Bytes b(head.begin(), head.end());
    b.insert(b.end(), ppm.rgb.begin(), ppm.rgb.end());
    return b;
}

// Parses what netpbm writes: "P6", width, height, maxval 255, one whitespace, the samples.
inline bool parsePpm(const Bytes& data, Ppm& ppm) {
    size_t pos = 0;
    auto skipSpace = [&]() {
        while (pos < data.size()) {
            if (data[pos] == '#') {
                while (pos < data.size() && data[pos] != '\n') pos++;
            } else if (std::isspace(data[pos])) {
                pos++;
            } else {
                break;
            }
        }
    };
    auto number = [&](int& v) {
        skipSpace();
        if (pos >= data.size() || !std::isdigit(data[pos])) return false;
        v = 0;
        while (pos < data.size() && std::isdigit(data[pos])) v = v * 10 + (data[pos++] - '0');
        return true;
    };
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6') return false;
    pos = 2;
    int maxval;
    if (!number(ppm.width) || !number(ppm.height) || !number(maxval) || maxval != 255) return false;
    pos++;
    size_t n = size_t(ppm.width) * ppm.height * 3;
    if (data.size() - pos < n) return false;
    ppm.rgb.assign(data.begin() + pos, data.begin() + pos + n);
    return true;
}

// A picture of random indices below `colours` with a random palette of 8-bit components.
inline std::unique_ptr<DrawArea> randomPicture(int w, int h, unsigned seed, int colours = 256) {
    Bytes pixels = randomBytes(size_t(w) * h, seed, colours);
    auto area = std::make_unique<DrawArea>(pixels.data(), w, h);
    Bytes rgb = randomBytes(768, seed + 1);
    Palette palette(rgb.data(), 256, 8);
    area->set_palette(&palette);
    return area;
}

// The indices of area's pixels, row by row.
inline Bytes indicesOf(const DrawArea& area) {
    Bytes b;
    for (int y = 0; y < area.Height(); y++)
        for (int x = 0; x < area.Width(); x++) b.push_back(uint8_t(area.getPixel(x, y)));
    return b;
}

// The colours of area's pixels through its palette, 8 bits per component.
inline Bytes rgbOf(const DrawArea& area) {
    Bytes rgb;
    for (int y = 0; y < area.Height(); y++)
        for (int x = 0; x < area.Width(); x++) {
            Rgb c = area.getRgb(x, y);
            rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        }
    return rgb;
}

} // namespace filetest
