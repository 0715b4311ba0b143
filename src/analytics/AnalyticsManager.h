#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/services/AdMediation.h"
#include "game_core/AdFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The one place the game reports what happens to it. Each report fans out to the product-analytics
// service, to the event-analytics service once it is ready, and to the app-metrics service, each
// with its own naming scheme. One manager lives per run; it survives scene loads.
class AnalyticsManager : public engine::Component {
public:
    enum class eventType {
        LevelStart = 1,
        LevelComplete,
        LevelFail,
        LevelRestart,
        LevelTie,
        LevelCenter,
        FinishLine
    };
    enum class AnalyticsType { Extras = 0, GameData = 1, AdsData = 2 };

    /// The latest manager created.
    static inline engine::Ref<AnalyticsManager> instance;
    /// Working storage of the progression report under way.
    std::string _eventType;

    void onCreated() override;
    void onFirstFrame() override;

    /// Design report: product analytics, event analytics (when ready), app metrics.
    static void SentNewDesignEvent(std::string_view name);
    /// Progression report of level `level` in mode `mode`.
    void ProgressionEvent(eventType id, std::string_view mode, int level);
    /// Advertising report.
    void SendAdEvent(std::string_view network, std::string_view adType, std::string_view action,
                     std::string_view placement);

    void CustomScreenEvent(std::string_view placement);
    void CustomBtnEvent(std::string_view placement);
    void CustomOtherEvent(std::string_view placement);
    void FB_InterstitialEvent(std::string_view placement);
    void GA_InterstitialEvent(std::string_view placement);
    static void SentDesignEvent(std::string_view name, std::string_view placement);
    static void SentDesignEvent(std::string_view name, int level);
    /// App-metrics report of the device's processor count.
    void ExtraEvent();

    /// A paid mediation impression: attribution and app-metrics revenue records, and event-analytics
    /// events unless the second network's own networks served it. The ad unit argument is not used.
    void AdjustRevReport_Max(std::string_view adUnit, const engine::services::AdMediation::AdInfo& info);
    /// A paid second-network event of `amountMicros` millionths of a US dollar: attribution and
    /// app-metrics revenue records.
    void AdjustRevReport_Admob(double amountMicros, AdFormat format, std::string_view adUnit);
    /// The format of a mediation format text: "BANNER", "INTER", "REWARDED", "APPOPEN", else None.
    static AdFormat formatOf(std::string_view formatText);

    void FB_ProgressionEvent(eventType id, std::string_view mode, int level);
    void GA_ProgressionEvent(eventType id, std::string_view mode, int level);
    void ProgressionEventAppMetrica_withMode(eventType id, std::string_view mode, int level);
    void FB_CustomScreenEvent(std::string_view placement);
    void GA_CustomScreenEvent(std::string_view placement);
    void FB_CustomBtnEvent(std::string_view placement);
    void GA_CustomBtnEvent(std::string_view placement);
    void FB_CustomOtherEvent(std::string_view placement);
    void GA_CustomOtherEvent(std::string_view placement);

    /// The app-metrics parameter text of `parameters`: every text but the last opens one nested
    /// object keyed by it, the last is a string. The texts go in unescaped.
    static const std::string& GetJsonFromParams(const std::vector<std::string>& parameters);

    static void registerType();
    /// Forgets the singleton, as the program starts.
    static void resetStatics() { instance = nullptr; }

private:
    static std::string_view prefixOf(eventType id);
    static std::string_view wordOf(eventType id);
    static void sendAppMetricsEvent(AnalyticsType category, const std::vector<std::string>& parameters);
    static void sendEventAnalytics(std::string_view name);
    static void sendDesignEvent(std::string_view name);
    void ProgressionEventAppMetrica(eventType id, int level);
    void ShowLogs(std::string_view) {}
};

} // namespace game
