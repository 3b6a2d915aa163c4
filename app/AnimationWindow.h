#pragma once

#include "app/Playback.h"
#include "gui/panel/ToolWindow.h"

#include <memory>

class Button;
class IntegerEntry;
class Requester;
class Slider;
class ToggleButton;

// The animation panel: a slider and a number field for the current frame of
// the current buffer, the step buttons (first, previous, next, last), adding
// and deleting frames, the play buttons ("<=<" loop backward, "<" once
// backward, "<>" back and forth, ">" once forward, ">=>" loop forward) with
// the frame rate field ("fps", 1 to 60, the current buffer's), and the onion
// skin toggle of the picture view.
class AnimationWindow : public ToolWindow {
public:
    static constexpr int kHeight = 75;

    AnimationWindow(Screen* screen, PanelStack* panels);
    ~AnimationWindow() override;

    // The commands; each ends with update().
    void nextFrame();
    void previousFrame();
    void firstFrame();
    void lastFrame();
    // Goes to frame i, clamped to the frames there are.
    void goToFrame(int i);
    void addFrame();
    // Asks "Delete frame?"; "Yes" deletes the current frame.
    void deleteFrame();

    // Plays the current buffer's frames in the picture view at its frame rate
    // (key 3: a forward loop); any key or click stops it.
    void play(PlaybackMode mode = PlaybackMode::kLoopForward);
    // The current buffer's frame rate, clamped to 1 .. 60.
    void setFrameRate(int framesPerSecond);
    void setOnionSkin(bool on);
    Playback* playback() const { return playback_.get(); }

    // "Del" enabled with more than one frame, slider and number field from
    // the painter's frames; then the palette refresh.
    void update();

    // The gadgets from the painter's frames, without the palette refresh.
    void refreshFrames();

    Slider* slider() const { return slider_.get(); }
    IntegerEntry* frameField() const { return frame_.get(); }
    Button* deleteButton() const { return del_.get(); }
    Button* playButton(int i) const { return play_[i].get(); }
    IntegerEntry* rateField() const { return rate_.get(); }
    ToggleButton* onionButton() const { return onion_.get(); }
    // "Delete frame?", made on first use (none before).
    Requester* deleteRequester() const { return deleteRequester_.get(); }

private:
    static void deleteAnswered(Requester* requester, void* self);

    std::unique_ptr<Button> close_, pictures_[2];
    std::unique_ptr<Slider> slider_;
    std::unique_ptr<IntegerEntry> frame_, rate_;
    std::unique_ptr<Button> steps_[4], play_[5];
    std::unique_ptr<Button> set_, add_, del_;
    std::unique_ptr<ToggleButton> onion_;
    std::unique_ptr<Requester> deleteRequester_; // made on first use
    std::unique_ptr<Playback> playback_;         // made on first use
};

// The animation window of the run (none outside it).
extern AnimationWindow* animationWindow;
