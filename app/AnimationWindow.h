#pragma once

#include "gui/panel/ToolWindow.h"

#include <memory>

class Button;
class IntegerEntry;
class Requester;
class Slider;

// The animation panel: a slider and a number field for the current frame of
// the current buffer, the step buttons (first, previous, next, last), and
// adding and deleting frames. The play buttons are shown disabled.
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

    // "Del" enabled with more than one frame, slider and number field from
    // the painter's frames; then the palette refresh.
    void update();

    // The gadgets from the painter's frames, without the palette refresh.
    void refreshFrames();

    Slider* slider() const { return slider_.get(); }
    IntegerEntry* frameField() const { return frame_.get(); }
    Button* deleteButton() const { return del_.get(); }
    // "Delete frame?", made on first use (none before).
    Requester* deleteRequester() const { return deleteRequester_.get(); }

private:
    static void deleteAnswered(Requester* requester, void* self);

    std::unique_ptr<Button> close_, pictures_[2];
    std::unique_ptr<Slider> slider_;
    std::unique_ptr<IntegerEntry> frame_, rate_;
    std::unique_ptr<Button> steps_[4], play_[5];
    std::unique_ptr<Button> set_, add_, del_;
    std::unique_ptr<Requester> deleteRequester_; // made on first use
};

// The animation window of the run (none outside it).
extern AnimationWindow* animationWindow;
