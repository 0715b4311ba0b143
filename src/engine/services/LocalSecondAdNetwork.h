#pragma once

#include "engine/services/AdBehaviour.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/SecondAdNetwork.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/internal/AnswerScheduler.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// The second ad network on this machine. Every callback comes from the stand-in's own worker
// thread after its latency in game time, never from the caller's thread (in a build without
// threads, between frames). Loads fail as scripted,
// then succeed when the format fills. A shown ad opens a card on the overlay; the worker reports
// it opened, its impression, its paid event (the configured revenue in millionths of USD, precise)
// and a click when configured, then after its display time (or at once when its close button is
// pressed) the reward of a rewarded interstitial and the close. The banner view pays once each
// time it becomes visible.
//
// Records under "second_network": "initialize", "initialized", "loadRewardedInterstitial" /
// "loadAppOpen" {adUnit}, "loadResult" {format, adUnit, loaded, code}, "show" {format, adUnit},
// "opened", "impression", "paid" {format, valueMicros}, "clicked", "rewardEarned", "closed",
// "showFailed", "destroy" {format}, "createBannerView" {adUnit, size, position}, "bannerLoad",
// "bannerShow", "bannerHide", "bannerDestroy" {adUnit}.
class LocalSecondAdNetwork final : public SecondAdNetwork {
public:
    LocalSecondAdNetwork(AdBehaviour::SecondNetwork behaviour, ServiceOverlay& overlay,
                         const std::filesystem::path& dataDir, ServiceClock clock,
                         const MainThreadQueue& mainThread, BackgroundWork work = defaultBackgroundWork,
                         RecordLimits limits = {});
    ~LocalSecondAdNetwork() override;

    void initialize(std::function<void()> done) override;
    void loadRewardedInterstitial(std::string_view adUnit, const AdRequest& request,
                                  LoadCallback loaded) override;
    void loadAppOpen(std::string_view adUnit, const AdRequest& request, LoadCallback loaded) override;
    std::shared_ptr<BannerView> createBannerView(std::string_view adUnit, BannerSize size,
                                                 BannerPosition position) override;

    /// Waits, a moment at most, until every callback due by the clock has been made.
    void awaitDueAnswers() { answers_.awaitDue(); }
    /// Without a worker, makes the callbacks due by the clock on the calling thread.
    void answerBetweenFrames() { answers_.answerBetweenFrames(); }
    /// The calls received and the callbacks made so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

    class LocalAd;
    class LocalBanner;

private:
    void load(std::string_view call, std::string_view format, const AdFormatBehaviour& behaviour,
              std::string_view adUnit, LoadCallback loaded, int& loads);

    const AdBehaviour::SecondNetwork behaviour_;
    ServiceOverlay& overlay_;
    std::unique_ptr<internal::CallRecorder> recorder_;
    std::mutex mutex_;
    int rewardedLoads_ = 0, appOpenLoads_ = 0, bannerLoads_ = 0;
    internal::AnswerScheduler answers_; // last: its worker stops before what the answers use goes
};

} // namespace engine::services
