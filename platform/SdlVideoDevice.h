#pragma once

#include "platform/VideoDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// The display on the desktop through SDL2: full screen (or a window with
// TESSIL_WINDOWED=1), the frame buffer shown through a streaming texture scaled
// by the largest integer factor that fits and letterboxed, the system cursor
// hidden. Desktop keys become set-1 scan code bytes; the translation table
// follows the desktop's keyboard layout.
class SdlVideoDevice : public VideoDevice {
public:
    SdlVideoDevice();
    ~SdlVideoDevice() override;

    const char* name() const override { return "sdl"; }
    bool waitForInput(int timeoutMs) override;
    const uint8_t* keyboardLayout() const override { return layout_; }

protected:
    bool openOutput() override;
    void closeOutput() override;
    uint32_t* beginPresent(int y0, int y1, int& pitch) override;
    void finishPresent() override;
    void collectInput() override;

private:
    struct DestRect {
        int x, y, w, h;
    };
    void placeOutput();
    void render();
    void mapPointer(int windowX, int windowY, int& x, int& y) const;
    void buildLayout();
    void emitKey(int pcCode, bool press);
    void learnCharacter(int pcCode, uint16_t modifiers, const char* text);
    void destroy();

    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    DestRect dest_ = {0, 0, 0, 0};
    double pixelScale_ = 1.0; // renderer pixels per window coordinate (HiDPI)
    bool needsRender_ = false;
    bool havePointer_ = false;
    uint8_t layout_[384] = {};
};

} // namespace platform
