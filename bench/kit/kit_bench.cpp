// Decoding and encoding of indexed pictures in every kit format, and Wu's quantiser on a
// photo-like picture, beside the peers measured in the same run: Pillow (through peers.py),
// giflib for GIF, and ImageMagick's "-colors 256 +dither" for the quantiser.
#include "CommandTime.h"
#include "files/kit/KitFormats.h"
#include "files/kit/PnmReader.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Mixes x and y with multiplies and xor-shifts into 32 bits. The same coordinates always give the
// same value, so the pictures repeat from run to run.
uint32_t hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 13);
}

// A painting-like indexed picture: banded gradients, filled circles, a dithered patch and a
// sprinkle of single pixels, over a 256-colour palette.
KitImage makePainting(int width, int height) {
    KitImage image;
    (void)image.allocate(width, height, 8, 256);
    for (int i = 0; i < 256; ++i) {
        // Three bytes per entry. Entry i is (i, 5i mod 256, 255 - i).
        image.colourMap[3 * i] = uint8_t(i);
        image.colourMap[3 * i + 1] = uint8_t((i * 5) & 255);
        image.colourMap[3 * i + 2] = uint8_t(255 - i);
    }
    // 16 for a 1024-wide picture and 64 for 4096, so bands and circles grow with the picture.
    const int scale = width / 64;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.pixels + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            // The base value is 16..66: y x 48 / height gives 0..47, and a band of 0..3 changes
            // every scale x 8 columns, which is 128 at width 1024.
            int v = 16 + (y * 48 / height) + ((x / (scale * 8)) & 3);
            for (int c = 0; c < 6; ++c) {
                // Six circles, where later ones overwrite earlier ones. For c = 1: cx = 45 x
                // scale, cy = height / 48 and r = 8 x scale.
                int cx = (c * 173 % 64) * scale, cy = (c * 97 % 48) * height / 48;
                int r = (5 + c * 3) * scale;
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) v = 80 + c * 20;
            }
            // A checkerboard of 200 and 201 between half and three quarters of the width, and
            // between an eighth and a third of the height.
            if (x > width / 2 && x < width * 3 / 4 && y > height / 8 && y < height / 3)
                v = ((x ^ y) & 1) ? 200 : 201;
            uint32_t h = hash(uint32_t(x), uint32_t(y));
            // About one pixel in 61 is replaced with the top byte of its hash, a stray colour
            // 0..255.
            if (h % 61 == 0) v = int(h >> 24);
            row[x] = uint8_t(v);
        }
    }
    return image;
}

// A smooth photo-like true-colour picture with fine noise.
KitImage makePhoto(int width, int height) {
    KitImage image;
    (void)image.allocate(width, height, 24, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double u = double(x) / width, v = double(y) / height;
            double sky = 0.5 + 0.5 * std::sin(6.0 * u + 2.0 * v);
            double hill = 0.5 + 0.5 * std::cos(9.0 * v * v + 3.0 * u);
            double dx = u - 0.6, dy = v - 0.4;
            double sun = std::exp(-(dx * dx + dy * dy) * 40.0);
            uint32_t h = hash(uint32_t(x), uint32_t(y));
            // Different byte fields of the same hash give each channel its own noise in -6..6.
            auto noise = [&](int shift) { return int((h >> shift) % 13) - 6; };
            auto clamp = [](double c) { return uint8_t(c < 0 ? 0 : c > 255 ? 255 : c); };
            size_t i = size_t(y) * width + x;
            image.pixels[i] = clamp(40 + 150 * sky * (1 - v) + 180 * sun + noise(0));
            image.green[i] = clamp(60 + 120 * hill * v + 90 * sun + 40 * u + noise(8));
            image.blue[i] = clamp(200 * (1 - hill) * (1 - u) + 50 * sun + noise(16));
        }
    }
    return image;
}

// A generated picture, its name such as "1024x768", and its bytes in every kit format.
struct Picture {
    std::string name;
    KitImage image;
    std::map<std::string, Bytes> files; // by kit format name
};

std::vector<Picture>& pictures() {
    // main fills this before registering benchmarks that keep pointers to its elements, and it
    // never grows after that.
    static std::vector<Picture> all;
    return all;
}

