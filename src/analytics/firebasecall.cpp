/*
 * Runs a start-up chain of asynchronous service calls that ends by copying remote values into
 * static fields the game can read directly. The first frame starts the dependency check; success
 * raises the ready flag for event analytics, registers defaults and starts a fetch, and a
 * successful fetch is activated and copied. The continuations hold a reference to the component
 * and do nothing once it is gone. A failed check or fetch ends the chain early and leaves the
 * static fields as they were. A snapshot taken at program start lets resetStatics restore those
 * fields.
 */
#include "analytics/firebasecall.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceDirectory.h"

#include <ctime>
#include <string>
#include <tuple>

namespace game {
namespace {

using engine::services::RemoteConfig;
using engine::services::Task;

RemoteConfig& remoteConfig() {
    return engine::World::current().services().remoteConfig();
}

// Every remote-tunable value, in declaration order.
auto remoteValues() {
    using self = firebasecall;
    // The tuple holds references, so it serves both to read the fields for the snapshot and to
    // write them back in resetStatics. A new field has to be listed here, or a reset will leave
    // its fetched value in place.
    return std::tie(self::int_first_ad, self::int_frequencyvalue_before20, self::inter_frequencyvalue_after20,
                    self::inter_frequencyvalue_after40, self::inter_frequencyvalue_after60,
                    self::inter_frequencyvalue_after80, self::inter_frequencyvalue_after100, self::mode_swap,
                    self::bullet_count, self::rateus_show, self::mesh_Deform, self::complete_panel,
                    self::new_character, self::background_status, self::mode_test, self::pistol_color_test,
                    self::shotgun_color_test, self::show_modeunlockpanel);
}

// The values the declarations start with, taken as the program starts, before anything fetches.
const auto valuesBeforeFetch =
    std::apply([](const auto&... value) { return std::tuple(value...); }, remoteValues());

// Formats in UTC, not local time: the epoch gives 1970-01-01 00:00:00. A four-digit year makes 19
// characters, which fits the buffer with its terminator.
std::string dateTimeText(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// The registered defaults, in registration order; numbers are registered as whole numbers.
engine::services::RemoteDefaults inAppDefaults() {
    // Several of these differ from the static fields' starting values: int_first_ad is 5 here but
    // 0 in the field, bullet_count 6 against 0, and new_character true against false. The fields
    // take on such defaults only when Config_value runs and the service has no remote value for
    // the key. The keys must match those Config_value reads.
    return {{"int_first_ad", 5},
            {"bullet_count", 6},
            {"mesh_Deform", false},
            {"new_character", true},
            {"complete_panel", false},
            {"background_status", true},
            {"int_frequencyvalue_before20", 0},
            {"mode_swap", 0},
            {"inter_frequencyvalue_after20", 10},
            {"inter_frequencyvalue_after40", 10},
            {"inter_frequencyvalue_after60", 10},
            {"inter_frequencyvalue_after80", 10},
            {"inter_frequencyvalue_after100", 10},
            {"rateus_show", 3},
            {"mode_test", false},
            {"pistol_color_test", false},
            {"shotgun_color_test", false},
            {"show_modeunlockpanel", false}};
}

} // namespace

void firebasecall::onCreated() {
    world().keepAcrossSceneLoads(object());
    // A later component does not replace the first one, though its object is kept across scene
    // loads as well.
    if (!Instance)
        Instance = this;
}

void firebasecall::onFirstFrame() {
    OnFireBase();
}

void firebasecall::OnFireBase() {
    // The continuation may run after the component has been destroyed, so it captures this
    // reference instead of a bare pointer and checks it before use.
    engine::Ref<firebasecall> self(this);
    remoteConfig().checkAndFixDependencies().continueOnMainThread(
        world().mainThread(), [self](const Task<engine::services::DependencyStatus>& check) {
            firebasecall* component = self.get();
            if (!component)
                return;
            // The result is read only from a completed check; a cancelled or faulted one is
            // treated as UnavailableOther, so it takes the error branch below.
            auto status = check.status() == engine::services::TaskStatus::Completed
                              ? check.value()
                              : engine::services::DependencyStatus::UnavailableOther;
            component->dependencyStatus = static_cast<int>(status);
            // Any other status stops the chain here: the ready flag is not raised, events stay
            // dropped and no fetch starts. Calling OnFireBase again repeats the check.
            if (status == engine::services::DependencyStatus::Available)
                component->InitializeFirebase();
            else
                engine::Log::error("Could not resolve all Firebase dependencies: " +
                                   std::string(engine::services::dependencyStatusName(status)));
        });
}

void firebasecall::InitializeFirebase() {
    engine::Log::info("FireBase Initialized");
    auto& events = world().services().eventAnalytics();
    events.setCollectionEnabled(true);
    events.setUserProperty("sign_up_method", "Google");
    // Raised before the defaults and the fetch are done, so events can flow without waiting for
    // the remote values. AnalyticsManager's event-analytics reports and Event below both test this
    // flag.
    firebaseInitialized = true;
    engine::Ref<firebasecall> self(this);
    // The fetch starts only after this task has ended, so the defaults have been handed over by
    // then. Its outcome is not examined, and a failure here still leads to a fetch.
    remoteConfig()
        .setDefaults(inAppDefaults())
        .continueOnMainThread(world().mainThread(), [self](const Task<void>&) {
            if (firebasecall* component = self.get())
                component->FetchDataAsync();
        });
}

Task<void> firebasecall::FetchDataAsync() {
    engine::Ref<firebasecall> self(this);
    // The returned task stands for the continuation, so it ends after FetchComplete has run, not
    // when the download alone is done.
    return remoteConfig().fetch(0).continueOnMainThread(world().mainThread(),
                                                        [self](const Task<void>& fetch) {
                                                            if (firebasecall* component = self.get())
                                                                component->FetchComplete(fetch);
                                                        });
}

void firebasecall::FetchFireBase() {
    // The returned task is dropped; the result still arrives through FetchComplete.
    FetchDataAsync();
}

void firebasecall::FetchComplete(const Task<void>& fetch) {
    using engine::services::FetchFailureReason;
    using engine::services::FetchStatus;
    using engine::services::TaskStatus;
    // This switch only logs how the task ended. Whether the values are activated is decided below,
    // from the fetch status the service itself records.
    switch (fetch.status()) {
    case TaskStatus::Cancelled:
        engine::Log::info("Fetch canceled.");
        break;
    case TaskStatus::Faulted:
        engine::Log::info("Fetch encountered an error.");
        break;
    case TaskStatus::Completed:
        engine::Log::info("Fetch completed successfully!");
        break;
    case TaskStatus::Pending:
        break;
    }
    engine::services::FetchInfo info = remoteConfig().info();
    switch (info.lastFetchStatus) {
    case FetchStatus::Success:
        // Fetched values have to be activated before reads return them, so the copy into the
        // static fields waits for that step.
        activateFetched(info.lastFetchTime);
        break;
    case FetchStatus::Failure:
        // Of the failure reasons, only throttling and a general error are logged; with either, the
        // fields keep their present values and no retry is scheduled here.
        if (info.failureReason == FetchFailureReason::Throttled)
            engine::Log::info("Fetch throttled until " + dateTimeText(info.throttledUntil));
        else if (info.failureReason == FetchFailureReason::Error)
            engine::Log::info("Fetch failed for unknown reason");
        break;
    case FetchStatus::Pending:
        engine::Log::info("Latest Fetch call still pending.");
        break;
    }
}

void firebasecall::activateFetched(std::chrono::system_clock::time_point lastFetchTime) {
    engine::Ref<firebasecall> self(this);
    // The activation's result is ignored, so the values are copied even when it reports that
    // nothing new was activated. The fetch time is captured by value because the caller's copy is
    // gone by then.
    remoteConfig().activate().continueOnMainThread(
        world().mainThread(), [self, lastFetchTime](const Task<bool>&) {
            firebasecall* component = self.get();
            if (!component)
                return;
            engine::Log::info("Remote data loaded and ready (last fetch time " + dateTimeText(lastFetchTime) +
                              ").");
            component->Config_value();
        });
}

// Numbers arrive as doubles, counts such as bullet_count included. Each key has to be spelled as
// in inAppDefaults, and a field left out here would never receive its remote value.
void firebasecall::Config_value() {
    RemoteConfig& remote = remoteConfig();
    int_first_ad = remote.number("int_first_ad");
    int_frequencyvalue_before20 = remote.number("int_frequencyvalue_before20");
    mode_swap = remote.number("mode_swap");
    inter_frequencyvalue_after20 = remote.number("inter_frequencyvalue_after20");
    inter_frequencyvalue_after40 = remote.number("inter_frequencyvalue_after40");
    inter_frequencyvalue_after60 = remote.number("inter_frequencyvalue_after60");
    inter_frequencyvalue_after80 = remote.number("inter_frequencyvalue_after80");
    inter_frequencyvalue_after100 = remote.number("inter_frequencyvalue_after100");
    mesh_Deform = remote.boolean("mesh_Deform");
    background_status = remote.boolean("background_status");
    new_character = remote.boolean("new_character");
    complete_panel = remote.boolean("complete_panel");
    bullet_count = remote.number("bullet_count");
    rateus_show = remote.number("rateus_show");
    mode_test = remote.boolean("mode_test");
    pistol_color_test = remote.boolean("pistol_color_test");
    shotgun_color_test = remote.boolean("shotgun_color_test");
    show_modeunlockpanel = remote.boolean("show_modeunlockpanel");
}

// Static, so it works without a component, but it needs a current world once the flag is up;
// earlier events are lost.
void firebasecall::Event(std::string_view name) {
    if (firebaseInitialized)
        engine::World::current().services().eventAnalytics().logEvent(name);
}

void firebasecall::registerType() {
    // OnFireBase and FetchFireBase are registered by name alongside the type, so renaming either
    // one means checking whatever refers to that text.
    engine::TypeRegistry::instance()
        .add<firebasecall>("firebasecall")
        .method("OnFireBase", &firebasecall::OnFireBase)
        .method("FetchFireBase", &firebasecall::FetchFireBase)
        .processReset(&firebasecall::resetStatics);
}

void firebasecall::resetStatics() {
    // Assigning to the tuple of references writes through to the static fields. Both sides come
    // from remoteValues, so their order matches by construction.
    remoteValues() = valuesBeforeFetch;
    firebaseInitialized = false;
    Instance = nullptr;
}

} // namespace game
