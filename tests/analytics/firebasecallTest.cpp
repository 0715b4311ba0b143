#include "analytics/firebasecall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "support/GameWorld.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using engine::services::DependencyStatus;
using engine::services::DeploymentSettings;
using Outcome = engine::services::RemoteConfigBehaviour::FetchOutcome;
using game::firebasecall;

// Settings for one scenario on top of the quick defaults. Unless a test asks otherwise,
// dependencies are available and the fetch answers after one millisecond.
DeploymentSettings behaving(Outcome outcome, DependencyStatus dependencies = DependencyStatus::Available,
                            int fetchLatencyMs = 1) {
    DeploymentSettings settings = testing_support::GameWorld::quickServices();
    settings.remoteConfig.fetchOutcome = outcome;
    settings.remoteConfig.dependencyStatus = dependencies;
    settings.remoteConfig.latencyMs.fetch = fetchLatencyMs;
    return settings;
}

// A start-up chain run by a component built in code, against the remote-configuration stand-in.
class FetchChain {
public:
    explicit FetchChain(DeploymentSettings settings, const std::string& remoteFile = "")
        : game(std::move(settings)) {
        // The file must be complete before the component starts the chain. The temporary stream
        // closes at the end of the statement, which writes its text out.
        if (!remoteFile.empty())
            std::ofstream(game.test().dir() / "remote_config.json") << remoteFile;
        component = game.world().createObject("Remote Config").addComponent<firebasecall>();
    }

    // Runs frames, letting the stand-in's worker answer in real time, until the log shows `line`.
    bool runUntilLogged(const std::string& line, int timeoutMs = 3000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!log.contains(line) && std::chrono::steady_clock::now() < deadline) {
            game.test().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return log.contains(line);
    }
    // Runs frames for `ms` of real time.
    void runFor(int ms) { runUntilLogged("\x01never logged", ms); }

    // Declared before the game so that it already captures while the world is being built and
    // still exists while the world is torn down.
    engine::LogCapture log;
    testing_support::GameWorld game;
    firebasecall* component = nullptr;
};

