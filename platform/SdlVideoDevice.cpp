#include "platform/SdlVideoDevice.h"

#include "platform/Cp850.h"
#include "platform/ScanCodes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool windowedRequested() {
    const char* w = std::getenv("TESSIL_WINDOWED");
    return w && *w && std::strcmp(w, "0") != 0;
}

int floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}

// Upper case of a lower-case letter (ASCII and Latin-1), else 0.
uint32_t upperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return 0;
}

} // namespace

SdlVideoDevice::SdlVideoDevice() = default;

SdlVideoDevice::~SdlVideoDevice() {
    destroy();
}

void SdlVideoDevice::destroy() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL in use, let it release everything (D-Bus too).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    initialised_ = false;
}

bool SdlVideoDevice::openOutput() {
    if (!initialised_) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        initialised_ = true;
    }
    if (!window_) {
        bool windowed = windowedRequested();
        int w = width(), h = height();
        if (windowed) {
            // The largest whole multiple of the frame that fits the desktop.
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                int f = std::max(1, std::min(usable.w / w, usable.h / h));
                w *= f;
                h *= f;
            }
        }
        Uint32 flags = windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("Tessil", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   flags | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error_ = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error_ = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        buildLayout();
    } else {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }
    if (!texture_ || textureW_ != width() || textureH_ != height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width(), height());
        if (!texture_) {
            error_ = SDL_GetError();
            return false;
        }
        textureW_ = width();
        textureH_ = height();
    }
    SDL_ShowCursor(SDL_DISABLE);
    placeOutput();
    // Start the pointer where the desktop has it.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    mapPointer(mx, my, pointerX_, pointerY_);
    havePointer_ = true;
    return true;
}

void SdlVideoDevice::closeOutput() {
    if (window_) SDL_HideWindow(window_);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlVideoDevice::placeOutput() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelScale_ = ww > 0 ? static_cast<double>(ow) / ww : 1.0;
    int w = width(), h = height();
    int f = std::min(ow / w, oh / h);
    if (f >= 1) {
        dest_ = {(ow - w * f) / 2, (oh - h * f) / 2, w * f, h * f};
    } else {
        // Smaller than the frame: shrink to fit, keeping the proportions.
        double s = std::min(static_cast<double>(ow) / w, static_cast<double>(oh) / h);
        int dw = std::max(1, static_cast<int>(w * s)), dh = std::max(1, static_cast<int>(h * s));
        dest_ = {(ow - dw) / 2, (oh - dh) / 2, dw, dh};
    }
    needsRender_ = true;
}

void SdlVideoDevice::mapPointer(int windowX, int windowY, int& x, int& y) const {
    if (dest_.w <= 0 || dest_.h <= 0) {
        x = windowX;
        y = windowY;
        return;
    }
    long long px = static_cast<long long>(windowX * pixelScale_) - dest_.x;
    long long py = static_cast<long long>(windowY * pixelScale_) - dest_.y;
    x = floorDiv(px * width(), dest_.w);
    y = floorDiv(py * height(), dest_.h);
}

uint32_t* SdlVideoDevice::beginPresent(int y0, int y1, int& pitch) {
    if (!texture_) return nullptr;
    SDL_Rect rows = {0, y0, width(), y1 - y0};
    void* pixels = nullptr;
    int bytes = 0;
    if (SDL_LockTexture(texture_, &rows, &pixels, &bytes) != 0) return nullptr;
    pitch = bytes / 4;
    return static_cast<uint32_t*>(pixels);
}

void SdlVideoDevice::finishPresent() {
    SDL_UnlockTexture(texture_);
    render();
}

void SdlVideoDevice::render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect d = {dest_.x, dest_.y, dest_.w, dest_.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &d);
    SDL_RenderPresent(renderer_);
    needsRender_ = false;
}

void SdlVideoDevice::emitKey(int pcCode, bool press) {
    for (uint8_t b : scanBytes(pcCode, press)) injectScanByte(b);
}

void SdlVideoDevice::buildLayout() {
    std::memset(layout_, 0, sizeof layout_);
    for (int code = 1; code < 128; ++code) {
        int sdl = sdlScancodeOf(code);
        if (!sdl) continue;
        SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sdl));
        // Keys that type a character have that character's code point as key code.
        if (key < 0x20 || key == 0x7F || (key & SDLK_SCANCODE_MASK)) continue;
        int c = unicodeToCp850(static_cast<uint32_t>(key));
        if (c <= 0) continue;
        layout_[code] = static_cast<uint8_t>(c);
        int upper = unicodeToCp850(upperOf(static_cast<uint32_t>(key)));
        if (upper > 0) layout_[128 + code] = static_cast<uint8_t>(upper);
    }
    layout_[0x39] = layout_[128 + 0x39] = layout_[256 + 0x39] = ' ';
}

// The shifted and AltGr characters are not known in advance: the text that
// the desktop produced for a key press fills them in, before the key's bytes
// reach the program.
void SdlVideoDevice::learnCharacter(int pcCode, uint16_t modifiers, const char* text) {
    if (pcCode <= 0 || pcCode >= 128) return;
    if (modifiers & (KMOD_CTRL | KMOD_GUI)) return;
    bool shift = modifiers & KMOD_SHIFT;
    bool altGr = modifiers & (KMOD_RALT | KMOD_MODE);
    if (modifiers & KMOD_LALT) return;
    int c = unicodeToCp850(firstUtf8Char(text));
    if (c < 0x20 || c == 0x7F) return;
    int table = shift ? 1 : altGr ? 2 : 0;
    if (shift && altGr) return;
    layout_[table * 128 + pcCode] = static_cast<uint8_t>(c);
}

void SdlVideoDevice::collectInput() {
    SDL_Event e;
    int pendingCode = 0;
    uint16_t pendingMods = 0;
    auto flushPending = [&] {
        if (pendingCode) emitKey(pendingCode, true);
        pendingCode = 0;
    };
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_TEXTINPUT) {
            if (pendingCode) learnCharacter(pendingCode, pendingMods, e.text.text);
            flushPending();
            continue;
        }
        flushPending();
        switch (e.type) {
        case SDL_QUIT:
            injectQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED)
                placeOutput();
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                needsRender_ = true;
            break;
        case SDL_MOUSEMOTION: {
            int x, y;
            mapPointer(e.motion.x, e.motion.y, x, y);
            if (!havePointer_) {
                pointerX_ = x;
                pointerY_ = y;
                havePointer_ = true;
            }
            if (x != pointerX_ || y != pointerY_) injectPointer(x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
            if (button < 0) break;
            int x, y;
            mapPointer(e.button.x, e.button.y, x, y);
            if (x != pointerX_ || y != pointerY_) injectPointer(x, y);
            injectButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_KEYDOWN: {
            int code = pcScanCode(e.key.keysym.scancode);
            if (!code) break;
            if (code < 128) {
                // Wait for the text this press may produce.
                pendingCode = code;
                pendingMods = e.key.keysym.mod;
            } else {
                emitKey(code, true);
            }
            break;
        }
        case SDL_KEYUP:
            emitKey(pcScanCode(e.key.keysym.scancode), false);
            break;
        default:
            break;
        }
    }
    flushPending();
    if (needsRender_ && texture_) render();
}

bool SdlVideoDevice::waitForInput(int timeoutMs) {
    if (!isOpen()) return false;
    SDL_WaitEventTimeout(nullptr, timeoutMs);
    return true;
}

} // namespace platform
