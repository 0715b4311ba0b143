// The remote-configuration stand-in's reading of its remote values.
#include "engine/internal/JsonReader.h"
#include "engine/services/internal/RemoteValuesFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

using engine::internal::JsonReader;

// Aborting is how a broken rule is reported to the fuzzer. The result of reading goes to parse
// unchecked, so unreadable bytes exercise its error path too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = JsonReader::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                        JsonReader::remoteValuesLimits);
    std::string error;
    const auto values = engine::services::internal::RemoteValuesFile::parse("remote.json", read, error);
    // Values of other types pass by, as get_if gives null for them.
    if (values)
        for (const auto& [key, value] : *values)
            if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number))
                std::abort(); // every remote number must be usable in arithmetic
    // Refused values must come with a reason.
    if (!values && error.empty())
        std::abort();
    return 0;
}
