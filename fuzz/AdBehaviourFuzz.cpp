// The ad stand-ins' override file: any bytes laid over the shipped "ads" settings give a behaviour,
// the shipped one when the file cannot be used.
#include "FuzzFile.h"
#include "engine/Log.h"
#include "engine/services/AdBehaviour.h"
#include "engine/services/DeploymentSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFile file("ads.json");
    static const std::string shipped = [] {
        engine::Log::setEnabled(false);
        std::string error;
        const auto settings = engine::services::DeploymentSettings::load(
            engine::services::DeploymentSettings::shippedFile(), error);
        if (!settings)
            std::abort();
        return settings->ads;
    }();
    file.write(data, size);
    const auto behaviour = engine::services::AdBehaviour::resolve(shipped, file.directory());
    for (const auto* format : {&behaviour.mediation.interstitial, &behaviour.secondNetwork.appOpen})
        for (int attempt = 0; attempt < 4; ++attempt)
            format->loadOutcome(attempt, 3);
    return 0;
}