TEST(firebasecallTest, ASuccessfulFetchCopiesRemoteValuesOverTheDefaults) {
    // The file defines three keys. The others, such as bullet_count, must come out as their in-app
    // defaults.
    FetchChain chain(behaving(Outcome::Success),
                     R"({"int_first_ad": 7, "new_character": false, "mode_test": true})");
    ASSERT_TRUE(chain.runUntilLogged("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(firebasecall::int_first_ad, 7.0);
    EXPECT_FALSE(firebasecall::new_character);
    EXPECT_TRUE(firebasecall::mode_test);
    EXPECT_EQ(firebasecall::bullet_count, 6.0)
        << "keys the remote side does not define take the in-app default";
    EXPECT_TRUE(firebasecall::background_status);
    EXPECT_TRUE(firebasecall::firebaseInitialized);
    EXPECT_EQ(chain.component->dependencyStatus, 0);
    EXPECT_TRUE(chain.log.contains("FireBase Initialized"));
    EXPECT_TRUE(chain.log.contains("Fetch completed successfully!"));
}

TEST(firebasecallTest, WithoutRemoteKeysTheRecordReceivesExactlyTheInAppDefaults) {
    FetchChain chain(behaving(Outcome::Success));
    ASSERT_TRUE(chain.runUntilLogged("Remote data loaded and ready"));
    EXPECT_EQ(firebasecall::int_first_ad, 5.0);
    EXPECT_EQ(firebasecall::bullet_count, 6.0);
    EXPECT_EQ(firebasecall::rateus_show, 3.0);
    EXPECT_EQ(firebasecall::inter_frequencyvalue_after100, 10.0);
    EXPECT_EQ(firebasecall::int_frequencyvalue_before20, 0.0);
    EXPECT_TRUE(firebasecall::new_character);
    EXPECT_TRUE(firebasecall::background_status);
    EXPECT_FALSE(firebasecall::complete_panel);
    EXPECT_FALSE(firebasecall::show_modeunlockpanel);
}

TEST(firebasecallTest, AFailedDependencyCheckStopsTheChainAndKeepsAnalyticsOff) {
    FetchChain chain(behaving(Outcome::Success, DependencyStatus::UnavailableMissing));
    ASSERT_TRUE(chain.runUntilLogged("Could not resolve all Firebase dependencies: UnavailableMissing"));
    // The chain gets another 50 ms in which a wrong next step, such as setting defaults or
    // fetching, would show up in the recorded calls.
    chain.runFor(50);
    EXPECT_FALSE(firebasecall::firebaseInitialized);
    EXPECT_EQ(chain.component->dependencyStatus, 3);
    EXPECT_TRUE(chain.game.services().remoteConfigCalls().callsNamed("setDefaults").empty());
    EXPECT_TRUE(chain.game.services().remoteConfigCalls().callsNamed("fetch").empty());
    EXPECT_TRUE(chain.game.services().eventAnalyticsCalls().calls().empty());
    // 0 is the value before fetch. A 5 here would mean that the in-app defaults had been copied
    // although the chain stopped.
    EXPECT_EQ(firebasecall::int_first_ad, 0.0);
}

// One fetch outcome with the two log lines it leads to, one for the finished task and one for the
// fetch status. A null pointer means that no line is checked for that part.
struct FailedFetchCase {
    Outcome outcome;
    const char* taskLine; // nullptr: no line expected for the task's outcome
    const char* statusLine;
};

class FailedFetchTest : public ::testing::TestWithParam<FailedFetchCase> {};

TEST_P(FailedFetchTest, KeepsTheValuesBeforeFetchAndSaysWhy) {
    FetchChain chain(behaving(GetParam().outcome), R"({"int_first_ad": 7})");
    // With no status line to wait for, a fixed 100 ms has to be enough for the fetch to end.
    if (GetParam().statusLine) {
        ASSERT_TRUE(chain.runUntilLogged(GetParam().statusLine));
    } else {
        chain.runFor(100);
    }
    if (GetParam().taskLine) {
        EXPECT_TRUE(chain.log.contains(GetParam().taskLine));
    }
    // A little more time, so that a late copy of remote values would be caught by the checks
    // below.
    chain.runFor(20);
    EXPECT_FALSE(chain.log.contains("Remote data loaded"));
    EXPECT_TRUE(firebasecall::firebaseInitialized) << "the service is ready although the fetch failed";
    EXPECT_EQ(firebasecall::int_first_ad, 0.0);
    // Not every value before fetch is zero: this one starts at 10, so it shows that the record was
    // left alone, not cleared.
    EXPECT_EQ(firebasecall::inter_frequencyvalue_after20, 10.0);
    EXPECT_FALSE(firebasecall::new_character);
}

// The texts are matched as parts of the log, so "Fetch throttled until 20" leaves the rest of that
// line open. Pending is the odd case: its task counts as completed, yet the status says that no
// values are ready, so nothing may be copied.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FailedFetchTest,
    ::testing::Values(
        FailedFetchCase{Outcome::Fail, "Fetch encountered an error.", "Fetch failed for unknown reason"},
        FailedFetchCase{Outcome::Throttle, "Fetch encountered an error.", "Fetch throttled until 20"},
        FailedFetchCase{Outcome::Pending, "Fetch completed successfully!",
                        "Latest Fetch call still pending."},
        FailedFetchCase{Outcome::Cancelled, nullptr, "Fetch canceled."},
        FailedFetchCase{Outcome::Invalid, "Fetch encountered an error.", nullptr}),
    [](const ::testing::TestParamInfo<FailedFetchCase>& info) {
        return std::string(engine::services::RemoteConfigBehaviour::outcomeName(info.param.outcome));
    });

TEST(firebasecallTest, AMalformedRemoteFileIsAFailedFetch) {
    // The text is valid JSON, but the value is a string where a number belongs. That fails the
    // fetch as a whole and int_first_ad stays at 0.
    FetchChain chain(behaving(Outcome::Success), R"({"int_first_ad": "seven"})");
    ASSERT_TRUE(chain.runUntilLogged("Fetch failed for unknown reason"));
    EXPECT_EQ(firebasecall::int_first_ad, 0.0);
}

TEST(firebasecallTest, ALateAnswerReachesLaterReadersOnly) {
    // The 400 ms delay leaves time to start the level before the answer comes, so the same setting
    // can be read before and after it.
    FetchChain chain(behaving(Outcome::Success, DependencyStatus::Available, 400),
                     R"({"complete_panel": true})");
    chain.game.startGameScene();
    EXPECT_FALSE(firebasecall::complete_panel) << "the level starts with the values before fetch";
    ASSERT_TRUE(chain.runUntilLogged("Remote data loaded and ready"));
    EXPECT_TRUE(firebasecall::complete_panel);
}

TEST(firebasecallTest, TheRecordIsReadAndWrittenOnTheMainThreadOnly) {
    FetchChain chain(behaving(Outcome::Success), R"({"int_first_ad": 7})");
    ASSERT_TRUE(chain.runUntilLogged("Remote data loaded and ready"));
    auto reads = chain.game.services().remoteConfigCalls().callsNamed("getValue");
    // The count is exact, so a setting added to or removed from the record needs a new number
    // here, and a new first or last key changes the two checks at the end.
    ASSERT_EQ(reads.size(), 18u);
    // A recorded read without a mainThread entry counts as false and fails too.
    for (const auto& read : reads)
        EXPECT_TRUE(read.value("mainThread", false)) << read.dump();
    EXPECT_EQ(reads.front().value("key", ""), "int_first_ad");
    EXPECT_EQ(reads.back().value("key", ""), "show_modeunlockpanel");
}

TEST(firebasecallTest, OnlyTheFirstComponentBecomesTheInstance) {
    FetchChain chain(behaving(Outcome::Success));
    firebasecall* second = chain.game.world().createObject("Second").addComponent<firebasecall>();
    EXPECT_EQ(firebasecall::Instance.get(), chain.component);
    EXPECT_NE(second, chain.component);
}

TEST(firebasecallTest, EventsWaitForTheReadyFlag) {
    // Failed dependencies keep the chain from setting the flag itself, so the test alone decides
    // when it changes.
    FetchChain chain(behaving(Outcome::Success, DependencyStatus::UnavailableOther));
    firebasecall::Event("before_ready");
    firebasecall::firebaseInitialized = true;
    firebasecall::Event("after_ready");
    auto logged = chain.game.services().eventAnalyticsCalls().callsNamed("logEvent");
    // One entry means that the early event was dropped, not kept and sent together with the later
    // one.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().value("name", ""), "after_ready");
}

} // namespace
