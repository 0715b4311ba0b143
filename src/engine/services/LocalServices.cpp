#include "engine/services/LocalServices.h"

namespace engine::services {

LocalServices::LocalServices(const DeploymentSettings& settings, const std::filesystem::path& dataDir,
                             CallRecorder::Clock clock, MainThreadQueue& mainThread, BackgroundWork work)
    : settings_(settings), ads_(AdBehaviour::resolve(settings.ads, dataDir)), overlay_(ads_.draw),
      productAnalytics_(settings.productAnalytics, dataDir, clock, mainThread),
      eventAnalytics_(dataDir, clock, mainThread), appMetrics_(dataDir, clock, mainThread),
      attribution_(dataDir, clock, mainThread), remoteConfig_(settings.remoteConfig, dataDir, clock, mainThread, work),
      haptics_(dataDir, clock, mainThread), vibration_(dataDir, clock, mainThread),
      adMediation_(settings.mediation, ads_.mediation, overlay_, dataDir, clock, mainThread, work),
      secondAdNetwork_(ads_.secondNetwork, overlay_, dataDir, clock, mainThread, work),
      inAppReview_(ads_.review, overlay_, dataDir, clock, mainThread, work) {}

void LocalServices::answerBetweenFrames() {
    remoteConfig_.answerBetweenFrames();
    adMediation_.answerBetweenFrames();
    secondAdNetwork_.answerBetweenFrames();
    inAppReview_.answerBetweenFrames();
}

void LocalServices::awaitDueAnswers() {
    remoteConfig_.awaitDueAnswers();
    adMediation_.awaitDueAnswers();
    secondAdNetwork_.awaitDueAnswers();
    inAppReview_.awaitDueAnswers();
}

} // namespace engine::services
