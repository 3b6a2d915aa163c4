/*
 * Implements the video device over SDL2. initVideo starts SDL's video lazily, and openOutput makes
 * a window scaled by a whole factor, a renderer and a streaming ARGB texture of frame size.
 * placeOutput fits the frame into the output as dest_, which both rendering and pointer mapping
 * use, so it must run after any size change. beginPresent locks texture rows and finishPresent
 * unlocks them and draws. collectInput turns SDL events into injected scan bytes, frame-pixel
 * pointer positions, buttons and close or quit requests. A character key's press is held until its
 * text event so that learnCharacter can fill layout_ first.
 */
#include "platform/SdlVideoDevice.h"

#include "platform/Cp850.h"
#include "platform/ScanCodes.h"

#include <SDL2/SDL.h>
#ifdef TESSIL_HAVE_X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    // An unset or empty variable, or "0", is false. Any other value is true.
    return v && *v && std::strcmp(v, "0") != 0;
}

// TESSIL_SCALE as a whole factor from 1 to 16; 0 when unset or unusable
// (with a line on stderr, once, for a value that is not a factor).
int forcedScale() {
    const char* v = std::getenv("TESSIL_SCALE");
    if (!v || !*v) return 0;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    // The end check rejects trailing text, so "3" gives 3 while "3x" or "20" is ignored.
    if (*end == 0 && n >= 1 && n <= 16) return static_cast<int>(n);
    // The static flag keeps the message to once per process.
    static bool told = false;
    if (!told) std::fprintf(stderr, "TESSIL_SCALE=%s ignored: give a whole factor from 1 to 16\n", v);
    told = true;
    return 0;
}

// SDL's drivers that show nothing anyone can see.
bool invisibleDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                    std::strcmp(name, "evdev") == 0);
}

// Why no display could be reached, for the second line of the message.
std::string noDisplayReason(const char* sdlError) {
    std::string reason = sdlError && *sdlError ? sdlError : "no video driver";
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl))
        reason += " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else if (x && *x)
        reason += std::string(" (DISPLAY=") + x + ")";
    return reason;
}

int floorDiv(long long a, long long b) {
    long long q = a / b;
    // This rounds toward minus infinity. For -7 / 2, q = -3, the remainder is nonzero and the
    // signs differ, so the result is -4.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}

// Upper case of a lower-case letter (ASCII and Latin-1), else 0.
uint32_t upperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Latin-1 lower-case letters 0xE0..0xFE map down by 32, except 0xF7, the division sign. For
    // example, 0xE9 becomes 0xC9.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return 0;
}

// Whether the window is on an X server where no window manager runs: nobody
// would act on a full-screen request there.
bool withoutWindowManager(SDL_Window* window) {
#ifdef TESSIL_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // A window that is not on X11 is treated as having a window manager.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    // Asking for the atom with only-if-exists set returns None when no window manager ever created
    // it.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int r = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data);
    // A window manager is taken to be present only when the root property holds exactly one
    // window.
    bool found = r == Success && data && count == 1;
    if (data) XFree(data);
    return !found;
#else
    (void)window;
    return false;
#endif
}

} // namespace

SdlVideoDevice::SdlVideoDevice() = default;

SdlVideoDevice::~SdlVideoDevice() {
    destroy();
}

void SdlVideoDevice::destroy() {
    // Teardown runs in reverse order of creation, and the pointers are reset so a second call does
    // nothing.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (initialised_) {
        // Only the video subsystem is released. SDL_Quit follows only when no other subsystem is
        // still initialised.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL in use, let it release everything (D-Bus too).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    initialised_ = false;
}

int SdlVideoDevice::windowFactor(int w, int h, int areaW, int areaH, int forced) {
    if (forced > 0) return forced;
    if (w <= 0 || h <= 0) return 1;
    // A 320x200 frame on a 1920x1040 usable area gives min(6, 5) = 5. A forced factor applies even
    // when the window would not fit.
    return std::max(1, std::min(areaW / w, areaH / h));
}

// Starts SDL's video. Unless SDL_VIDEODRIVER names a driver, only the drivers
// that show something are tried: a program running where nobody can see it
// is no use.
bool SdlVideoDevice::initVideo() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The close button must not end the program by itself: it asks first.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const char* named = std::getenv("SDL_VIDEODRIVER");
    bool chosen = named && *named;
    if (!chosen) {
        std::string visible;
        // The list of visible drivers becomes the driver hint, and SDL tries them in that order.
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* d = SDL_GetVideoDriver(i);
            if (!d || invisibleDriver(d)) continue;
            if (!visible.empty()) visible += ",";
            visible += d;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, visible.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = noDisplayReason(SDL_GetError());
        return false;
    }
    initialised_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // This check runs only when the user named no driver: if SDL still picked an invisible one,
    // the start fails and SDL is released.
    if (!chosen && invisibleDriver(driver)) {
        error_ = noDisplayReason((std::string("only the invisible ") + driver + " driver").c_str());
        destroy();
        return false;
    }
    return true;
}

