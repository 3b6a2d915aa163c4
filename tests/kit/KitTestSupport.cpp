#include "KitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace kittest {

KitImage makeMapped(int width, int height, int colours, uint32_t seed) {
    KitImage image;
    EXPECT_TRUE(image.allocate(width, height, 8, colours));
    std::mt19937 rng(seed);
    // Distinct colours spread over the cube.
    for (int i = 0; i < colours; ++i) {
        image.colourMap[3 * i] = uint8_t((i * 37 + seed) & 255);
        image.colourMap[3 * i + 1] = uint8_t((i * 91 + 17) & 255);
        image.colourMap[3 * i + 2] = uint8_t(i);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v;
            if ((x + y) % 13 == 0)
                v = int(rng() % unsigned(colours));
            else if (y % 20 < 10)
                v = (x / 8 + y / 10) % colours;
            else
                v = (x * 3 + y) % colours;
            image.pixels[size_t(y) * width + x] = uint8_t(v);
        }
    }
    // Make sure every colour occurs when there is room for it.
    for (int i = 0; i < colours && i < width * height; ++i) image.pixels[i] = uint8_t(i);
    return image;
}

KitImage makePhoto(int width, int height, uint32_t seed) {
    KitImage image;
    EXPECT_TRUE(image.allocate(width, height, 24, 0));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double u = double(x) / width, v = double(y) / height;
            double sky = 0.5 + 0.5 * std::sin(6.0 * u + 2.0 * v);
            double hill = 0.5 + 0.5 * std::cos(9.0 * v * v + 3.0 * u);
            double dx = u - 0.6, dy = v - 0.4;
            double sun = std::exp(-(dx * dx + dy * dy) * 40.0);
            auto clamp = [](double c) { return uint8_t(c < 0 ? 0 : c > 255 ? 255 : c); };
            size_t i = size_t(y) * width + x;
            image.pixels[i] = clamp(40 + 150 * sky * (1 - v) + 180 * sun + noise(rng));
            image.green[i] = clamp(60 + 120 * hill * v + 90 * sun + 40 * u + noise(rng));
            image.blue[i] = clamp(200 * (1 - hill) * (1 - u) + 50 * sun + noise(rng));
        }
    }
    return image;
}

Rgb24 coloursOf(const KitImage& image) {
    Rgb24 out;
    out.width = image.width;
    out.height = image.height;
    out.rgb.resize(image.pixelCount() * 3);
    for (size_t i = 0; i < image.pixelCount(); ++i) {
        if (image.depth == 24) {
            out.rgb[3 * i] = image.pixels[i];
            out.rgb[3 * i + 1] = image.green[i];
            out.rgb[3 * i + 2] = image.blue[i];
            continue;
        }
        int index = image.pixels[i];
        if (index >= image.colours) {
            ADD_FAILURE() << "index " << index << " beyond a map of " << image.colours;
            return out;
        }
        std::copy_n(image.colourMap + 3 * index, 3, out.rgb.begin() + 3 * i);
    }
    return out;
}

namespace {

bool token(const std::vector<uint8_t>& b, size_t& pos, unsigned& value) {
    while (pos < b.size() && (std::isspace(b[pos]) || b[pos] == '#')) {
        if (b[pos] == '#')
            while (pos < b.size() && b[pos] != '\n') ++pos;
        else
            ++pos;
    }
    if (pos >= b.size() || !std::isdigit(b[pos])) return false;
    value = 0;
    while (pos < b.size() && std::isdigit(b[pos])) value = value * 10 + (b[pos++] - '0');
    return true;
}

} // namespace

bool parsePnm(const std::vector<uint8_t>& b, Rgb24& out) {
    if (b.size() < 3 || b[0] != 'P' || b[1] < '4' || b[1] > '6') return false;
    const char kind = char(b[1]);
    size_t pos = 2;
    unsigned w, h, maxval = 1;
    if (!token(b, pos, w) || !token(b, pos, h) || (kind != '4' && !token(b, pos, maxval)))
        return false;
    ++pos;
    out.width = int(w);
    out.height = int(h);
    out.rgb.assign(size_t(w) * h * 3, 0);
    const size_t sample = maxval > 255 ? 2 : 1;
    const size_t rowBytes = kind == '4' ? (w + 7) / 8 : w * (kind == '6' ? 3 : 1) * sample;
    if (b.size() < pos + rowBytes * h) return false;
    for (unsigned y = 0; y < h; ++y) {
        const uint8_t* row = b.data() + pos + y * rowBytes;
        for (unsigned x = 0; x < w; ++x) {
            uint8_t* px = &out.rgb[(size_t(y) * w + x) * 3];
            if (kind == '4') {
                uint8_t v = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255;
                px[0] = px[1] = px[2] = v;
                continue;
            }
            const int channels = kind == '6' ? 3 : 1;
            for (int c = 0; c < 3; ++c) {
                const uint8_t* s = row + (size_t(x) * channels + (channels == 3 ? c : 0)) * sample;
                unsigned v = sample == 2 ? (s[0] << 8 | s[1]) : s[0];
                px[c] = uint8_t((v * 255 + maxval / 2) / maxval);
            }
        }
    }
    return true;
}

void writePpm(const std::filesystem::path& path, const Rgb24& picture) {
    std::string header =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), picture.rgb.begin(), picture.rgb.end());
    writeFile(path, bytes);
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool runCapture(const std::string& command, std::vector<uint8_t>& output) {
    output.clear();
    std::string err = std::filesystem::temp_directory_path() /
                      ("kit-stderr-" + std::to_string(getpid()) + ".txt");
    FILE* pipe = popen((command + " 2>" + err).c_str(), "r");
    if (!pipe) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.insert(output.end(), buf, buf + n);
    int status = pclose(pipe);
    if (status != 0) {
        std::vector<uint8_t> text = readFile(err);
        ADD_FAILURE() << "command failed: " << command << "\n"
                      << std::string(text.begin(), text.end());
    }
    std::filesystem::remove(err);
    return status == 0;
}

bool run(const std::string& command) {
    std::vector<uint8_t> ignored;
    return runCapture("( " + command + " ) >/dev/null", ignored);
}

Rgb24 decodeWith(const std::string& command) {
    std::vector<uint8_t> out;
    Rgb24 picture;
    if (runCapture(command, out)) {
        EXPECT_TRUE(parsePnm(out, picture)) << command;
    }
    return picture;
}

std::string q(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

TempDir::TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("tessil-kit-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace kittest
