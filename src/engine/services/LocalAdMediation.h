#pragma once

#include "engine/services/AdBehaviour.h"
#include "engine/services/AdMediation.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/internal/AnswerScheduler.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// The ad mediation service on this machine. Answers come after their latency in game time and are
// handed to the main thread, as the real service calls back. Each format follows its
// AdFormatBehaviour: loads fail as scripted, then succeed when it fills; a shown ad opens a card
// on the overlay, reports its displayed, revenue and (when configured) click callbacks, and is
// hidden after its display time or when its close button is pressed; a rewarded ad grants its
// reward just before it is hidden. The banner loads when created and pays once each time it
// becomes visible.
//
// Records under "mediation": "initialize" {sdkKeySet}, "initialized", "setCallbacks" {format},
// "load" {format, adUnit}, "loadResult" {format, adUnit, loaded, code}, "isReady" {format, adUnit,
// ready}, "show" {format, adUnit}, "displayed", "displayFailed", "clicked", "revenuePaid" {format,
// adUnit, network, revenue}, "rewardReceived", "hidden" {format, adUnit}, "createBanner" {adUnit,
// position}, "setBannerExtraParameter" {adUnit, name, value}, "setBannerBackgroundColour" {adUnit,
// colour}, "showBanner", "hideBanner" {adUnit}, "showDebugger". The key itself is never recorded.
class LocalAdMediation final : public AdMediation {
public:
    LocalAdMediation(const DeploymentSettings::Mediation& keys, AdBehaviour::Mediation behaviour,
                     ServiceOverlay& overlay, const std::filesystem::path& dataDir, ServiceClock clock,
                     MainThreadQueue& mainThread, BackgroundWork work = defaultBackgroundWork,
                     RecordLimits limits = {});
    ~LocalAdMediation() override;

    void setInitializedCallback(std::function<void()> initialized) override;
    void initialize() override;
    void setCallbacks(Format format, Callbacks callbacks) override;
    void load(Format format, std::string_view adUnit) override;
    bool isReady(Format format, std::string_view adUnit) override;
    void show(Format format, std::string_view adUnit) override;
    void createBanner(std::string_view adUnit, BannerPosition position) override;
    void setBannerExtraParameter(std::string_view adUnit, std::string_view name,
                                 std::string_view value) override;
    void setBannerBackgroundColour(std::string_view adUnit, Colour colour) override;
    void showBanner(std::string_view adUnit) override;
    void hideBanner(std::string_view adUnit) override;
    void showDebugger() override;

    /// Waits, a moment at most, until every answer due by the clock has been handed over.
    void awaitDueAnswers() { answers_.awaitDue(); }
    /// Without a worker, hands over the answers due by the clock.
    void answerBetweenFrames() { answers_.answerBetweenFrames(); }
    /// The calls received and the answers given so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    // Main-thread state of one format.
    struct Slot {
        Callbacks callbacks;
        int loads = 0;
        bool ready = false;
        bool visible = false;    // the banner is on screen
        std::uint64_t shown = 0; // the card of the ad on screen, 0 when none
        std::string adUnit;
    };

    Slot& slot(Format format) { return slots_[static_cast<size_t>(format)]; }
    const AdFormatBehaviour& behaviourOf(Format format) const;
    AdInfo infoOf(Format format, std::string_view adUnit) const;
    void onMainThreadAfter(double seconds, std::function<void()> work);
    void startLoad(Format format, std::string_view adUnit);
    void finishLoad(Format format, const std::string& adUnit, int attempt);
    void display(Format format, const std::string& adUnit);
    void dismiss(Format format, std::uint64_t card);
    void payFor(Format format, const std::string& adUnit);

    const bool keySet_;
    const AdBehaviour::Mediation behaviour_;
    ServiceOverlay& overlay_;
    MainThreadQueue& mainThread_;
    std::unique_ptr<internal::CallRecorder> recorder_;
    std::function<void()> initialized_;
    std::array<Slot, 4> slots_;
    internal::AnswerScheduler answers_; // last: its worker stops before what the answers use goes
};

} // namespace engine::services
