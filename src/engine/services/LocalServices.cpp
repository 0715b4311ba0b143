#include "engine/services/LocalServices.h"

namespace engine::services {

LocalServices::LocalServices(const DeploymentSettings& settings, const std::filesystem::path& dataDir,
                             CallRecorder::Clock clock, const MainThreadQueue& mainThread, BackgroundWork work)
    : productAnalytics_(settings.productAnalytics, dataDir, clock, mainThread),
      eventAnalytics_(dataDir, clock, mainThread), appMetrics_(dataDir, clock, mainThread),
      attribution_(dataDir, clock, mainThread),
      remoteConfig_(settings.remoteConfig, dataDir, clock, mainThread, work), haptics_(dataDir, clock, mainThread),
      vibration_(dataDir, clock, mainThread) {}

} // namespace engine::services
