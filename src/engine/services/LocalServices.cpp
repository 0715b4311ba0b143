/*
 * Builds the local services over one clock, main-thread queue and ad overlay, and passes the pump
 * and the wait on to the four services whose answers come later.
 */
#include "engine/services/LocalServices.h"

namespace engine::services {

// Members are built in the order the class declares them, so ads_ and overlay_ must stay ahead of
// the services that take them. Destruction runs in reverse, which keeps the overlay alive until
// those services are gone.
LocalServices::LocalServices(const DeploymentSettings& settings, const std::filesystem::path& dataDir,
                             ServiceClock clock, MainThreadQueue& mainThread, BackgroundWork work)
    : settings_(settings), ads_(AdBehaviour::resolve(settings.ads, dataDir)), overlay_(ads_.draw),
      productAnalytics_(settings.productAnalytics, dataDir, clock, mainThread, settings.records),
      eventAnalytics_(dataDir, clock, mainThread, settings.records),
      appMetrics_(dataDir, clock, mainThread, settings.records),
      attribution_(dataDir, clock, mainThread, settings.records),
      remoteConfig_(settings.remoteConfig, dataDir, clock, mainThread, work, settings.records),
      haptics_(dataDir, clock, mainThread, settings.records),
      vibration_(dataDir, clock, mainThread, true, settings.records),
      adMediation_(settings.mediation, ads_.mediation, overlay_, dataDir, clock, mainThread, work,
                   settings.records),
      secondAdNetwork_(ads_.secondNetwork, overlay_, dataDir, clock, mainThread, work, settings.records),
      inAppReview_(ads_.review, overlay_, dataDir, clock, mainThread, work, settings.records),
      browser_(dataDir, clock, mainThread, settings.records) {}

// Services are pumped one after another, so answers due in the same frame come grouped by service
// and not by due time.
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
