#pragma once

#include <memory>
#include <string>
#include <vector>

class Screen;

// Scripted input: commands, one a line, that feed the display's input between
// event-loop steps.
//
//   move X Y              put the pointer at (X, Y)
//   press left|right      press a button
//   release left|right    release it
//   key HEX...            press and release one key, given by the scan code
//                         bytes of its press ("1e", "e0 4d"; Pause "e1 1d 45
//                         e1 9d c5" has no release)
//   keydown HEX...        only the press bytes
//   keyup HEX...          the release of those bytes (bit 7 is set for them)
//   steps N               run N event-loop steps
//   ticks N               let N ticks of time pass (N / 19 seconds); from the first
//                         "ticks" on, the session's clock moves only by this command
//   shot FILE.png         write the screen through the palette
//   quit                  set the quit flag
//
// Blank lines and lines starting with '#' are skipped. A line that cannot be
// understood is reported on stderr (with the script's name and line number)
// and skipped. Each poll sees at most one button change, so a press and a
// release need a step each before they are both seen.
class InputScript {
public:
    // The script in the file, or none when it cannot be read.
    static std::unique_ptr<InputScript> fromFile(const std::string& path);
    InputScript(const std::string& text, std::string name);

    // Runs commands up to and including the next "steps N" and returns N;
    // -1 when the script is over.
    int advance(Screen& screen);
    bool finished() const { return next_ >= lines_.size(); }

private:
    // Runs one line; steps gets N for a steps command.
    bool execute(const std::string& line, Screen& screen, int& steps, std::string& error);

    std::vector<std::string> lines_;
    size_t next_ = 0;
    std::string name_;
};