bool SdlVideoDevice::openOutput() {
    // Video is started once, and later opens reuse it.
    if (!initialised_ && !initVideo()) return false;
    if (!window_) {
        int w = width(), h = height();
        SDL_Rect usable;
        // Without usable bounds, the frame size itself is the area, so the factor is 1.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, w, h};
        int f = windowFactor(w, h, usable.w, usable.h, forcedScale());
        window_ = SDL_CreateWindow("Tessil", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * f,
                                   h * f, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error_ = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        // When no default renderer can be made, the software renderer is tried.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error_ = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        buildLayout();
        // TESSIL_WINDOWED overrides TESSIL_FULLSCREEN.
        if (envFlag("TESSIL_FULLSCREEN") && !envFlag("TESSIL_WINDOWED")) setFullscreen(true);
    } else {
        // Reopening shows and raises the hidden window instead of making a new one.
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }
    // The texture is remade only when the frame size differs from the last one.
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
    // The desktop cursor is hidden while output is open, and closeOutput shows it again.
    SDL_ShowCursor(SDL_DISABLE);
    placeOutput();
    // Start the pointer where the desktop has it.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    // This must follow placeOutput, because mapping uses dest_ and pixelScale_.
    mapPointer(mx, my, pointerX_, pointerY_);
    havePointer_ = true;
    return true;
}

// Full screen through the window manager. On a bare X server nobody would move
// or resize the window, so it becomes a borderless window over the display.
void SdlVideoDevice::setFullscreen(bool on) {
    // Asking for the state already in force, or having no window, does nothing.
    if (!window_ || on == fullscreen_) return;
    if (!on) {
        if (borderlessFullscreen_) {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            borderlessFullscreen_ = false;
        } else {
            SDL_SetWindowFullscreen(window_, 0);
        }
        fullscreen_ = false;
        placeOutput();
        return;
    }
    // The windowed position and size are saved so that leaving borderless mode can restore them.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect b;
    // When the display bounds are unknown, the window stays as it is.
    if (SDL_GetDisplayBounds(display, &b) != 0) return;
    bool placed = !withoutWindowManager(window_) &&
                  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    // Without a window manager, or when the full-screen request fails, the window is stretched
    // borderless over the display.
    if (!placed) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, b.x, b.y);
        SDL_SetWindowSize(window_, b.w, b.h);
        SDL_RaiseWindow(window_);
        borderlessFullscreen_ = true;
    }
    fullscreen_ = true;
    placeOutput();
}

void SdlVideoDevice::closeOutput() {
    if (window_) SDL_HideWindow(window_);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlVideoDevice::placeOutput() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    // pixelScale_ converts window coordinates to renderer pixels on high-DPI displays. An 800-wide
    // window with 1600 output pixels gives 2.0.
    pixelScale_ = ww > 0 ? static_cast<double>(ow) / ww : 1.0;
    int w = width(), h = height();
    // A 320x200 frame on 1366x768 output gives f = min(4, 3) = 3, so dest_ is 960x600 at (203,
    // 84).
    int f = std::min(ow / w, oh / h);
    if (f >= 1) {
        dest_ = {(ow - w * f) / 2, (oh - h * f) / 2, w * f, h * f};
    } else {
        // Smaller than the frame: shrink to fit, keeping the proportions.
        double s = std::min(static_cast<double>(ow) / w, static_cast<double>(oh) / h);
        int dw = std::max(1, static_cast<int>(w * s)), dh = std::max(1, static_cast<int>(h * s));
        dest_ = {(ow - dw) / 2, (oh - dh) / 2, dw, dh};
    }
    // The next collectInput draws again, even if nothing is presented.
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
    // floorDiv keeps points left of or above the picture negative. With dest_ at x 203 and width
    // 960 for a 320-wide frame, output x 200 gives -3 * 320 / 960 = -1, not 0.
    x = floorDiv(px * width(), dest_.w);
    y = floorDiv(py * height(), dest_.h);
}

