/*
 * Builds the animation panel's gadgets and routes each gadget action through a captureless
 * callback that casts the void* data back to this window. The frame commands forward to the global
 * painter when it exists and then call update(), which re-reads the painter's frames into the
 * gadgets and asks the application to refresh the palette. The gadgets hold no frame state of
 * their own; refreshFrames writes the painter's count, current index and the buffer's rate into
 * them. Frame deletion goes through a Yes/No requester built on first use, whose completion
 * callback does the deleting, and playback is built on first play over the picture view.
 */
#include "app/AnimationWindow.h"

#include "app/Application.h"
#include "app/PictureView.h"
#include "base/painter/Painter.h"
#include "base/store/Buffer.h"
#include "base/store/BufferSet.h"
#include "base/store/PictureSource.h"
#include "gui/Screen.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/icons/Icons.h"
#include "gui/panel/PanelStack.h"
#include "gui/requester/Requester.h"

#include <memory>

AnimationWindow* animationWindow = nullptr;

namespace {

const char* const kDeleteLines[] = {"Delete frame?", nullptr};
const char* const kYesNo[] = {"Yes", "No", nullptr};

// Turns a member function into the plain (GuiObject*, void*) action; the data pointer given with
// it in setAction must be this window.
template <void (AnimationWindow::*Method)()> void call(GuiObject*, void* self) {
    (static_cast<AnimationWindow*>(self)->*Method)();
}

// One instantiation per mode, so each play button gets its own action with no stored state.
template <PlaybackMode Mode> void playIn(GuiObject*, void* self) {
    static_cast<AnimationWindow*>(self)->play(Mode);
}

// Null when there is no painter, which every caller checks before use.
Buffer* currentBuffer() {
    return painter ? painter->bufferSet().currentBuffer() : nullptr;
}

// Every text button is 40 by 15; the caller sets the action or disables it.
std::unique_ptr<Button> textButton(AnimationWindow* w, int x, int y, const char* label) {
    auto b = std::make_unique<Button>(w, x, y, 40, 15);
    b->setLabel(label);
    return b;
}

} // namespace

AnimationWindow::AnimationWindow(Screen* screen, PanelStack* panels)
    : ToolWindow(screen, panels, kHeight, nullptr, false, 0, 0) {
    close_ = std::make_unique<Button>(this, 5, 5, 30, 30);
    const Icon& corner = icon(IconId::kCorner);
    close_->setImage(corner.pixels, corner.width, corner.height);
    // The corner button removes this window from its panel stack; without a stack the click does
    // nothing.
    close_->setAction(
        [](GuiObject*, void* self) {
            auto* aw = static_cast<AnimationWindow*>(self);
            if (aw->panelStack()) aw->panelStack()->closePanel(aw);
        },
        this);
    // Two picture buttons at x 50 and 82 show the blank icon and stay disabled with no action.
    for (int i = 0; i < 2; ++i) {
        pictures_[i] = std::make_unique<Button>(this, 50 + 32 * i, 5, 30, 30);
        const Icon& blank = icon(IconId::kBlank);
        pictures_[i]->setImage(blank.pixels, blank.width, blank.height);
        pictures_[i]->disable();
    }

    slider_ = std::make_unique<Slider>(this, 120, 5, 400, 16, 16, 16, 1, 1, 0, 0);
    // The slider's position is taken as a frame index; refreshFrames makes its position count
    // equal to the frame count.
    slider_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<AnimationWindow*>(self)->goToFrame(
                static_cast<Slider*>(o)->horizontalPosition());
        },
        this);
    frame_ = std::make_unique<IntegerEntry>(this, 522, 5, 60, 16, 6, 0, 10);
    frame_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<AnimationWindow*>(self)->goToFrame(static_cast<IntegerEntry*>(o)->value());
        },
        this);

    const char* const stepLabels[4] = {"<<", "|<", ">|", ">>"};
    // Buttons are 40 wide with 2 pixels between them, so the step row sits at x 120, 162, 204 and
    // 246.
    for (int i = 0; i < 4; ++i) steps_[i] = textButton(this, 120 + 42 * i, 22, stepLabels[i]);
    steps_[0]->setAction(call<&AnimationWindow::firstFrame>, this);
    steps_[1]->setAction(call<&AnimationWindow::previousFrame>, this);
    steps_[2]->setAction(call<&AnimationWindow::nextFrame>, this);
    steps_[3]->setAction(call<&AnimationWindow::lastFrame>, this);
    const char* const playLabels[5] = {"<=<", "<", "<>", ">", ">=>"};
    // The play row continues at 293, 335, 377, 419 and 461, in the order of the modes assigned
    // below.
    for (int i = 0; i < 5; ++i) play_[i] = textButton(this, 293 + 42 * i, 22, playLabels[i]);
    play_[0]->setAction(playIn<PlaybackMode::kLoopBackward>, this);
    play_[1]->setAction(playIn<PlaybackMode::kOnceBackward>, this);
    play_[2]->setAction(playIn<PlaybackMode::kPingPong>, this);
    play_[3]->setAction(playIn<PlaybackMode::kOnceForward>, this);
    play_[4]->setAction(playIn<PlaybackMode::kLoopForward>, this);

    set_ = textButton(this, 120, 39, "Set #");
    // "Set #" is shown but disabled and is given no action.
    set_->disable();
    add_ = textButton(this, 162, 39, "Add");
    add_->setAction(call<&AnimationWindow::addFrame>, this);
    del_ = textButton(this, 204, 39, "Del");
    del_->setAction(call<&AnimationWindow::deleteFrame>, this);
    // Starts at the default rate within the Playback rate limits; refreshFrames replaces the value
    // with the current buffer's rate when one exists.
    rate_ = std::make_unique<IntegerEntry>(this, 246, 39, 60, 16, 6,
                                           PictureFrames::kDefaultFrameRate, 10);
    rate_->setMinimum(Playback::kMinRate);
    rate_->setMaximum(Playback::kMaxRate);
    rate_->setRightLabel("fps");
    rate_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<AnimationWindow*>(self)->setFrameRate(static_cast<IntegerEntry*>(o)->value());
        },
        this);
    onion_ = std::make_unique<ToggleButton>(this, 340, 39, 48, 15);
    onion_->setLabel("Onion");
    onion_->setAction(
        [](GuiObject* o, void* self) {
            static_cast<AnimationWindow*>(self)->setOnionSkin(
                static_cast<ToggleButton*>(o)->isSelected());
        },
        this);

    // Syncs the gadgets once at construction; with no painter they keep their starting values.
    refreshFrames();
}

