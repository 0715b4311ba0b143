// The store and the remote-configuration stand-in working between frames, as in a build without
// threads: nothing happens behind the main thread's back, and the frame loop's calls do the work.
#include "engine/BackgroundWork.h"
#include "app/EngineHost.h"
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/LocalServices.h"
#include "engine/services/SecondAdNetwork.h"
#include "engine/services/internal/CallRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

// Longer than the writer thread's coalescing delay and the remote-config worker's polling, so a
// background thread, had one been started, would have acted.
constexpr auto longerThanAnyWorkerWaits = 120ms;

nlohmann::json onDisk(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return nlohmann::json::parse(stream, nullptr, false);
}

class StoreBetweenFramesTest : public testing::Test {
protected:
    testing_support::TempDir dir_;
    const std::filesystem::path file_ = dir_ / "store.json";
};

TEST_F(StoreBetweenFramesTest, AWriteReachesTheDiskAtTheEndOfItsFrameAndNotBefore) {
    KeyValueStore store(file_, BackgroundWork::BetweenFrames);
    app::EngineHost world(store, nullptr);
    world.advanceFrame(1.0f / 60.0f);
    store.write("LevelIndex", 3);
    store.write("LevelIndex", 4);
    std::this_thread::sleep_for(longerThanAnyWorkerWaits);
    EXPECT_FALSE(std::filesystem::exists(file_)) << "no writer may commit behind the frame's back";

    world.advanceFrame(1.0f / 60.0f);
    EXPECT_EQ(onDisk(file_), nlohmann::json({{"LevelIndex", 4}}));

    world.setPaused(true);
    store.write("IsSoundOn", 0);
    world.advanceFrame(1.0f / 60.0f);
    EXPECT_EQ(onDisk(file_)["IsSoundOn"], 0) << "a paused world still ends its frames";
}

// A scene of nothing, for loads that only the store's behaviour matters to.
class EmptyScenes final : public SceneSource {
public:
    bool buildScene(Host&, int) override { return true; }
    SceneObject* instantiate(Host&, const Template&, SceneObject*) override { return nullptr; }
};

// Between frames a waiting flush commits on the calling thread at once, so a scene load that
// waited for the disk would leave the file written when it returns.
TEST_F(StoreBetweenFramesTest, ASceneLoadStartsTheCommitWithoutWaitingWhilePauseWaits) {
    KeyValueStore store(file_, BackgroundWork::BetweenFrames);
    EmptyScenes scenes;
    app::EngineHost world(store, &scenes);
    store.write("LevelIndex", 2);
    ASSERT_TRUE(world.loadSceneNow(1));
    EXPECT_FALSE(std::filesystem::exists(file_)) << "the load went on without waiting for the disk";
    world.advanceFrame(1.0f / 60.0f);
    EXPECT_EQ(onDisk(file_), nlohmann::json({{"LevelIndex", 2}}));

    store.write("LevelIndex", 3);
    world.setPaused(true);
    EXPECT_EQ(onDisk(file_), nlohmann::json({{"LevelIndex", 3}}))
        << "a pause waits until the write is on disk";
}

TEST_F(StoreBetweenFramesTest, FlushAndClosingCommitOnTheCallingThread) {
    {
        KeyValueStore store(file_, BackgroundWork::BetweenFrames);
        store.write("a", 1);
        store.flush();
        EXPECT_EQ(onDisk(file_), nlohmann::json({{"a", 1}}));
        store.write("b", 2);
    }
    EXPECT_EQ(onDisk(file_), nlohmann::json({{"a", 1}, {"b", 2}}));
    EXPECT_EQ(KeyValueStore(file_, BackgroundWork::BetweenFrames).read("b", 0), 2);
}

TEST_F(StoreBetweenFramesTest, AStoreWithItsOwnWriterIgnoresTheFrameCommit) {
    KeyValueStore store(file_, BackgroundWork::OwnThreads);
    store.write("a", 1);
    store.commitBetweenFrames(); // must not race the writer thread for the file
    store.flush();
    EXPECT_EQ(onDisk(file_), nlohmann::json({{"a", 1}}));
}

// Either per-frame call of the loops gives the answers: the window's pump and the headless wait.
struct Pump {
    const char* name;
    void (services::LocalRemoteConfig::*call)();
    friend std::ostream& operator<<(std::ostream& out, const Pump& pump) { return out << pump.name; }
};

