#include "engine/services/LocalServices.h"

#include "engine/services/internal/CallRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace engine::services {
namespace {

using nlohmann::json;

class LocalServicesTest : public testing::Test {
protected:
    LocalServicesTest() {
        // These three values are distinct so that a record can be searched for each one
        // separately.
        settings_.productAnalytics = {"game-key", "secret-key", "1.2.3"};
        // The clock reads the fixture's own member through this, so it may be called only while
        // the fixture lives.
        const ServiceClock clock = [this] { return gameTime_.load(); };
        services_.emplace(settings_, dataDir_, clock, queue_);
    }

    // Declaration order matters from here on: dataDir_ refers into dir_, and services_, declared
    // last, is destroyed first, while the directory, clock value and queue it was given still
    // exist.
    testing_support::TempDir dir_;
    const std::filesystem::path& dataDir_ = dir_.path();
    std::atomic<double> gameTime_ = 3.0;
    MainThreadQueue queue_;
    DeploymentSettings settings_;
    // Optional because the settings get their values in the constructor body, after the members
    // are initialised; emplace then builds the services in place.
    std::optional<LocalServices> services_;
};

TEST_F(LocalServicesTest, EachServiceRecordsItsCallsInItsOwnFile) {
    ServiceDirectory& directory = *services_;
    directory.productAnalytics().initialize();
    directory.eventAnalytics().logEvent("game_start");
    // The raw string includes the quotation marks. Expecting them back below shows that the
    // parameters are kept as text: a parsed value would have lost its quotes.
    directory.appMetrics().reportEvent("GameData", R"("game_start")");
    directory.attribution().trackAdRevenue({});
    directory.remoteConfig().info();
    directory.haptics().pulse(HapticPulse::HeavyImpact);
    directory.vibration().cancel();

    for (const auto* recorder :
         {&services_->productAnalyticsCalls(), &services_->eventAnalyticsCalls(),
          &services_->appMetricsCalls(), &services_->attributionCalls(), &services_->remoteConfigCalls(),
          &services_->hapticsCalls(), &services_->vibrationCalls()})
        EXPECT_EQ(recorder->calls().size(), 1u) << recorder->file();
    for (const char* service : {"product_analytics", "event_analytics", "app_metrics", "attribution",
                                "remote_config", "haptics", "vibration"})
        EXPECT_TRUE(std::filesystem::exists(dataDir_ / "records" / (std::string(service) + ".jsonl")))
            << service;

    const json start = services_->productAnalyticsCalls().calls()[0];
    EXPECT_EQ(start["gameKey"], "game-key");
    EXPECT_EQ(start["build"], "1.2.3");
    // Searching the serialised record finds the secret under whatever key it might appear, which a
    // check of one named field would not.
    EXPECT_EQ(start.dump().find("secret-key"), std::string::npos) << "secrets stay out of the records";
    EXPECT_EQ(services_->appMetricsCalls().calls()[0]["parameters"], R"("game_start")");
}

TEST_F(LocalServicesTest, EventParametersKeepTheirOrderAndNumberKinds) {
    services_->eventAnalytics().logEvent(
        "ad_impression",
        {{"ad_platform", "AppLovin"}, {"value", 0.025}, {"count", std::int64_t{3}}, {"currency", "USD"}});

    const json parameters = services_->eventAnalyticsCalls().calls()[0]["parameters"];
    EXPECT_EQ(parameters, (json::array({{{"name", "ad_platform"}, {"value", "AppLovin"}},
                                        {{"name", "value"}, {"value", 0.025}},
                                        {{"name", "count"}, {"value", 3}},
                                        {{"name", "currency"}, {"value", "USD"}}})));
    // The JSON library compares numbers by value across kinds, so 3 equals 3.0 and the comparison
    // above would pass if a kind had changed. These two checks pin the kinds.
    EXPECT_TRUE(parameters[1]["value"].is_number_float());
    EXPECT_TRUE(parameters[2]["value"].is_number_integer());
}

TEST_F(LocalServicesTest, AdRevenueRecordsCarryEveryFieldGiven) {
    AdRevenue revenue;
    revenue.source = "admob_sdk";
    revenue.amount = 0.025;
    revenue.network = "Admob_Native";
    revenue.adUnit = "unit-7";
    revenue.adType = AdRevenue::AdType::MediumRectangle;
    services_->appMetrics().reportAdRevenue(revenue);
    // Set only after the first report, so one struct covers both the absent and the present
    // placement.
    revenue.placement = "levelcomplete";
    services_->attribution().trackAdRevenue(revenue);

    const json metrics = services_->appMetricsCalls().callsNamed("reportAdRevenue").at(0);
    EXPECT_EQ(metrics["amount"], 0.025);
    // The test never sets a currency, so USD has to come from a default.
    EXPECT_EQ(metrics["currency"], "USD");
    EXPECT_EQ(metrics["adType"], "medium rectangle");
    EXPECT_EQ(metrics["network"], "Admob_Native");
    EXPECT_EQ(metrics["adUnit"], "unit-7");
    EXPECT_FALSE(metrics.contains("placement")) << "no placement unless one is given";
    EXPECT_EQ(services_->attributionCalls().callsNamed("trackAdRevenue").at(0)["placement"], "levelcomplete");
    EXPECT_EQ(metrics["time"], 3.0);
}

TEST_F(LocalServicesTest, VibrationCallsKeepTheirDurationsPatternsAndPresets) {
    Vibration& vibration = services_->vibration();
    const std::int64_t pattern[] = {0, 50, 50, 50};
    const int amplitudes[] = {0, 255, 0, 128};
    vibration.prepare();
    vibration.vibrate();
    vibration.vibrate(std::int64_t{100});
    // Pattern and amplitudes have four entries each, matched by position: 50 at index 1 goes with
    // 255, 50 at index 3 with 128.
    vibration.vibrate(pattern, -1);
    vibration.vibrate(pattern, amplitudes, 2);
    vibration.vibrate(VibrationPreset::DoubleClick);
    EXPECT_TRUE(vibration.hasVibrator());

    const std::vector<json> calls = services_->vibrationCalls().calls();
    // Seven counts the hasVibrator query too: asking is recorded like an action, together with the
    // answer given. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0]["call"], "prepare");
    EXPECT_FALSE(calls[1].contains("milliseconds")) << "the default vibration names no duration";
    EXPECT_EQ(calls[2]["milliseconds"], 100);
    EXPECT_EQ(calls[3]["pattern"], json::array({0, 50, 50, 50}));
    EXPECT_EQ(calls[3]["repeat"], -1);
    EXPECT_FALSE(calls[3].contains("amplitudes"));
    EXPECT_EQ(calls[4]["amplitudes"], json::array({0, 255, 0, 128}));
    EXPECT_EQ(calls[4]["repeat"], 2);
    EXPECT_EQ(calls[5]["preset"], "DoubleClick");
    EXPECT_EQ(calls[6]["answer"], true);
    EXPECT_EQ(services_->hapticsCalls().calls().size(), 0u);
}

TEST_F(LocalServicesTest, ADeviceWithoutVibratorSaysSo) {
    // Built directly to pass false as the last argument, with its own subdirectory so that its
    // records stay apart from those of the fixture's vibration service.
    LocalVibration vibration(
        dataDir_ / "bare", [] { return 0.0; }, queue_, false);
    EXPECT_FALSE(vibration.hasVibrator());
    EXPECT_EQ(vibration.recorder().calls().at(0)["answer"], false);
}

} // namespace
} // namespace engine::services
