#pragma once

#include "engine/services/AppMetrics.h"
#include "engine/services/Attribution.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/ProductAnalytics.h"
#include "engine/services/ServiceDirectory.h"
#include "engine/services/Vibration.h"

#include <string>
#include <vector>

namespace testing_support {

// Analytics services that write every call into one journal, so a test can see the order of
// calls across services: "product: design GD_LVL_Start_1", "events: log game_start",
// "metrics: GameData \"game_start\"", ...
class JournalServices : public engine::services::ServiceDirectory,
                        engine::services::ProductAnalytics,
                        engine::services::EventAnalytics,
                        engine::services::AppMetrics,
                        engine::services::Attribution,
                        engine::services::Haptics,
                        engine::services::Vibration {
public:
    /// Remote configuration is not journalled; calls for it go to `remote`.
    explicit JournalServices(engine::services::RemoteConfig& remote) : remote_(remote) {}

    std::vector<std::string> journal;

    engine::services::ProductAnalytics& productAnalytics() override { return *this; }
    engine::services::EventAnalytics& eventAnalytics() override { return *this; }
    engine::services::AppMetrics& appMetrics() override { return *this; }
    engine::services::Attribution& attribution() override { return *this; }
    engine::services::RemoteConfig& remoteConfig() override { return remote_; }
    engine::services::Haptics& haptics() override { return *this; }
    engine::services::Vibration& vibration() override { return *this; }

private:
    void initialize() override { journal.push_back("product: initialize"); }
    void designEvent(std::string_view name) override { journal.push_back("product: design " + std::string(name)); }
    void progressionEvent(int status, std::string_view name) override {
        journal.push_back("product: progression " + std::to_string(status) + " " + std::string(name));
    }
    void setCollectionEnabled(bool enabled) override {
        journal.push_back(std::string("events: collection ") + (enabled ? "on" : "off"));
    }
    void setUserProperty(std::string_view name, std::string_view value) override {
        journal.push_back("events: property " + std::string(name) + "=" + std::string(value));
    }
    void logEvent(std::string_view name) override { journal.push_back("events: log " + std::string(name)); }
    void logEvent(std::string_view name, const engine::services::EventParameters&) override {
        journal.push_back("events: log with parameters " + std::string(name));
    }
    void reportEvent(std::string_view name, std::string_view parameters) override {
        journal.push_back("metrics: " + std::string(name) + " " + std::string(parameters));
    }
    void reportAdRevenue(const engine::services::AdRevenue&) override { journal.push_back("metrics: revenue"); }
    void trackAdRevenue(const engine::services::AdRevenue&) override { journal.push_back("attribution: revenue"); }
    // Haptics and vibration are no analytics: they stay out of the journal.
    void pulse(engine::services::HapticPulse) override {}
    void prepare() override {}
    void vibrate() override {}
    void vibrate(std::int64_t) override {}
    void vibrate(std::span<const std::int64_t>, int) override {}
    void vibrate(std::span<const std::int64_t>, std::span<const int>, int) override {}
    void vibrate(engine::services::VibrationPreset) override {}
    void cancel() override {}
    bool hasVibrator() override { return true; }

    engine::services::RemoteConfig& remote_;
};

} // namespace testing_support
