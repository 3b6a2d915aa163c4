/*
 * Opens the 8-bit display for a Screen, registers it with the window system, and runs the event
 * loop that polls input and lets each window handle its messages. The constructor registers the
 * video device, resets the mouse, opens a BIOS or VESA mode, writes the default GUI colours and
 * installs mouse, keyboard and clock; closeDisplay and fail undo these steps. setPaletteEntry
 * always writes the window system's shadow, which resume replays. run alternates input-script
 * commands with step() and waits for input only when unscripted and the last step was idle.
 */
#include "gui/Screen.h"

#include "base/Error.h"

#include "gui/EventPoll.h"
#include "gui/GuiMessage.h"
#include "gui/InputScript.h"
#include "gui/ScreenRec.h"
#include "gui/Window.h"
#include "gui/WindowRec.h"
#include "gui/WindowSystem.h"
#include "platform/VideoDevice.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

Screen::Screen(Font* font, int width, int height, int argc, char** argv) {
    WindowSystem& ws = windowSystem();
    // The device is registered first because the mouse reset below reads it from the window
    // system.
    device_ = platform::VideoDevice::create();
    ws.setDevice(device_.get());
    if (!ws.mouse().reset()) fail("Error: No mouse\n");
    rec_.width = width;
    rec_.height = height;
    rec_.depth = 8;
    rec_.flags = kScreenActivateUnderPointer;
    rec_.windows = nullptr;
    rec_.font = font;
    ws.setOwner(this);
    if (!openDisplay(argc, argv)) fail(cannotOpenText());
    quit_ = redrawRequest_ = refreshRequest_ = 0;

    // A non-empty script variable names an input script; when it cannot be read, the already
    // opened display is closed before failing.
    if (const char* path = std::getenv("TESSIL_SCRIPT"); path && *path) {
        script_ = InputScript::fromFile(path);
        if (!script_) {
            closeDisplay();
            fail(std::string("Can't read the input script ") + path + "\n");
        }
    }
}

Screen::~Screen() {
    // The display closes while the device is still registered; the device itself is freed last.
    closeDisplay();
    WindowSystem& ws = windowSystem();
    ws.setDevice(nullptr);
    ws.setOwner(nullptr);
    ws.resetPoll();
    device_.reset();
}

std::string Screen::cannotOpenText() const {
    char text[80];
    // snprintf keeps at most 79 characters; the device's reason, when it has one, follows on its
    // own line.
    std::snprintf(text, sizeof text, "can't open screen (VESA, %dx%dx8bpp)\n", rec_.width,
                  rec_.height);
    std::string message = text;
    if (!device_->error().empty()) message += device_->error() + "\n";
    return message;
}

// The constructor's way out: the window system forgets this screen (its device goes
// with the half-built object) before the error leaves.
void Screen::fail(const std::string& message) {
    WindowSystem& ws = windowSystem();
    // The screen pointer is cleared only when it is this record.
    if (ws.screen() == &rec_) ws.setScreen(nullptr);
    ws.setDevice(nullptr);
    ws.setOwner(nullptr);
    ws.resetPoll();
    throw FatalError(message, 1);
}

int Screen::width() const {
    return rec_.width;
}
int Screen::height() const {
    return rec_.height;
}
int Screen::linear() const {
    return windowSystem().display().linear;
}

bool Screen::openDisplay(int argc, char** argv) {
    WindowSystem& ws = windowSystem();
    DisplayRec& d = ws.display();
    d.controller = device_.get();
    if (isBiosMode()) {
        // No switches are read.
        if (!setBiosMode()) return false;
    } else {
        d.vgaPalette = 0;
        d.bankedForced = 0;
        // The program's argv is not changed; the switches are compared
        // without regard to case.
        for (int i = 1; i < argc; ++i) {
            const char* arg = argv[i];
            if (!arg) continue;
            if (strcasecmp(arg, "/vgapal") == 0 || strcasecmp(arg, "-vgapal") == 0) {
                d.vgaPalette = 1;
                // Scanning stops at the first vgapal switch, so "/vgapal -banked" sets only
                // vgaPalette while "-banked /VGAPAL" sets both.
                break;
            }
            if (strcasecmp(arg, "/banked") == 0 || strcasecmp(arg, "-banked") == 0)
                d.bankedForced = 1;
        }
        if (!setVesaMode(rec_.width, rec_.height, 8)) return false;
    }

    rec_.windows = nullptr;
    ws.setScreen(&rec_);
    // Pens go back to the identity before entries 0 to 20 get the default colours, so pen n draws
    // palette entry n.
    ws.pens().reset();
    for (int pen = 0; pen < PenTable::kGuiPens; ++pen) {
        const PenTable::Rgb& c = PenTable::kDefaultColours[pen];
        setPaletteEntry(pen, c.red, c.green, c.blue);
    }
    installInput();
    return true;
}

