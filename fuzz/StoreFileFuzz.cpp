// The key-value store's file: any bytes give values, dropped keys or a problem, and what a store
// opened on them keeps reaches the disk so that the next start reads the same values back.
#include "FuzzFile.h"
#include "engine/BackgroundWork.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using engine::BackgroundWork;
using engine::KeyValueStore;

// Opens a store on `bytes`, writes one key, closes it and opens it again: the second start must
// read what the first one kept.
void reopen(FuzzFile& file, const std::uint8_t* bytes, std::size_t size) {
    std::filesystem::remove_all(file.directory()); // and the files set aside
    std::filesystem::create_directories(file.directory());
    const std::filesystem::path& path = file.write(bytes, size);
    std::vector<std::pair<std::string, int>> kept;
    {
        KeyValueStore store(path, BackgroundWork::BetweenFrames);
        store.write("written", 1);
        store.flush();
        kept = store.entries();
    }
    if (KeyValueStore(path, BackgroundWork::BetweenFrames).entries() != kept)
        std::abort(); // the file written loses or changes what the store kept
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFile file("store.json");
    static const bool quiet = (engine::Log::setEnabled(false), true);
    (void)quiet;
    const auto decoded = KeyValueStore::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded.problem && (!decoded.values.empty() || !decoded.dropped.empty()))
        std::abort(); // an unreadable file yields nothing
    reopen(file, data, size);
    return 0;
}