void setFormatCounters(benchmark::State& state, const KitImage& image) {
    // kIsIterationInvariantRate multiplies the per-iteration pixel count by the iterations and
    // divides by time.
    state.counters["Mpx/s"] = benchmark::Counter(double(image.pixelCount()) / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void kitDecode(benchmark::State& state, const Picture* p, const KitFormat* f) {
    // at() finds this picture's file for the format; main made one for every format.
    const Bytes& file = p->files.at(f->name);
    for (auto _ : state) {
        KitImage out;
        if (!f->read(file, out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.pixels);
    }
    setFormatCounters(state, p->image);
}

void kitEncode(benchmark::State& state, const Picture* p, const KitFormat* f) {
    Bytes out;
    for (auto _ : state) {
        if (!f->encode(p->image, out)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
    setFormatCounters(state, p->image);
}

struct MemoryReader {
    const Bytes* data;
    // The next unread byte of data for the giflib read callback.
    size_t pos;
};

int readFromMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<MemoryReader*>(gif->UserData);
    // Copies at most what remains, fewer than n at the end, and returns the count copied.
    size_t k = std::min(size_t(n), in->data->size() - in->pos);
    std::memcpy(buf, in->data->data() + in->pos, k);
    in->pos += k;
    return int(k);
}

int writeToMemory(GifFileType* gif, const GifByteType* buf, int n) {
    // Appends the bytes to the Bytes vector passed to EGifOpen and reports all n as written.
    static_cast<Bytes*>(gif->UserData)
        ->insert(static_cast<Bytes*>(gif->UserData)->end(), buf, buf + n);
    return n;
}

void giflibDecode(benchmark::State& state, const Picture* p) {
    const Bytes& file = p->files.at("gif");
    for (auto _ : state) {
        // A fresh reader at position 0 for every decode.
        MemoryReader in{&file, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&in, readFromMemory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib decode failed");
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
    setFormatCounters(state, p->image);
}

void giflibEncode(benchmark::State& state, const Picture* p) {
    const KitImage& image = p->image;
    Bytes out;
    for (auto _ : state) {
        out.clear();
        int error = 0;
        GifFileType* gif = EGifOpen(&out, writeToMemory, &error);
        ColorMapObject* map =
            GifMakeMapObject(256, reinterpret_cast<const GifColorType*>(image.colourMap));
        EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr);
        for (int y = 0; y < image.height; ++y)
            EGifPutLine(gif, image.pixels + size_t(y) * image.width, image.width);
        GifFreeMapObject(map);
        if (EGifCloseFile(gif, &error) != GIF_OK) state.SkipWithError("giflib encode failed");
        benchmark::DoNotOptimize(out.data());
    }
    setFormatCounters(state, image);
}

double psnr(const KitImage& original, const KitImage& mapped) {
    // Mean squared error over all three channels, where each mapped pixel is looked up in its own
    // colour map. A mean squared error of 10 gives 10 x log10(65025 / 10) ≈ 38.13 dB.
    double sum = 0;
    const uint8_t* planes[3] = {original.pixels, original.green, original.blue};
    for (size_t i = 0; i < original.pixelCount(); ++i) {
        const uint8_t* c = mapped.colourMap + 3 * mapped.pixels[i];
        for (int k = 0; k < 3; ++k) {
            double d = double(planes[k][i]) - c[k];
            sum += d * d;
        }
    }
    double mse = sum / (3.0 * double(original.pixelCount()));
    return 10 * std::log10(255.0 * 255.0 / mse);
}

KitImage& photo() {
    // Made on first use and shared by the benchmark, the summary and the ImageMagick comparison.
    static KitImage image = makePhoto(1024, 768);
    return image;
}

void wuQuantize(benchmark::State& state) {
    KitImage out;
    for (auto _ : state) {
        // Reduces the photo to at most 256 colours. The last result is kept for the PSNR counter.
        if (!kitQuantize(photo(), out, 256)) state.SkipWithError("quantise failed");
        benchmark::DoNotOptimize(out.pixels);
    }
    setFormatCounters(state, photo());
    state.counters["PSNR"] = psnr(photo(), out);
}

// Keeps each benchmark's processor time per iteration for the summary: the machine may be
// busy with other work, which wall-clock times would count against whoever ran then.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only iteration runs with iterations are kept, not aggregates. The key is the
            // registered name, such as "decode/gif/1024x768", which main looks up.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

Bytes pixmapOf(const KitImage& image) {
    // A binary PPM header followed by interleaved red, green and blue bytes per pixel.
    std::string header =
        "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    Bytes out(header.begin(), header.end());
    for (size_t i = 0; i < image.pixelCount(); ++i) {
        out.push_back(image.pixels[i]);
        out.push_back(image.green[i]);
        out.push_back(image.blue[i]);
    }
    return out;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

Bytes readFile(const std::filesystem::path& path) {
    Bytes bytes;
    // A file that cannot be opened yields empty bytes. Otherwise it is read in 64 KiB chunks.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

std::string peersScript() {
    // peers.py sits beside this source file.
    std::filesystem::path here = __FILE__;
    return (here.parent_path() / "peers.py").string();
}

} // namespace

int main(int argc, char** argv) {
    for (auto [w, h] : {std::pair{1024, 768}, {4096, 4096}}) {
        Picture p;
        p.name = std::to_string(w) + "x" + std::to_string(h);
        p.image = makePainting(w, h);
        // Every picture is encoded in every format before registration, so decode benchmarks read
        // these bytes.
        for (const KitFormat& f : kitFormats()) {
            Bytes bytes;
            (void)f.encode(p.image, bytes);
            p.files[f.name] = std::move(bytes);
        }
        pictures().push_back(std::move(p));
    }
    for (const Picture& p : pictures()) {
        for (const KitFormat& f : kitFormats()) {
            // Registered with pointers to pictures() elements and formats. pictures() is complete
            // by now, so the pointers stay valid while benchmarks run.
            benchmark::RegisterBenchmark(("decode/" + std::string(f.name) + "/" + p.name).c_str(),
                                         kitDecode, &p, &f)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("encode/" + std::string(f.name) + "/" + p.name).c_str(),
                                         kitEncode, &p, &f)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("giflib_decode/gif/" + p.name).c_str(), giflibDecode, &p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("giflib_encode/gif/" + p.name).c_str(), giflibEncode, &p)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("quantize/wu/1024x768", wuQuantize)->Unit(benchmark::kMillisecond);

    // Called after registration so command-line filters apply to the registered benchmarks.
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    // The peers, on the same pictures, in the same run.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tessil-kit-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string names;
    for (const Picture& p : pictures()) {
        for (const KitFormat& f : kitFormats()) {
            // pbm data is written with a .pgm extension, and 1087 maps Pillow's pgm results back
            // to the pbm key.
            std::string ext = std::string(f.name) == "pbm" ? "pgm" : f.name;
            writeFile(dir / (p.name + "." + ext), p.files.at(f.name));
        }
        names += " " + p.name;
    }
    std::map<std::string, double> pillow;
    std::string command = "/usr/bin/python3 " + peersScript() + " " + dir.string() + names;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char op[16], format[8], name[32];
        double seconds;
        // Reads lines of the form "pillow op format name seconds" and stops at the first line that
        // does not fill all four fields.
        while (std::fscanf(pipe, "pillow %15s %7s %31s %lf\n", op, format, name, &seconds) == 4) {
            std::string f = std::string(format) == "pgm" ? "pbm" : format;
            pillow[std::string(op) + "/" + f + "/" + name] = seconds;
        }
        pclose(pipe);
    }

    std::printf("\n%-22s %10s %10s %10s %10s %8s\n", "kit vs peers (Mpx/s)", "kit", "Pillow",
                "giflib", "fastest", "ratio");
    for (const Picture& p : pictures()) {
        const double mpx = double(p.image.pixelCount()) / 1e6;
        for (const char* op : {"decode", "encode"}) {
            for (const KitFormat& f : kitFormats()) {
                std::string key = std::string(op) + "/" + f.name + "/" + p.name;
                if (!recorder.seconds.count(key)) continue;
                // Mpx/s from the recorded seconds per iteration. 0.786432 Mpx in 2 ms gives about
                // 393.
                double kit = mpx / recorder.seconds[key];
                double peerPillow = pillow.count(key) ? mpx / pillow[key] : 0;
                std::string giflibKey = "giflib_" + key;
                double peerGiflib =
                    recorder.seconds.count(giflibKey) ? mpx / recorder.seconds[giflibKey] : 0;
                // The faster peer, where 0 means none was measured. A ratio above 1 means the kit
                // was faster.
                double fastest = std::max(peerPillow, peerGiflib);
                std::printf("%-22s %10.0f %10.0f %10s %10.0f %7.2fx\n", key.c_str(), kit,
                            peerPillow,
                            peerGiflib > 0 ? std::to_string(int(peerGiflib)).c_str() : "-", fastest,
                            fastest > 0 ? kit / fastest : 0.0);
            }
        }
    }

    // The quantiser beside ImageMagick's reduction without dithering, whole process.
    writeFile(dir / "photo.ppm", pixmapOf(photo()));
    // Times the whole convert process, reporting processor and elapsed time.
    CommandTime magickTime =
        timeCommand("convert " + (dir / "photo.ppm").string() + " -colors 256 +dither " +
                        (dir / "magick.ppm").string(),
                    3);
    KitImage magick, wu;
    (void)PnmReader::read(readFile(dir / "magick.ppm"), magick);
    KitImage magickMapped;
    // ImageMagick's true-colour output is indexed here so psnr can read its colour map.
    if (magick.depth == 24) (void)kitQuantize(magick, magickMapped, 256); // exact: few colours
    (void)kitQuantize(photo(), wu, 256);
    double wuSeconds = recorder.seconds.count("quantize/wu/1024x768")
                           ? recorder.seconds["quantize/wu/1024x768"]
                           : 0;
    std::printf("\nquantiser, 1024x768 photo: Wu %.1f ms, PSNR %.2f dB, %d colours; ImageMagick "
                "-colors 256 +dither (whole process) %.1f ms processor, %.1f ms elapsed, "
                "PSNR %.2f dB; time ratio %.3f\n",
                wuSeconds * 1e3, psnr(photo(), wu), wu.colours, magickTime.cpu * 1e3,
                magickTime.wall * 1e3, magickMapped.pixels ? psnr(photo(), magickMapped) : 0.0,
                magickTime.cpu > 0 ? wuSeconds / magickTime.cpu : 0.0);
    // Removes the files handed to the peers.
    std::filesystem::remove_all(dir);
    return 0;
}
