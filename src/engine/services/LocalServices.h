#pragma once

#include "engine/services/DeploymentSettings.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalAppMetrics.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/LocalBrowser.h"
#include "engine/services/LocalEventAnalytics.h"
#include "engine/services/LocalHaptics.h"
#include "engine/services/LocalInAppReview.h"
#include "engine/services/LocalProductAnalytics.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/LocalSecondAdNetwork.h"
#include "engine/services/LocalVibration.h"
#include "engine/services/ServiceDirectory.h"

namespace engine::services {

// One local stand-in of each outside service, built from the deployment settings (the ad
// stand-ins' behaviour overridden by the data directory's file, see AdBehaviour), recording under
// the data directory. Destroy it before `mainThread`, the queue its tasks continue on, and run no
// frame after: work it handed to the queue may still wait there.
class LocalServices final : public ServiceDirectory {
public:
    /// Builds every stand-in; `clock` gives the game time of each record and may be called from the
    /// remote-configuration worker.
    LocalServices(const DeploymentSettings& settings, const std::filesystem::path& dataDir,
                  ServiceClock clock, MainThreadQueue& mainThread,
                  BackgroundWork work = defaultBackgroundWork);

    /// Waits, a moment at most, until every service answer due by the clock has been given.
    void awaitDueAnswers();
    /// The per-frame pump of stand-ins that work between frames: gives their answers due by the
    /// clock on this thread. Stand-ins with threads of their own answer without it.
    void answerBetweenFrames();

    ProductAnalytics& productAnalytics() override { return productAnalytics_; }
    EventAnalytics& eventAnalytics() override { return eventAnalytics_; }
    AppMetrics& appMetrics() override { return appMetrics_; }
    Attribution& attribution() override { return attribution_; }
    RemoteConfig& remoteConfig() override { return remoteConfig_; }
    Haptics& haptics() override { return haptics_; }
    Vibration& vibration() override { return vibration_; }
    AdMediation& adMediation() override { return adMediation_; }
    SecondAdNetwork& secondAdNetwork() override { return secondAdNetwork_; }
    InAppReview& inAppReview() override { return inAppReview_; }
    Browser& browser() override { return browser_; }
    ServiceOverlay& overlay() override { return overlay_; }
    const DeploymentSettings& settings() override { return settings_; }

    /// The calls the product-analytics stand-in received.
    const internal::CallRecorder& productAnalyticsCalls() const { return productAnalytics_.recorder(); }
    /// The calls the event-analytics stand-in received.
    const internal::CallRecorder& eventAnalyticsCalls() const { return eventAnalytics_.recorder(); }
    /// The calls the app-metrics stand-in received.
    const internal::CallRecorder& appMetricsCalls() const { return appMetrics_.recorder(); }
    /// The calls the attribution stand-in received.
    const internal::CallRecorder& attributionCalls() const { return attribution_.recorder(); }
    /// The calls and answers of the remote-configuration stand-in.
    const internal::CallRecorder& remoteConfigCalls() const { return remoteConfig_.recorder(); }
    /// The pulses the haptics stand-in received.
    const internal::CallRecorder& hapticsCalls() const { return haptics_.recorder(); }
    /// The calls the vibration stand-in received.
    const internal::CallRecorder& vibrationCalls() const { return vibration_.recorder(); }
    /// The calls and answers of the ad mediation stand-in.
    const internal::CallRecorder& mediationCalls() const { return adMediation_.recorder(); }
    /// The calls and callbacks of the second ad network stand-in.
    const internal::CallRecorder& secondNetworkCalls() const { return secondAdNetwork_.recorder(); }
    /// The browser stand-in, to which the platform layer gives its page opener.
    LocalBrowser& localBrowser() { return browser_; }
    /// The pages the browser stand-in was asked to open.
    const internal::CallRecorder& browserCalls() const { return browser_.recorder(); }
    /// The calls and answers of the in-app review stand-in.
    const internal::CallRecorder& reviewCalls() const { return inAppReview_.recorder(); }

private:
    const DeploymentSettings settings_;
    const AdBehaviour ads_;
    ServiceOverlay overlay_;
    LocalProductAnalytics productAnalytics_;
    LocalEventAnalytics eventAnalytics_;
    LocalAppMetrics appMetrics_;
    LocalAttribution attribution_;
    LocalRemoteConfig remoteConfig_;
    LocalHaptics haptics_;
    LocalVibration vibration_;
    LocalAdMediation adMediation_;
    LocalSecondAdNetwork secondAdNetwork_;
    LocalInAppReview inAppReview_;
    LocalBrowser browser_;
};

} // namespace engine::services
