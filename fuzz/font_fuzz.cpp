// The FONT readers: the text tool's file loader, the GUI handle that reads an
// image in place (with text drawn from it) and the sheet decoder.

#include "base/DrawArea.h"
#include "gui/WindowRec.h"
#include "gui/font/Font.h"
#include "gui/font/FontSheet.h"
#include "gui/font/TextContext.h"
#include "gui/font/TextToolText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Both readers draw the same kText: the text tool renders it, and the GUI font draws it and maps
// an x back to a character.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kText[] = "Fuzz \x01\x82\xFF~";

    // The text tool loads fonts by path, so the input goes into an anonymous in-memory file
    // reached through /proc/self/fd; a short write skips only this part.
    int fd = memfd_create("font", 0);
    if (fd >= 0) {
        if (write(fd, data, size) == static_cast<ssize_t>(size)) {
            std::string path = "/proc/self/fd/" + std::to_string(fd);
            TextToolText text;
            text.setText(kText);
            if (text.loadFont(path.c_str())) {
                const TextToolFont* font = text.font();
                // Every pixel of all 256 codes is read, plus one pixel outside each edge (-1 and
                // width or height), with both loops capped at 64 so a huge font cannot make a run
                // slow.
                for (int code = 0; code < 256; ++code)
                    for (int y = -1; y <= font->height() && y < 64; ++y)
                        for (int x = -1; x <= font->glyphWidth(code) && x < 64; ++x)
                            font->pixel(code, x, y);
                // The area is computed in long long so it cannot overflow, and rendering is
                // skipped from 1 << 20 (1048576) pixels up.
                if (static_cast<long long>(text.textWidth()) * text.height() < (1 << 20))
                    text.render();
            }
        }
        close(fd);
    }

    Font gui;
    // The second reader works on the input bytes in place, with no file.
    if (fontAttachEmbedded(&gui, data, static_cast<long>(size)) == kFontOk) {
        std::vector<uint8_t> bitmap(48 * 16);
        WindowRec w;
        w.width = 48;
        w.height = 16;
        // The clip edges are the last column and row, inclusive: 47 and 15 for a 48 x 16 bitmap.
        w.clipRight = 47;
        w.clipBottom = 15;
        w.bitmap = bitmap.data();
        TextContext ctx;
        ctx.window = &w;
        ctx.font = &gui;
        ctx.fieldWidth = 40;
        ctx.fieldHeight = 12;
        for (int alignment = 0; alignment < 4; ++alignment) {
            ctx.alignment = alignment;
            // Alignments 0, 1 and 2 put the cursor at 0, 3 and 6; alignment 3 tries -1. The font
            // mode alternates 0, 1, 0, 1.
            ctx.cursor = alignment == 3 ? -1 : alignment * 3;
            gui.mode = alignment & 1;
            drawText(&ctx, kText, 2, 1);
            charAtScreenX(&ctx, kText, 2, 20);
        }
    }

    FontSheet sheet;
    // Encoding is exercised only on a sheet that decoded.
    if (FontSheet::decode(data, size, sheet)) sheet.encode();
    return 0;
}