bool Screen::isBiosMode() const {
    return rec_.width == 320 && rec_.height == 200 && rec_.depth == 8;
}

bool Screen::setBiosMode() {
    DisplayRec& d = windowSystem().display();
    if (!device_->setMode(320, 200, false)) return false;
    d.modeNumber = 0x13;
    d.width = 320;
    d.height = 200;
    d.bitsPerPixel = 8;
    d.bytesPerPixel = 1;
    // The whole 320 x 200 frame, 64000 bytes, is one bank.
    d.granularity = 64000;
    d.bytesPerLine = 320;
    d.linear = 1;
    d.frameBuffer = device_->frameBufferAddress();
    d.vgaPalette = 1;
    return true;
}

bool Screen::setVesaMode(int width, int height, int bits) {
    WindowSystem& ws = windowSystem();
    DisplayRec& d = ws.display();
    // The controller always reports a linear frame buffer; every mode has one.
    bool linearWanted = !d.bankedForced;
    // The first listed mode with exactly this width, height and depth is used.
    const platform::VideoMode* mode = nullptr;
    for (const platform::VideoMode& m : platform::VideoDevice::modes()) {
        if (m.width == width && m.height == height && m.bits == bits) {
            mode = &m;
            break;
        }
    }
    if (!mode) {
        std::fprintf(stderr, "ERROR: Required mode %dx%dx%d not found\n", width, height, bits);
        return false;
    }
    d.modeNumber = static_cast<uint16_t>(mode->number | (linearWanted ? 0xC000 : 0));
    d.linear = linearWanted ? 1 : 0;
    if (!device_->setMode(width, height, !linearWanted)) return false;
    d.bytesPerLine = device_->bytesPerLine();
    d.bytesPerPixel = 1;
    d.frameBuffer = device_->frameBufferAddress();
    d.granularity = device_->granularity();
    d.width = width;
    d.height = height;
    d.bitsPerPixel = bits;
    device_->selectBank(0);
    return true;
}

void Screen::installInput() {
    WindowSystem& ws = windowSystem();
    // setup leaves the pointer hidden, so show() draws it once the limits are set.
    ws.mouse().setup(&rec_);
    ws.mouse().show();
    ws.keys().install(device_->keyboardLayout());
    ws.clock().install();
}

void Screen::removeInput() {
    WindowSystem& ws = windowSystem();
    // Input is removed in the reverse order of installInput.
    ws.clock().remove();
    ws.mouse().remove();
    ws.keys().remove();
}

void Screen::closeDisplay() {
    WindowSystem& ws = windowSystem();
    removeInput();
    // Each WindowRec's messages and bitmap are freed and its link cut, with next read first.
    for (WindowRec* w = rec_.windows; w;) {
        WindowRec* next = w->next;
        freeMessages(w);
        delete[] w->bitmap;
        w->bitmap = nullptr;
        w->next = nullptr;
        w = next;
    }
    rec_.windows = nullptr;
    // The window objects stay; they are closed and forget the screen.
    for (TyReadOnlyIterator<Window*> i(windows_); i; ++i) (*i)->screenClosed();
    windows_.clear();
    ws.poll().active = nullptr;
    if (ws.screen() == &rec_) ws.setScreen(nullptr);
    device_->restoreText();
}

void Screen::suspend() {
    // A second call does nothing; the palette shadow and windows stay for resume.
    if (suspended_) return;
    removeInput();
    device_->restoreText();
    suspended_ = true;
}

void Screen::resume() {
    if (!suspended_) return;
    WindowSystem& ws = windowSystem();
    if (!(isBiosMode() ? setBiosMode() : setVesaMode(rec_.width, rec_.height, 8)))
        throw FatalError(cannotOpenText(), 1);
    // All 256 entries are replayed, including those set while suspended, which reached only the
    // shadow.
    for (int i = 0; i < 256; ++i)
        device_->setPaletteEntry(i, ws.paletteShadow(i)[0], ws.paletteShadow(i)[1],
                                 ws.paletteShadow(i)[2], ws.display().vgaPalette);
    suspended_ = false;
    for (WindowRec* w = rec_.windows; w; w = w->next) windowRefresh(w);
    installInput();
    // The input set-up gave the mouse the arrow: the active window's image comes back.
    for (int i = 0; i < windows_.size(); ++i)
        if (windows_[i]->windowRec() == ws.poll().active) windows_[i]->installPointerImage();
}

