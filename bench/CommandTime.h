#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

// Processor and elapsed time of whole processes, for comparisons with peer tools.
struct CommandTime {
    double cpu = -1;  // processor time of the command and its children
    double wall = -1; // elapsed time
};

inline double childCpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The best of several runs of a shell command, its output discarded; -1 when it fails.
inline CommandTime timeCommand(const std::string& command, int runs) {
    CommandTime best{1e9, 1e9};
    for (int i = 0; i < runs; ++i) {
        const double cpu = childCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return CommandTime();
        best.wall = std::min(
            best.wall,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        best.cpu = std::min(best.cpu, childCpuSeconds() - cpu);
    }
    return best;
}
