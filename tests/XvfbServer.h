#pragma once

// An Xvfb server of a test's own: started on a free display number, waited for until it takes
// clients, stopped at the end. Tests that use it skip when Xvfb or xdotool is missing.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xvfb {

inline bool haveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Runs a shell command and returns its standard output without trailing blanks and newlines.
inline std::string output(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The process id written in an X server's lock file, or -1.
inline pid_t lockOwner(const std::string& lock) {
    FILE* f = std::fopen(lock.c_str(), "r");
    if (!f) return -1;
    long pid = -1;
    if (std::fscanf(f, "%ld", &pid) != 1) pid = -1;
    std::fclose(f);
    return static_cast<pid_t>(pid);
}

inline bool available() {
    return haveCommand("Xvfb") && haveCommand("xdotool");
}

class Server {
public:
    ~Server() { stop(); }

    // Starts a server with a screen of that size (1280 x 1024 x 24 unless given) on the first
    // free display from `first` on and waits until a client gets in. False when none could be
    // started.
    bool start(int first, const std::string& screen = "1280x1024x24") {
        for (int n = first; n < first + 60 && pid_ <= 0; ++n) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (exists(lock) || exists(socket)) continue;
            pid_t pid = fork();
            if (pid < 0) return false;
            if (pid == 0) {
                std::string display = ":" + std::to_string(n);
                int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                // -noreset: by default the server resets when its last client leaves, and a
                // client that connects during the reset is refused.
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                       "tcp", "-noreset", static_cast<char*>(nullptr));
                _exit(127);
            }
            // Wait until the lock names our server; another server may have taken the
            // number meanwhile (then ours ends at once).
            bool ours = false;
            for (int i = 0; i < 100 && !ours; ++i) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                ours = exists(socket) && lockOwner(lock) == pid;
                if (!ours) pause(50);
            }
            if (ours) {
                pid_ = pid;
                display_ = ":" + std::to_string(n);
            } else if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        if (pid_ <= 0) return false;
        // The socket can appear before the server takes connections.
        for (int i = 0; i < 100; ++i) {
            if (std::system(("DISPLAY=" + display_ + " xdotool getdisplaygeometry >/dev/null 2>&1")
                                .c_str()) == 0)
                return true;
            pause(50);
        }
        stop();
        return false;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace xvfb