void Screen::setPaletteEntry(int index, int red, int green, int blue) {
    if (index < 0 || index > 255) return;
    WindowSystem& ws = windowSystem();
    uint8_t* e = ws.paletteShadow(index);
    e[0] = static_cast<uint8_t>(red);
    e[1] = static_cast<uint8_t>(green);
    e[2] = static_cast<uint8_t>(blue);
    // While suspended only the shadow changes; resume sends it.
    if (!suspended_) device_->setPaletteEntry(index, e[0], e[1], e[2], ws.display().vgaPalette != 0);
}

const uint8_t* Screen::paletteEntry(int index) const {
    // The index wraps, e.g. 257 reads entry 1.
    return windowSystem().paletteShadow(index & 0xFF);
}

void Screen::setPen(int pen, int index) {
    windowSystem().pens().set(pen, index);
}

int Screen::pen(int pen) const {
    return windowSystem().pens()[pen];
}

uint32_t Screen::ticks() const {
    return windowSystem().clock().ticks();
}

int64_t Screen::clockNanoseconds() const {
    return windowSystem().clock().nanoseconds();
}

bool Screen::tickPassed() {
    return windowSystem().tickPassed();
}

void Screen::setScript(std::unique_ptr<InputScript> script) {
    script_ = std::move(script);
    // A zeroed count makes the next loop pass ask the new script for commands at once.
    scriptSteps_ = 0;
}

// Windows: the list in opening order; the depth order is the ScreenRec's.

void Screen::addWindow(Window* window) {
    windows_.append(window);
    // Opening or closing a window asks for a refresh at the end of the step.
    refreshRequest_ = 1;
}

void Screen::removeWindow(Window* window) {
    windows_.clear(window);
    refreshRequest_ = 1;
}

void Screen::blockAllBut(Window* window) {
    for (TyReadOnlyIterator<Window*> i(windows_); i; ++i)
        if (*i != window) (*i)->block();
}

void Screen::unblockAllBut(Window* window) {
    for (TyReadOnlyIterator<Window*> i(windows_); i; ++i)
        if (*i != window) (*i)->unblock();
}

void Screen::redrawAll() {
    for (TyReadOnlyIterator<Window*> i(windows_); i; ++i) (*i)->redraw();
}

void Screen::refreshAll() {
    for (TyReadOnlyIterator<Window*> i(windows_); i; ++i) (*i)->refresh();
}

// The event loop.

void Screen::poll() {
    pollScreen(&rec_);
}

void Screen::step() {
    WindowSystem& ws = windowSystem();
    // A step the task takes skips polling and the windows and counts as idle.
    if (stepTask_ && stepTask_()) {
        idle_ = true;
        return;
    }
    uint32_t before = ws.activity();
    // Requests pending before the step count as activity, so the loop does not wait right after
    // serving them.
    bool requests = redrawRequest_ || refreshRequest_;
    // The windows are walked over a copy, so a handler that opens or closes a window does not
    // disturb the walk.
    TyList<Window*> copy(windows_);
    poll();
    for (TyReadOnlyIterator<Window*> i(copy); i; ++i) (*i)->handle();
    if (closePending_) {
        closePending_ = false;
        // The close handler runs only after every window has handled its message.
        closeHandler_();
    }
    if (redrawRequest_) {
        redrawAll();
        // A redraw covers a refresh, so both requests clear.
        redrawRequest_ = refreshRequest_ = 0;
    } else if (refreshRequest_) {
        refreshAll();
        refreshRequest_ = 0;
    }
    // Idle only when the activity count did not change and no request was pending before or after
    // the step.
    idle_ = ws.activity() == before && !requests && !redrawRequest_ && !refreshRequest_;
    pulseWait_ = pulse_ ? pulse_(ws.clock().nanoseconds()) : -1;
}

void Screen::requestClose() {
    if (closeHandler_)
        closePending_ = true;
    else
        quit();
}

void Screen::run() {
    WindowSystem& ws = windowSystem();
    while (!quit_) {
        // Commands are fetched only when the previous steps N has run out.
        if (script_ && scriptSteps_ == 0) {
            int steps = script_->advance(*this);
            if (steps < 0) {
                // The script is over; the headless display has nothing more to give.
                script_.reset();
                if (!device_->waitForInput(0)) quit();
                continue;
            }
            scriptSteps_ = steps;
            // Example: "steps 0" runs no step, so the loop fetches the next commands at once.
            if (steps == 0) continue;
        }
        // A scripted run never blocks; the wait happens only without a script after an idle step.
        if (!script_ && idle_) {
            // Nothing happened: show what is drawn and wait for input or the next tick.
            device_->present();
            ws.waitForInput(pulseWait_);
        }
        // Example: "steps 3" sets the count to 3; three steps bring it to 0, and the next pass
        // runs more commands.
        if (scriptSteps_ > 0) --scriptSteps_;
        step();
    }
}
