#pragma once

#include <cstdint>

class PictureView;
class Screen;

// How a playback walks through the frames.
enum class PlaybackMode {
    kLoopForward,  // from the current frame on, round and round
    kLoopBackward, // from the current frame back, round and round
    kPingPong,     // from the current frame forward to the last, back to the first, and so on
    kOnceForward,  // the first frame to the last, then stop
    kOnceBackward, // the last frame to the first, then stop
};

// Plays the current buffer's frames in the picture view at a rate in frames per second, timed
// by the window system's tick clock, until any key or click (which does nothing else) or the
// end of a one-way play. It only shows frames: the picture, its current frame and the undo
// history stay as they were, and the view shows the current frame again when it stops.
// While it plays it takes the event loop's steps, which wait between frames as idle steps do.
class Playback {
public:
    static constexpr int kMinRate = 1;
    static constexpr int kMaxRate = 60;

    Playback(Screen* screen, PictureView* view);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Starts playing (again, from the current frame); nothing with fewer than two frames.
    void start(PlaybackMode mode, int framesPerSecond);
    void stop();
    bool playing() const { return playing_; }
    // The index of the frame on show; -1 when not playing.
    int shownFrame() const { return playing_ ? shown_ : -1; }

    // The frame shown n frame times after the start at frame `start` of `count` frames;
    // -1 when a one-way play is over by then.
    static int frameAfter(PlaybackMode mode, int start, int count, int64_t n);

private:
    // The screen's step task: takes the step while playing or while a click that stopped the
    // playback is still held.
    bool step();
    void show(int index);

    Screen* screen_;
    PictureView* view_;
    bool playing_ = false;
    bool swallowing_ = false; // the button that stopped playback is still down
    PlaybackMode mode_ = PlaybackMode::kLoopForward;
    int rate_ = 10;
    int start_ = 0;
    int count_ = 0;
    int shown_ = -1;
    int64_t startTime_ = 0; // clock nanoseconds at the start
};