AnimationWindow::~AnimationWindow() = default;

void AnimationWindow::nextFrame() {
    if (painter) painter->nextFrame();
    update();
}

void AnimationWindow::previousFrame() {
    if (painter) painter->previousFrame();
    update();
}

void AnimationWindow::firstFrame() {
    goToFrame(0);
}

void AnimationWindow::lastFrame() {
    // The last index is count - 1, so 5 frames go to frame 4; without a painter this goes to 0,
    // which only updates.
    goToFrame(painter ? painter->frameCount() - 1 : 0);
}

void AnimationWindow::goToFrame(int i) {
    if (painter) painter->goToFrame(i);
    update();
}

void AnimationWindow::addFrame() {
    if (painter) painter->addFrame();
    update();
}

void AnimationWindow::deleteFrame() {
    if (!guiScreen) return;
    // Built and given its completion callback once; later calls show the same requester again.
    if (!deleteRequester_) {
        deleteRequester_ = std::make_unique<Requester>(guiScreen, 320, "TESSIL CORE REQUEST",
                                                       kDeleteLines, kYesNo);
        deleteRequester_->setCompletion(deleteAnswered, this);
    }
    deleteRequester_->show();
}

void AnimationWindow::deleteAnswered(Requester* requester, void* self) {
    // Result 0 is the first button, "Yes"; any other answer, or a painter gone since the question,
    // leaves the frames as they are.
    if (requester->result() != 0 || !painter) return;
    painter->deleteFrame();
    static_cast<AnimationWindow*>(self)->update();
}

void AnimationWindow::play(PlaybackMode mode) {
    if (!guiScreen || !pictureView) return;
    // Built on the first play and reused; it is tied to the screen and view that exist at that
    // moment.
    if (!playback_) playback_ = std::make_unique<Playback>(guiScreen, pictureView);
    const Buffer* buffer = currentBuffer();
    // Without a current buffer the default frame rate is used.
    playback_->start(mode, buffer ? buffer->frameRate() : PictureFrames::kDefaultFrameRate);
}

void AnimationWindow::setFrameRate(int framesPerSecond) {
    if (Buffer* buffer = currentBuffer()) buffer->setFrameRate(framesPerSecond);
    // refreshFrames then copies the buffer's stored rate back into the field when it differs from
    // what was typed.
    refreshFrames();
}

void AnimationWindow::setOnionSkin(bool on) {
    if (pictureView) pictureView->setOnionSkin(on);
    // Changes the toggle only when its state differs, so a call from the toggle's own action
    // leaves it alone while a call from elsewhere brings the button in line.
    if (on != onion_->isSelected()) {
        if (on)
            onion_->select();
        else
            onion_->deselect();
    }
}

void AnimationWindow::refreshFrames() {
    if (!painter) return;
    // Each gadget below is written only when its value differs from the painter's.
    if (const Buffer* buffer = currentBuffer(); buffer && rate_->value() != buffer->frameRate())
        rate_->setValue(buffer->frameRate());
    const int count = painter->frameCount();
    const int current = painter->currentFrame();
    // With a single frame "Del" is disabled, so the last remaining frame cannot be deleted from
    // this panel.
    if (count > 1)
        del_->enable();
    else
        del_->disable();
    // The count is set before the position: with count 4 and current 3, position 3 is only set
    // once the slider has 4 positions.
    if (slider_->horizontalPositions() != count) slider_->setHorizontalPositions(count);
    if (slider_->horizontalPosition() != current) slider_->setHorizontalPosition(current);
    if (frame_->value() != current) frame_->setValue(current);
}

void AnimationWindow::update() {
    refreshFrames();
    // Runs after the gadgets are synced and only while an application exists.
    if (application) application->refreshPalette();
}
