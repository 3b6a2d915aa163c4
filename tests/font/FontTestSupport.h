#pragma once

// Shared helpers of the font tests: glyphs from art, a tiny font with exact
// metrics, temporary files and the output directory for screenshots.

#include "gui/font/FontSheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

// A glyph from rows of '#' (value ink) and '.' (0).
inline GlyphBitmap glyphArt(std::initializer_list<const char*> rows, uint8_t ink = 1) {
    GlyphBitmap g;
    for (const char* row : rows) {
        g.width = static_cast<int>(std::string(row).size());
        for (const char* p = row; *p; ++p) g.pixels.push_back(*p == '#' ? ink : 0);
    }
    return g;
}

// Height 4: 'a' is 2 wide with ink in its left column, 'b' 3 wide all ink,
// 'c' 1 wide with ink on rows 0 and 3; code 1 has width 0; nothing else has a glyph.
inline FontSheet tinySheet() {
    std::vector<GlyphBitmap> glyphs(fontfile::kGlyphCount);
    glyphs['a'] = glyphArt({"#.", "#.", "#.", "#."});
    glyphs['b'] = glyphArt({"###", "###", "###", "###"});
    glyphs['c'] = glyphArt({"#", ".", ".", "#"});
    return FontSheet::pack(4, glyphs);
}

inline std::vector<uint8_t> tinyFontImage() {
    return tinySheet().encode();
}

// A fresh path in the test's temporary directory, one per process (ctest runs test cases in
// parallel processes).
inline std::string tempPath(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) /
            ("tessil_font_" + std::to_string(getpid()) + "_" + name))
        .string();
}

inline std::string writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = tempPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// Where screenshots go: $TESSIL_TEST_OUTPUT, else the working directory.
inline std::string outputPath(const std::string& name) {
    const char* dir = std::getenv("TESSIL_TEST_OUTPUT");
    return (std::filesystem::path(dir && *dir ? dir : ".") / name).string();
}
