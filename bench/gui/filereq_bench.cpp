// The file requester on a directory of 10,000 files: scanning and sorting it,
// and listing it with the first page drawn (target: under 30 ms together).

#include "files/DirectoryList.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/gadget/ScrollList.h"
#include "gui/requester/FileRequester.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 10,000 empty files with names in no particular order, made once.
const std::string& bigDirectory() {
    static const std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "tessil-bench-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) std::abort();
        std::string dir = buf.data();
        for (unsigned i = 0; i < 10000; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "/pic%08x.gif", i * 2654435761u);
            std::ofstream(dir + name);
        }
        std::atexit([] { fs::remove_all(bigDirectory()); });
        return dir;
    }();
    return path;
}

void BM_ScanAndSort10000(benchmark::State& state) {
    DirectoryList list;
    list.setPath(bigDirectory());
    list.setPattern("*.gif");
    for (auto _ : state) {
        list.scan();
        benchmark::DoNotOptimize(list.entries().size());
    }
}
BENCHMARK(BM_ScanAndSort10000)->Unit(benchmark::kMillisecond);

// What a user waits for: the scan, the sort, the list refilled and its first page drawn.
void BM_RequesterLists10000(benchmark::State& state) {
    setenv("TESSIL_VIDEO", "headless", 1);
    Font font;
    fontAttachBuiltin(&font);
    char arg0[] = "tessil";
    char* argv[] = {arg0, nullptr};
    Screen screen(&font, 800, 600, 1, argv);
    Window window(&screen, 500, 350, "Load Picture", true, 150, 125, -1);
    FileRequester requester(&window, 200, 20, 295, 325, 60, "LOAD", "CANCEL");
    requester.setPattern("*.gif");
    for (auto _ : state) {
        requester.setPath(bigDirectory().c_str());
        benchmark::DoNotOptimize(requester.list().count());
    }
}
BENCHMARK(BM_RequesterLists10000)->Unit(benchmark::kMillisecond);

} // namespace
