#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// A scratch file for one benchmark process: in TESSIL_BENCH_DIR when set, else in memory
// (/dev/shm) where there is such a place, so the disk does not time the codec.
inline std::string benchFile(const std::string& name) {
    namespace fs = std::filesystem;
    const char* env = std::getenv("TESSIL_BENCH_DIR");
    fs::path dir = env && *env              ? fs::path(env)
                   : fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                            : fs::temp_directory_path();
    return (dir / ("tessil-bench-" + std::to_string(getpid()) + "-" + name)).string();
}
