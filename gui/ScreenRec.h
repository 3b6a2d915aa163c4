#pragma once

struct WindowRec;
class Font;

// The low-level screen record.
struct ScreenRec {
    int width = 0;
    int height = 0;
    int depth = 8;
    int flags = 1;                // bit 0: the window under the pointer becomes active
    WindowRec* windows = nullptr; // front-most window
    Font* font = nullptr;
};

constexpr int kScreenActivateUnderPointer = 0x01;
