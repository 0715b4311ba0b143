// The key-value store's reading of its file: any bytes give values, dropped keys or a problem.
#include "engine/KeyValueStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded =
        engine::KeyValueStore::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded.problem && (!decoded.values.empty() || !decoded.dropped.empty()))
        std::abort(); // an unreadable file yields nothing
    return 0;
}