uint32_t* SdlVideoDevice::beginPresent(int y0, int y1, int& pitch) {
    if (!texture_) return nullptr;
    // The locked rows are y0 up to, but not including, y1.
    SDL_Rect rows = {0, y0, width(), y1 - y0};
    void* pixels = nullptr;
    int bytes = 0;
    if (SDL_LockTexture(texture_, &rows, &pixels, &bytes) != 0) return nullptr;
    // SDL gives the pitch in bytes, and each pixel is one 4-byte word.
    pitch = bytes / 4;
    return static_cast<uint32_t*>(pixels);
}

void SdlVideoDevice::finishPresent() {
    // The texture must be unlocked before the renderer can copy it.
    SDL_UnlockTexture(texture_);
    render();
}

void SdlVideoDevice::render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing first leaves the area outside dest_ black.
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
    // layout_ holds three tables of 128 entries: plain keys at 0, shifted at 128 and AltGr at 256.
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
    // The space key's code 0x39 types a space in all three tables.
    layout_[0x39] = layout_[128 + 0x39] = layout_[256 + 0x39] = ' ';
}

// The shifted and AltGr characters are not known in advance: the text that
// the desktop produced for a key press fills them in, before the key's bytes
// reach the program.
void SdlVideoDevice::learnCharacter(int pcCode, uint16_t modifiers, const char* text) {
    if (pcCode <= 0 || pcCode >= 128) return;
    // Ctrl and GUI combinations, and left Alt below, produce no character that belongs in the
    // layout.
    if (modifiers & (KMOD_CTRL | KMOD_GUI)) return;
    bool shift = modifiers & KMOD_SHIFT;
    bool altGr = modifiers & (KMOD_RALT | KMOD_MODE);
    if (modifiers & KMOD_LALT) return;
    int c = unicodeToCp850(firstUtf8Char(text));
    if (c < 0x20 || c == 0x7F) return;
    // Table 1 is shifted and table 2 is AltGr. Shift together with AltGr is rejected on the next
    // line and never stored.
    int table = shift ? 1 : altGr ? 2 : 0;
    if (shift && altGr) return;
    layout_[table * 128 + pcCode] = static_cast<uint8_t>(c);
}

void SdlVideoDevice::collectInput() {
    SDL_Event e;
    // At most one press waits for its text at a time.
    int pendingCode = 0;
    uint16_t pendingMods = 0;
    auto flushPending = [&] {
        if (pendingCode) emitKey(pendingCode, true);
        pendingCode = 0;
    };
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_TEXTINPUT) {
            // The text is learned before the press's bytes are sent, so the program reads the
            // updated layout.
            if (pendingCode) learnCharacter(pendingCode, pendingMods, e.text.text);
            flushPending();
            continue;
        }
        // Any other event releases the waiting press first, which keeps the order of events.
        flushPending();
        switch (e.type) {
        case SDL_QUIT:
            // Only a termination signal: the close button comes as a window event.
            injectQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                injectClose();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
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
            // Moves that stay in the same frame pixel are dropped.
            if (x != pointerX_ || y != pointerY_) injectPointer(x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Only the left and right buttons reach the program, as 0 and 1.
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
            if (button < 0) break;
            int x, y;
            mapPointer(e.button.x, e.button.y, x, y);
            // The position goes first so that the press or release lands at the click point.
            if (x != pointerX_ || y != pointerY_) injectPointer(x, y);
            injectButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_KEYDOWN: {
            // Alt+Enter switches between window and full screen; the program
            // never sees the Enter.
            if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) &&
                !(e.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI))) {
                // Key repeats do not toggle the mode again.
                if (!e.key.repeat) setFullscreen(!fullscreen_);
                swallowEnterRelease_ = true;
                break;
            }
            int code = pcScanCode(e.key.keysym.scancode);
            if (!code) break;
            // Codes of 128 and above are extended or special keys and are sent at once.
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
            if (swallowEnterRelease_ && e.key.keysym.scancode == SDL_SCANCODE_RETURN) {
                swallowEnterRelease_ = false;
                break;
            }
            emitKey(pcScanCode(e.key.keysym.scancode), false);
            break;
        default:
            break;
        }
    }
    // A press still waiting when the queue runs dry is sent now, without learned text.
    flushPending();
    // Exposures and resizes redraw here, even when no present comes.
    if (needsRender_ && texture_) render();
}

bool SdlVideoDevice::waitForInput(int timeoutMs) {
    if (!isOpen()) return false;
    // Passing nullptr leaves the event in the queue for collectInput. A timeout and an event both
    // return true.
    SDL_WaitEventTimeout(nullptr, timeoutMs);
    return true;
}

} // namespace platform
