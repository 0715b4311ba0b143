/*
 * Turns game happenings into event names, nested parameter texts and revenue records, and hands
 * them to four services looked up through the current world. The reporting methods build a name
 * from a fixed prefix plus a placement or level and pass it to the private senders at the end. The
 * event-analytics sender drops reports until firebasecall raises its ready flag; the other two
 * senders do not wait for it. Ad revenue skips those senders and goes straight to attribution and
 * app metrics, with extra event-analytics events for some mediation impressions. Product analytics
 * is initialised in onCreated, which has to come before the first design event.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/firebasecall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/AppMetrics.h"
#include "engine/services/Attribution.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/ProductAnalytics.h"
#include "engine/services/ServiceDirectory.h"
#include "game_core/GlobalConstant.h"

#include <thread>

namespace game {
namespace {

// Looked up afresh at each call, so the static reports work without a manager instance, but they
// do need a current world.
engine::services::ServiceDirectory& services() {
    return engine::World::current().services();
}

std::string_view categoryName(AnalyticsManager::AnalyticsType category) {
    switch (category) {
    case AnalyticsManager::AnalyticsType::Extras:
        return "Extras";
    case AnalyticsManager::AnalyticsType::GameData:
        return "GameData";
    case AnalyticsManager::AnalyticsType::AdsData:
        return "AdsData";
    }
    // Reached only by a value cast from outside the enumeration, which is then filed under Extras.
    return "Extras";
}

// Two string views cannot be added directly, so both are copied; no separator goes between them.
std::string joined(std::string_view first, std::string_view second) {
    return std::string(first) + std::string(second);
}

using engine::services::AdRevenue;

// The app-metrics service has its own app-open type, but app-open revenue goes in as other.
AdRevenue::AdType appMetricsTypeOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return AdRevenue::AdType::Banner;
    case AdFormat::MREC:
        return AdRevenue::AdType::MediumRectangle;
    case AdFormat::Interstitial:
        return AdRevenue::AdType::Interstitial;
    case AdFormat::Rewarded:
        return AdRevenue::AdType::Rewarded;
    case AdFormat::NativeAd:
        return AdRevenue::AdType::Native;
    // Also takes AdFormat::None, which is what formatOf returns for a text it does not know.
    default:
        return AdRevenue::AdType::Other;
    }
}

// Impressions of these networks are the second network's own; its paid events report them.
bool servedBySecondNetwork(std::string_view network) {
    // The comparison is exact, including case and spaces, so a network reported under a new
    // spelling would count as a mediation network and get its events logged.
    return network == "AdMob" || network == "Google Ad Manager Native" || network == "Google AdMob";
}

constexpr std::string_view secondNetworkName = "Admob_Native";

// An attribution record (with its source label) or, without one, an app-metrics record; in USD.
AdRevenue revenueRecord(std::string source, double amount, std::string network, std::string adUnit,
                        AdRevenue::AdType type = AdRevenue::AdType::Other) {
    // The texts arrive by value and are moved in. Callers that leave the type out, as the
    // attribution records do, get Other.
    AdRevenue revenue;
    revenue.source = std::move(source);
    revenue.amount = amount;
    revenue.network = std::move(network);
    revenue.adUnit = std::move(adUnit);
    revenue.adType = type;
    return revenue;
}

} // namespace

void AnalyticsManager::onCreated() {
    // Assigned without a check, so a newer manager takes over the reference while the older
    // object, also kept across scene loads, lives on.
    instance = this;
    services().productAnalytics().initialize();
    world().keepAcrossSceneLoads(object());
    world().setScreenNeverSleeps(true);
    // The game's log switch takes effect here; log lines written earlier follow whatever setting
    // the log had before.
    engine::Log::setEnabled(GlobalConstant::UseLogs);
}

void AnalyticsManager::onFirstFrame() {
    // Product analytics and app metrics get this event; event analytics gets it only if the ready
    // flag is already up by this frame.
    SentNewDesignEvent("game_start");
}

// ---- the three report kinds ---------------------------------------------------------------

void AnalyticsManager::SentNewDesignEvent(std::string_view name) {
    sendDesignEvent(name);
    sendEventAnalytics(name);
    // A single text makes no object: "game_start" arrives as just the quoted string, without
    // braces.
    sendAppMetricsEvent(AnalyticsType::GameData, {std::string(name)});
}

// Level 3 started in mode "Easy" sends GD_LVL_Start_3 to event analytics and as a design event, a
// progression event with id 1 and the same name, and {"Easy":{"Level_3":"Start"}} to app metrics.
// _eventType holds the prefix at first and ends up holding the word, because the last call
// overwrites it.
void AnalyticsManager::ProgressionEvent(eventType id, std::string_view mode, int level) {
    _eventType = prefixOf(id);
    FB_ProgressionEvent(id, mode, level);
    GA_ProgressionEvent(id, mode, level);
    ProgressionEventAppMetrica_withMode(id, mode, level);
}

// The mode is ignored, so the same level played in two modes reports under one name; only the
// app-metrics report tells them apart.
void AnalyticsManager::FB_ProgressionEvent(eventType id, std::string_view, int level) {
    sendEventAnalytics(joined(prefixOf(id), std::to_string(level)));
}

void AnalyticsManager::GA_ProgressionEvent(eventType id, std::string_view, int level) {
    std::string name = joined(prefixOf(id), std::to_string(level));
    sendDesignEvent(name);
    // The enumerator's number itself is sent, LevelStart as 1 and FinishLine as 7, so reordering
    // eventType would change the meaning of the reports.
    services().productAnalytics().progressionEvent(static_cast<int>(id), name);
}

void AnalyticsManager::ProgressionEventAppMetrica_withMode(eventType id, std::string_view mode, int level) {
    _eventType = wordOf(id);
    sendAppMetricsEvent(AnalyticsType::GameData,
                        {std::string(mode), "Level_" + std::to_string(level), _eventType});
}

// The form without a mode has one nesting level less: completing level 3 gives
// {"Level_3":"Complete"}.
void AnalyticsManager::ProgressionEventAppMetrica(eventType id, int level) {
    _eventType = wordOf(id);
    sendAppMetricsEvent(AnalyticsType::GameData, {"Level_" + std::to_string(level), _eventType});
}

void AnalyticsManager::SendAdEvent(std::string_view network, std::string_view adType, std::string_view action,
                                   std::string_view placement) {
    // Placement comes before action here, but after it in the flat name below. Network "N", type
    // "Inter", action "Show" and placement "Menu" give {"N":{"Inter":{"Menu":"Show"}}} and
    // N_Inter_Show_Menu.
    sendAppMetricsEvent(AnalyticsType::AdsData, {std::string(network), std::string(adType),
                                                 std::string(placement), std::string(action)});
    std::string name = std::string(network) + "_" + std::string(adType) + "_" + std::string(action) + "_" +
                       std::string(placement);
    sendEventAnalytics(name);
    sendDesignEvent(name);
}

// ---- single-name events -------------------------------------------------------------------

void AnalyticsManager::CustomScreenEvent(std::string_view placement) {
    FB_CustomScreenEvent(placement);
    GA_CustomScreenEvent(placement);
}
void AnalyticsManager::CustomBtnEvent(std::string_view placement) {
    FB_CustomBtnEvent(placement);
    GA_CustomBtnEvent(placement);
}
void AnalyticsManager::CustomOtherEvent(std::string_view placement) {
    FB_CustomOtherEvent(placement);
    GA_CustomOtherEvent(placement);
}
void AnalyticsManager::FB_CustomScreenEvent(std::string_view placement) {
    sendEventAnalytics(joined("GD_SCREEN_", placement));
}
void AnalyticsManager::GA_CustomScreenEvent(std::string_view placement) {
    sendDesignEvent(joined("GD_SCREEN_", placement));
}
void AnalyticsManager::FB_CustomBtnEvent(std::string_view placement) {
    sendEventAnalytics(joined("GD_BTN_", placement));
}
void AnalyticsManager::GA_CustomBtnEvent(std::string_view placement) {
    sendDesignEvent(joined("GD_BTN_", placement));
}
// The mixed case of GD_Other_ is part of the reported name, unlike the capitals of the screen and
// button prefixes, and must match in both methods.
void AnalyticsManager::FB_CustomOtherEvent(std::string_view placement) {
    sendEventAnalytics(joined("GD_Other_", placement));
}
void AnalyticsManager::GA_CustomOtherEvent(std::string_view placement) {
    sendDesignEvent(joined("GD_Other_", placement));
}
void AnalyticsManager::FB_InterstitialEvent(std::string_view placement) {
    sendEventAnalytics(joined("ADS_INTER_", placement));
}
void AnalyticsManager::GA_InterstitialEvent(std::string_view placement) {
    sendDesignEvent(joined("ADS_INTER_", placement));
}

// The two parts are joined as they are, so the caller supplies any separator: "Wave" with 3 gives
// Wave3, "Wave_" with 3 gives Wave_3. Unlike SentNewDesignEvent, this leaves app metrics out.
void AnalyticsManager::SentDesignEvent(std::string_view name, std::string_view placement) {
    std::string full = joined(name, placement);
    sendDesignEvent(full);
    sendEventAnalytics(full);
}

void AnalyticsManager::SentDesignEvent(std::string_view name, int level) {
    // The temporary string lives until the call returns, so the view passed on stays valid
    // throughout.
    SentDesignEvent(name, std::to_string(level));
}

void AnalyticsManager::ExtraEvent() {
    // The standard library returns 0 when the count cannot be determined, and that 0 is reported
    // like any other count. Eight processors give {"DeviceInfo":{"ProcessorCount":"8"}}, with the
    // number as a string.
    unsigned processors = std::thread::hardware_concurrency();
    sendAppMetricsEvent(AnalyticsType::Extras, {"DeviceInfo", "ProcessorCount", std::to_string(processors)});
}

// ---- ad revenue ---------------------------------------------------------------------------

AdFormat AnalyticsManager::formatOf(std::string_view formatText) {
    if (formatText == "BANNER")
        return AdFormat::Banner;
    if (formatText == "INTER")
        return AdFormat::Interstitial;
    if (formatText == "REWARDED")
        return AdFormat::Rewarded;
    if (formatText == "APPOPEN")
        return AdFormat::AppOpen;
    // Matching is case-sensitive, and the medium-rectangle and native formats have no text here.
    // Their impressions therefore reach app metrics as type Other.
    return AdFormat::None;
}

void AnalyticsManager::AdjustRevReport_Max(std::string_view,
                                           const engine::services::AdMediation::AdInfo& info) {
    // The attribution record is given no ad type, so the format travels in the ad unit instead:
    // format "INTER" and unit "abc" become INTER_abc.
    services().attribution().trackAdRevenue(
        revenueRecord("applovin_max_sdk", info.revenue, info.network, info.format + "_" + info.adUnit));
    // App metrics gets the bare ad unit, since the format goes into the record's own type field.
    services().appMetrics().reportAdRevenue(
        revenueRecord("", info.revenue, info.network, info.adUnit, appMetricsTypeOf(formatOf(info.format))));
    // The ready flag holds back only the events below; both revenue records have already been
    // sent.
    if (!firebasecall::firebaseInitialized)
        return;
    const engine::services::EventParameters parameters{{"ad_platform", std::string("AppLovin")},
                                                       {"ad_source", info.network},
                                                       {"ad_unit_name", info.adUnit},
                                                       {"ad_format", info.format},
                                                       {"value", info.revenue},
                                                       {"currency", std::string("USD")}};
    // Leaving here skips the general event and the paid events alike, while the revenue records
    // above stay counted.
    if (servedBySecondNetwork(info.network))
        return;
    engine::services::EventAnalytics& events = services().eventAnalytics();
    events.logEvent("ad_impression", parameters);
    // An interstitial impression logs two events with the same parameters, ad_impression and this
    // one. The placement name is read now, so it is whichever was set last before the impression
    // was reported.
    if (info.format == "INTER")
        events.logEvent("paid_int_" + GlobalConstant::ad_placement_name_inter, parameters);
    if (info.format == "REWARDED")
        events.logEvent("paid_Rwd_" + GlobalConstant::ad_placement_name_rwd, parameters);
}

void AnalyticsManager::AdjustRevReport_Admob(double amountMicros, AdFormat format, std::string_view adUnit) {
    // Converts millionths to whole dollars before either record is made: 2500 becomes 0.0025.
    const double amount = amountMicros / 1'000'000.0;
    services().attribution().trackAdRevenue(
        revenueRecord("admob_sdk", amount, std::string(secondNetworkName), std::string(adUnit)));
    // Here the caller supplies the format as an enumerator, so medium-rectangle and native ads
    // keep their own types, which the mediation route cannot give them.
    services().appMetrics().reportAdRevenue(revenueRecord("", amount, std::string(secondNetworkName),
                                                          std::string(adUnit), appMetricsTypeOf(format)));
}

// ---- the services -------------------------------------------------------------------------

const std::string& AnalyticsManager::GetJsonFromParams(const std::vector<std::string>& parameters) {
    // The returned reference points at this shared string, so the next call overwrites the text;
    // use or copy it first, and do not call this from two threads at once.
    static std::string builder; // one builder for every report, cleared at each use
    builder.clear();
    // Writing i + 1 < size() rather than i < size() - 1 matters for an empty list, where the
    // unsigned subtraction would wrap round. For A, B, C this loop writes {"A":{"B": and the steps
    // below add "C" and }}, giving {"A":{"B":"C"}}.
    for (size_t i = 0; i + 1 < parameters.size(); ++i)
        builder.append("{\"").append(parameters[i]).append("\":");
    if (!parameters.empty())
        builder.append("\"").append(parameters.back()).append("\"");
    // Closes exactly as many objects as the first loop opened, which is none for a single text.
    for (size_t i = 0; i + 1 < parameters.size(); ++i)
        builder.push_back('}');
    return builder;
}

void AnalyticsManager::sendAppMetricsEvent(AnalyticsType category,
                                           const std::vector<std::string>& parameters) {
    // An empty list would produce an empty parameter text, so nothing is reported.
    if (parameters.empty())
        return;
    services().appMetrics().reportEvent(categoryName(category), GetJsonFromParams(parameters));
}

void AnalyticsManager::sendEventAnalytics(std::string_view name) {
    // Events that come before the service is ready are dropped, not queued for later.
    if (firebasecall::firebaseInitialized)
        services().eventAnalytics().logEvent(name);
}

// There is no ready check here, so this relies on onCreated having initialised the service.
void AnalyticsManager::sendDesignEvent(std::string_view name) {
    services().productAnalytics().designEvent(name);
}

std::string_view AnalyticsManager::prefixOf(eventType id) {
    switch (id) {
    case eventType::LevelStart:
        return "GD_LVL_Start_";
    case eventType::LevelComplete:
        return "GD_LVL_Complete_";
    case eventType::LevelFail:
        return "GD_LVL_Fail_";
    case eventType::LevelRestart:
        return "GD_LVL_Restart_";
    case eventType::LevelTie:
        return "GD_LVL_Tie_";
    case eventType::LevelCenter:
        return "GD_LVL_Center_";
    case eventType::FinishLine:
        return "GD_LVL_FinishLine_";
    }
    // Only a value outside the enumeration gets here; its event name would then be the level
    // number alone.
    return "";
}

// Gives the short word for the app-metrics texts, where prefixOf gives the prefix for the flat
// names. A new eventType needs a case in both, or one of the reports goes out with an empty part.
std::string_view AnalyticsManager::wordOf(eventType id) {
    switch (id) {
    case eventType::LevelStart:
        return "Start";
    case eventType::LevelComplete:
        return "Complete";
    case eventType::LevelFail:
        return "Fail";
    case eventType::LevelRestart:
        return "Restart";
    case eventType::LevelTie:
        return "Tie";
    case eventType::LevelCenter:
        return "Center";
    case eventType::FinishLine:
        return "FinishLine";
    }
    return "";
}

void AnalyticsManager::registerType() {
    engine::TypeRegistry::instance()
        .add<AnalyticsManager>("AnalyticsManager")
        .method("ExtraEvent", &AnalyticsManager::ExtraEvent)
        .processReset(&AnalyticsManager::resetStatics);
}

} // namespace game
