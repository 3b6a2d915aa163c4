#pragma once

#include "files/kit/KitImage.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kittest {

// A picture as plain red, green, blue bytes per pixel.
struct Rgb24 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // 3 bytes per pixel, rows top to bottom

    bool operator==(const Rgb24&) const = default;
};

// A mapped test picture of width x height using `colours` distinct colours (all of them when
// the picture is large enough): bands, a diagonal and scattered pixels, so that runs and
// literals both occur.
KitImage makeMapped(int width, int height, int colours, uint32_t seed = 1);
// A smooth, photo-like true-colour picture with fine noise.
KitImage makePhoto(int width, int height, uint32_t seed = 7);

// The colours of a kit picture, through its colour map (mapped) or its planes (true colour).
// An index beyond the colour map fails the calling test.
Rgb24 coloursOf(const KitImage& image);

// Reads P4, P5 or P6 (maxval up to 65535, scaled to 8 bits) as written by the tools; independent
// of the kit's own reader.
bool parsePnm(const std::vector<uint8_t>& bytes, Rgb24& out);
// Writes a P6 file.
void writePpm(const std::filesystem::path& path, const Rgb24& picture);

std::vector<uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Runs a shell command; true when it exits with status 0. Its standard error goes to the
// test's output only on failure.
bool run(const std::string& command);
// Runs a shell command and returns its standard output; false on a non-zero exit.
bool runCapture(const std::string& command, std::vector<uint8_t>& output);
// Runs a command that writes a PNM picture and parses it; a failure fails the calling test.
Rgb24 decodeWith(const std::string& command);
// Shell-quotes a path.
std::string q(const std::filesystem::path& path);

// A fresh directory under the system's temporary directory, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace kittest
