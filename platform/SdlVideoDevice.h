#pragma once

#include "platform/VideoDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// The display on the desktop through SDL2: a resizable window scaled by the
// largest whole factor that fits the desktop's usable area (TESSIL_SCALE=N
// forces one), or full screen with TESSIL_FULLSCREEN=1; Alt+Enter switches
// between the two. The frame buffer is shown through a streaming texture
// scaled by the largest whole factor that fits and letterboxed, the system
// cursor hidden. Desktop keys become set-1 scan code bytes; the translation
// table follows the desktop's keyboard layout. The window's close button
// arrives as a close request, a termination signal as a quit.
class SdlVideoDevice : public VideoDevice {
public:
    SdlVideoDevice();
    ~SdlVideoDevice() override;

    const char* name() const override { return "sdl"; }
    bool waitForInput(int timeoutMs) override;
    const uint8_t* keyboardLayout() const override { return layout_; }

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    // The window's size factor for a frame of w x h on a usable desktop area
    // of areaW x areaH; forced > 0 is TESSIL_SCALE.
    static int windowFactor(int w, int h, int areaW, int areaH, int forced);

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
    bool initVideo();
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
    DestRect windowed_ = {0, 0, 0, 0}; // the window's place before full screen
    double pixelScale_ = 1.0; // renderer pixels per window coordinate (HiDPI)
    bool needsRender_ = false;
    bool havePointer_ = false;
    bool fullscreen_ = false;
    bool borderlessFullscreen_ = false; // full screen without a window manager
    bool swallowEnterRelease_ = false;
    uint8_t layout_[384] = {};
};

} // namespace platform
