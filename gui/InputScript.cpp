/*
 * Replays a text script of input commands against a Screen. The constructor splits the text into
 * lines, and each advance runs lines from where the last call stopped until a steps line gives a
 * count, a quit is requested (0) or the lines run out (-1). Commands inject pointer, button,
 * scan-byte and close events into the screen's device, move the window system's clock, write a PNG
 * from the device, or quit. A bad line is reported on stderr with its name and line number, then
 * skipped.
 */
#include "gui/InputScript.h"

#include "gui/Screen.h"
#include "gui/WindowSystem.h"
#include "platform/VideoDevice.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Accepts only a whole base-10 word within ±1,000,000. For example, "12x" fails because stol stops
// after two characters, and a word stol rejects (no number, or out of long range) throws and
// fails.
bool parseInt(const std::string& word, int& value) {
    if (word.empty()) return false;
    size_t used = 0;
    try {
        long v = std::stol(word, &used, 10);
        if (used != word.size() || v < -1000000 || v > 1000000) return false;
        value = static_cast<int>(v);
    } catch (...) {
        return false;
    }
    return true;
}

// Every remaining word must be a hex byte of one or two digits; for example, "e0 4b" gives E0 4B.
// A command with no bytes fails.
bool parseBytes(std::istringstream& in, std::vector<uint8_t>& bytes) {
    std::string word;
    while (in >> word) {
        if (word.size() > 2) return false;
        size_t used = 0;
        unsigned long v;
        try {
            v = std::stoul(word, &used, 16);
        } catch (...) {
            return false;
        }
        if (used != word.size() || v > 0xFF) return false;
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return !bytes.empty();
}

// The release of a press: prefixes stay, codes get bit 7.
std::vector<uint8_t> releaseOf(const std::vector<uint8_t>& press) {
    std::vector<uint8_t> out;
    // For example, the press E0 4B is released as E0 CB.
    for (uint8_t b : press) out.push_back(b == 0xE0 || b == 0xE1 ? b : (b | 0x80));
    return out;
}

bool parseButton(const std::string& word, int& button) {
    if (word == "left")
        button = 0;
    else if (word == "right")
        button = 1;
    else
        return false;
    return true;
}

} // namespace

std::unique_ptr<InputScript> InputScript::fromFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return nullptr;
    std::stringstream text;
    text << file.rdbuf();
    return std::make_unique<InputScript>(text.str(), path);
}

InputScript::InputScript(const std::string& text, std::string name) : name_(std::move(name)) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Strips the carriage return so that files with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(line);
    }
}

int InputScript::advance(Screen& screen) {
    while (next_ < lines_.size()) {
        // Line numbers in messages count from 1 and are taken before next_ moves on.
        size_t number = next_ + 1;
        const std::string& line = lines_[next_++];
        int steps = -1;
        std::string error;
        if (!execute(line, screen, steps, error)) {
            std::fprintf(stderr, "%s:%zu: %s\n", name_.c_str(), number, error.c_str());
            continue;
        }
        // Only a steps command sets a count, and "steps 0" also returns 0. A quit returns 0 once
        // its line has run.
        if (steps >= 0) return steps;
        if (screen.quitRequested()) return 0;
    }
    return -1;
}

bool InputScript::execute(const std::string& line, Screen& screen, int& steps, std::string& error) {
    std::istringstream in(line);
    std::string command;
    // Blank lines and lines that start with # do nothing and count as success.
    if (!(in >> command) || command[0] == '#') return true;
    platform::VideoDevice& device = screen.device();
    std::string a, b, extra;
    if (command == "move") {
        int x, y;
        // A trailing extra word makes the line an error, so a mistyped line is not half-run.
        if (!(in >> a >> b) || !parseInt(a, x) || !parseInt(b, y) || (in >> extra)) {
            error = "move needs two whole numbers: " + line;
            return false;
        }
        device.injectPointer(x, y);
    } else if (command == "press" || command == "release") {
        int button;
        if (!(in >> a) || !parseButton(a, button) || (in >> extra)) {
            error = command + " needs left or right: " + line;
            return false;
        }
        device.injectButton(button, command == "press");
    } else if (command == "key" || command == "keydown" || command == "keyup") {
        std::vector<uint8_t> bytes;
        if (!parseBytes(in, bytes)) {
            error = command + " needs scan code bytes in hex: " + line;
            return false;
        }
        if (command == "keyup") bytes = releaseOf(bytes);
        for (uint8_t byte : bytes) device.injectScanByte(byte);
        // key sends the press and then its release. A sequence that starts with E1 gets no
        // automatic release.
        if (command == "key" && bytes[0] != 0xE1)
            for (uint8_t byte : releaseOf(bytes)) device.injectScanByte(byte);
    } else if (command == "steps") {
        int n;
        if (!(in >> a) || !parseInt(a, n) || n < 0 || (in >> extra)) {
            error = "steps needs a count: " + line;
            return false;
        }
        steps = n;
    } else if (command == "ticks") {
        int n;
        if (!(in >> a) || !parseInt(a, n) || n < 0 || (in >> extra)) {
            error = "ticks needs a count: " + line;
            return false;
        }
        // n ticks' time on; the clock stays with the script's time from now on.
        constexpr int64_t kSecond = 1000000000;
        const int64_t per = platform::TickClock::kTicksPerSecond;
        // The ticks are turned into kSecond units per second, rounded up, so n > 0 always moves
        // the clock forward.
        windowSystem().clock().advance((int64_t(n) * kSecond + per - 1) / per);
    } else if (command == "shot") {
        std::string path;
        // The rest of the line after the spaces is the path, so a file name may contain spaces.
        std::getline(in >> std::ws, path);
        if (path.empty()) {
            error = "shot needs a file name";
            return false;
        }
        if (!device.writePng(path)) {
            error = "can't write " + path;
            return false;
        }
    } else if (command == "quit") {
        // advance stops after this line because the screen then reports that a quit was requested.
        screen.quit();
    } else if (command == "close") {
        device.injectClose();
    } else {
        error = "unknown command: " + command;
        return false;
    }
    return true;
}