class RemoteConfigBetweenFramesTest : public testing::TestWithParam<Pump> {
protected:
    RemoteConfigBetweenFramesTest() {
        behaviour_.latencyMs = {50, 50, 50, 50};
        service_.emplace(
            behaviour_, dir_.path(), [this] { return gameTime_; }, queue_, BackgroundWork::BetweenFrames);
    }

    void pump() { (*service_.*GetParam().call)(); }

    testing_support::TempDir dir_;
    double gameTime_ = 0.0;
    services::MainThreadQueue queue_;
    services::RemoteConfigBehaviour behaviour_;
    std::optional<services::LocalRemoteConfig> service_;
};

TEST_P(RemoteConfigBetweenFramesTest, AnAnswerComesFromThePumpOnceItsLatencyHasPassed) {
    auto check = service_->checkAndFixDependencies();
    gameTime_ = 0.049;
    std::this_thread::sleep_for(longerThanAnyWorkerWaits);
    pump();
    EXPECT_TRUE(check.isPending()) << "not due yet, and no worker may answer";

    gameTime_ = 0.05;
    pump();
    ASSERT_EQ(check.status(), services::TaskStatus::Completed);
    EXPECT_EQ(check.value(), services::DependencyStatus::Available);
    const auto results = service_->recorder().callsNamed("dependencyResult");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]["mainThread"]);
}

TEST_P(RemoteConfigBetweenFramesTest, OnePumpGivesEveryDueAnswerInOrderAndLeavesTheRest) {
    behaviour_.latencyMs.fetch = 10'000;
    service_.emplace(
        behaviour_, dir_.path(), [this] { return gameTime_; }, queue_, BackgroundWork::BetweenFrames);
    auto defaults = service_->setDefaults({{"bullet_count", 5}});
    auto fetch = service_->fetch(0);
    auto activate = service_->activate();
    gameTime_ = 1.0;
    pump();

    EXPECT_EQ(defaults.status(), services::TaskStatus::Completed);
    EXPECT_EQ(activate.status(), services::TaskStatus::Completed);
    EXPECT_TRUE(fetch.isPending());
    EXPECT_EQ(service_->number("bullet_count"), 5.0);
    service_.reset(); // pending answers do not hold up shutdown
    EXPECT_TRUE(fetch.isPending());
}

INSTANTIATE_TEST_SUITE_P(Pumps, RemoteConfigBetweenFramesTest,
                         testing::Values(Pump{"FramePump", &services::LocalRemoteConfig::answerBetweenFrames},
                                         Pump{"HeadlessWait", &services::LocalRemoteConfig::awaitDueAnswers}),
                         [](const testing::TestParamInfo<Pump>& info) {
                             return std::string(info.param.name);
                         });

// The ad stand-ins too: the second network, which otherwise calls back from its own thread, calls
// back from the pump, and the mediation service's answers reach the queue through it.
TEST(AdStandInsBetweenFramesTest, AnswerOnlyFromThePumpOnTheMainThread) {
    testing_support::TempDir dir;
    double gameTime = 0.0;
    services::MainThreadQueue queue;
    services::LocalServices local(
        services::DeploymentSettings{}, dir.path(), [&] { return gameTime; }, queue,
        BackgroundWork::BetweenFrames);
    bool mediationStarted = false;
    std::optional<std::thread::id> networkStartedOn;
    local.adMediation().setInitializedCallback([&] { mediationStarted = true; });
    local.adMediation().initialize();
    local.secondAdNetwork().initialize([&] { networkStartedOn = std::this_thread::get_id(); });
    gameTime = 1.0;
    std::this_thread::sleep_for(longerThanAnyWorkerWaits);
    queue.runPending();
    EXPECT_FALSE(mediationStarted);
    EXPECT_FALSE(networkStartedOn) << "no worker may answer";

    local.answerBetweenFrames();
    EXPECT_EQ(networkStartedOn, std::this_thread::get_id());
    EXPECT_FALSE(mediationStarted) << "mediation answers wait for the queue";
    queue.runPending();
    EXPECT_TRUE(mediationStarted);
}

} // namespace
} // namespace engine
