#include "engine/services/AdBehaviour.h"
#include "engine/services/DeploymentSettings.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::services::AdBehaviour;
using engine::services::DeploymentSettings;
using nlohmann::json;

TEST(AdBehaviourTest, TheShippedSettingsDescribeEveryFormat) {
    std::string error;
    const auto settings = DeploymentSettings::load(DeploymentSettings::shippedFile(), error);
    ASSERT_TRUE(settings) << error;
    const auto behaviour = AdBehaviour::fromJson(settings->ads, error);
    ASSERT_TRUE(behaviour) << error;
    EXPECT_EQ(behaviour->mediation.interstitial.format, "INTER");
    EXPECT_GT(behaviour->mediation.interstitial.revenue, 0.0);
    EXPECT_TRUE(behaviour->secondNetwork.rewardedInterstitial.fill);
}

TEST(AdBehaviourTest, AFileInTheDataDirectoryOverridesPartsOfTheDeployment) {
    testing_support::TempDir data;
    std::ofstream(data / "ads.json")
        << R"({"draw": false, "mediation": {"interstitial": {"fill": false, "load_failures": [2, 3]}}})";
    const json deployment = {{"mediation", {{"interstitial", {{"revenue", 0.5}, {"fill", true}}}}}};
    const AdBehaviour behaviour = AdBehaviour::resolve(deployment, data.path());
    EXPECT_FALSE(behaviour.draw);
    EXPECT_FALSE(behaviour.mediation.interstitial.fill);
    EXPECT_EQ(behaviour.mediation.interstitial.loadFailures, (std::vector<int>{2, 3}));
    EXPECT_EQ(behaviour.mediation.interstitial.revenue, 0.5) << "what the file leaves out stays as deployed";
}

TEST(AdBehaviourTest, AWronglyTypedOverrideIsIgnoredAsAWhole) {
    testing_support::TempDir data;
    std::ofstream(data / "ads.json") << R"({"draw": false, "review": {"latency_ms": "soon"}})";
    const AdBehaviour behaviour = AdBehaviour::resolve(json::object(), data.path());
    EXPECT_TRUE(behaviour.draw);
    std::string error;
    EXPECT_FALSE(AdBehaviour::fromJson({{"review", {{"latency_ms", "soon"}}}}, error));
    EXPECT_EQ(error, "field \"ads.review.latency_ms\" must be a 32-bit integer, found string");
}

} // namespace
