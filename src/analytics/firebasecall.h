#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/services/Task.h"

#include <string_view>

namespace game {

// Brings the remote-tunable values in at start-up and readies the event-analytics service: a
// dependency check, the service's initialisation, the in-app defaults, a fetch, an activation and
// the copy of every value into the static fields below, each step continuing on the main thread.
// One component lives per run; it survives scene loads.
class firebasecall : public engine::Component {
public:
    // The remote-tunable values, each under the remote key of its own name. Until the first
    // successful fetch they hold these values, not the in-app defaults.
    static inline double int_first_ad = 0;
    static inline double int_frequencyvalue_before20 = 0;
    static inline double inter_frequencyvalue_after20 = 10;
    static inline double inter_frequencyvalue_after40 = 10;
    static inline double inter_frequencyvalue_after60 = 10;
    static inline double inter_frequencyvalue_after80 = 10;
    static inline double inter_frequencyvalue_after100 = 10;
    static inline double mode_swap = 0;
    static inline double bullet_count = 0;
    static inline double rateus_show = 0;
    static inline bool mesh_Deform = false;
    static inline bool complete_panel = false;
    static inline bool new_character = false;
    static inline bool background_status = false;
    static inline bool mode_test = false;
    static inline bool pistol_color_test = false;
    static inline bool shotgun_color_test = false;
    static inline bool show_modeunlockpanel = false;

    /// Whether the event-analytics service is ready; set once by the start-up chain.
    static inline bool firebaseInitialized = false;
    /// The first component created.
    static inline engine::Ref<firebasecall> Instance;

    /// The dependency check's result; 7 (another kind of failure) until it reports.
    int dependencyStatus = 7;

    void onCreated() override;
    void onFirstFrame() override;

    /// Starts the dependency check.
    void OnFireBase();
    /// Readies the event-analytics service and registers the in-app defaults.
    void InitializeFirebase();
    /// Fetches the remote values; returns the task of the continuation that evaluates the fetch.
    engine::services::Task<void> FetchDataAsync();
    /// Starts another fetch.
    void FetchFireBase();
    /// Evaluates an ended fetch.
    void FetchComplete(const engine::services::Task<void>& fetch);
    /// Copies every remote value into the static fields.
    void Config_value();
    /// Reports a one-line event-analytics event, once the service is ready.
    static void Event(std::string_view name);

    static void registerType();
    /// Puts the remote values, the ready flag and the singleton back as the program starts.
    static void resetStatics();

private:
    void activateFetched(std::chrono::system_clock::time_point lastFetchTime);
};

} // namespace game
