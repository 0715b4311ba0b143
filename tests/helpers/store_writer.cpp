// Commits increasing values to a key-value store back to back until it is killed. Every value of a
// round is written after "counter", so no committed value ever exceeds it. Once its first round is
// on disk it writes one byte to standard output, so the test can aim its kill at the commits.
#include "engine/KeyValueStore.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void commitRound(engine::KeyValueStore& store, const std::vector<std::string>& fillers, int round) {
    store.write("counter", round);
    for (const auto& key : fillers)
        store.write(key, round);
    store.write("mirror", round);
    store.flush();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_writer <store file>\n");
        return 2;
    }
    engine::KeyValueStore store(argv[1]);
    // Enough keys that a commit spans several hundred bytes and a torn one would show.
    std::vector<std::string> fillers;
    for (int index = 0; index < 16; ++index)
        fillers.push_back("filler/" + std::to_string(index));

    int round = store.read("counter", 0) + 1;
    commitRound(store, fillers, round);
    std::fputc('r', stdout);
    std::fflush(stdout);
    while (true)
        commitRound(store, fillers, ++round);
}
