// The physics step of the benchmark diorama on its own, in milliseconds, as the browser page
// measures it with ?physics-steps=N: make web-test runs both and prints their ratio.
//
//     DioramaStepBench [STEPS]   (default 3000)
#include "support/DioramaStepTimer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    int steps = 3000;
    if (argc > 1) {
        const char* end = argv[1] + std::strlen(argv[1]);
        const auto [parsed, error] = std::from_chars(argv[1], end, steps);
        if (argc > 2 || error != std::errc() || parsed != end || steps < 1) {
            std::fprintf(stderr, "usage: %s [STEPS]   (a whole number of physics steps, at least 1)\n",
                         argv[0]);
            return 2;
        }
    }
    const std::filesystem::path storeFile =
        std::filesystem::temp_directory_path() /
        ("knockabout-DioramaStepBench-" + std::to_string(::getpid()) + ".json");
    std::string line = bench_support::DioramaStepTimer(storeFile).report(steps);
    std::printf("%s\n", line.c_str());
    std::error_code ignored;
    std::filesystem::remove(storeFile, ignored);
    return 0;
}
