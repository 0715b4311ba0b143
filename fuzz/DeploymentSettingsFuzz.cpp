// The deployment settings file: any bytes give settings or an error naming the file.
#include "FuzzFile.h"
#include "engine/services/DeploymentSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFile file("deployment.json");
    std::string error;
    const auto settings = engine::services::DeploymentSettings::load(file.write(data, size), error);
    if (!settings && error.find(file.directory().string()) != 0)
        std::abort();
    if (settings && (settings->records.maxFileBytes <= 0 || settings->records.keptInMemory <= 0))
        std::abort();
    return 0;
}
