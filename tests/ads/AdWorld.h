#pragma once

#include "ads/AdsManager_Max.h"
#include "ads/GoogleAdMobController.h"
#include "engine/Host.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// The real game with its ad managers started from the loading scene, the ad stand-ins behaving as
// the test says: each format answers in 50 ms, is shown for `display_seconds` and pays `revenue`.
class AdWorld {
public:
    static nlohmann::json format(bool fills, double displaySeconds = 1.0) {
        return {{"fill", fills},
                {"load_latency_ms", 50},
                {"display_seconds", displaySeconds},
                {"revenue", 0.02},
                {"network", "Local Exchange"}};
    }
    static nlohmann::json everyFormat(bool fills) {
        return {{"mediation",
                 {{"init_latency_ms", 10},
                  {"interstitial", format(fills)},
                  {"rewarded", format(fills)},
                  {"banner", format(fills)},
                  {"app_open", format(fills)}}},
                {"second_network",
                 {{"init_latency_ms", 10},
                  {"rewarded_interstitial", format(fills)},
                  {"app_open", format(fills)},
                  {"medium_rectangle", format(fills)}}}};
    }

    explicit AdWorld(nlohmann::json ads = everyFormat(true)) : game(GameWorld::withAds(std::move(ads))) {
        game.startLoadingScene();
        game.test().stepSeconds(0.3f);
    }

    game::AdsManager_Max& ads() { return *game::AdsManager_Max::Instance; }
    game::GoogleAdMobController& second() { return *game::GoogleAdMobController::Instance; }
    const engine::services::internal::CallRecorder& mediation() { return game.services().mediationCalls(); }
    const engine::services::internal::CallRecorder& network() { return game.services().secondNetworkCalls(); }

    /// The mediation records named `call` for `format`.
    size_t mediationCount(const std::string& call, const std::string& format) {
        size_t count = 0;
        for (const auto& record : mediation().callsNamed(call))
            count += record.value("format", "") == format;
        return count;
    }
    /// The design events the product-analytics service got, in order.
    std::vector<std::string> designEvents() {
        std::vector<std::string> names;
        for (const auto& record : game.services().productAnalyticsCalls().callsNamed("designEvent"))
            names.push_back(record["name"]);
        return names;
    }
    size_t designCount(const std::string& name) {
        const auto names = designEvents();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    /// The event-analytics event names, in order.
    std::vector<std::string> loggedEvents() {
        std::vector<std::string> names;
        for (const auto& record : game.services().eventAnalyticsCalls().callsNamed("logEvent"))
            names.push_back(record["name"]);
        return names;
    }

    GameWorld game;
};

} // namespace testing_support
