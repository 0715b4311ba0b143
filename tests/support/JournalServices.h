/*
 * Two service directories for tests: one passes each request on to another directory, the other
 * extends it and answers the analytics, haptics and vibration requests with itself. Code that asks
 * for such a service gets the same object back through that service's interface, and its analytics
 * calls each append one line to a shared vector. Because the interfaces end in that single vector,
 * its order is the order of calls across services. Requests that are not overridden still reach
 * the wrapped directory.
 */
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

// Every service of `rest`; a test double overrides the ones it stands in for.
class ForwardingServices : public engine::services::ServiceDirectory {
public:
    // Only a reference is kept, so `rest` must outlive this object.
    explicit ForwardingServices(engine::services::ServiceDirectory& rest) : rest_(rest) {}

    // The getters ask `rest_` again on every call and cache nothing, so a service that `rest_`
    // swaps later is seen here too.
    engine::services::ProductAnalytics& productAnalytics() override { return rest_.productAnalytics(); }
    engine::services::EventAnalytics& eventAnalytics() override { return rest_.eventAnalytics(); }
    engine::services::AppMetrics& appMetrics() override { return rest_.appMetrics(); }
    engine::services::Attribution& attribution() override { return rest_.attribution(); }
    engine::services::RemoteConfig& remoteConfig() override { return rest_.remoteConfig(); }
    engine::services::Haptics& haptics() override { return rest_.haptics(); }
    engine::services::Vibration& vibration() override { return rest_.vibration(); }
    engine::services::AdMediation& adMediation() override { return rest_.adMediation(); }
    engine::services::SecondAdNetwork& secondAdNetwork() override { return rest_.secondAdNetwork(); }
    engine::services::InAppReview& inAppReview() override { return rest_.inAppReview(); }
    engine::services::Browser& browser() override { return rest_.browser(); }
    engine::services::ServiceOverlay& overlay() override { return rest_.overlay(); }
    const engine::services::DeploymentSettings& settings() override { return rest_.settings(); }

private:
    engine::services::ServiceDirectory& rest_;
};

// Analytics services that write every call into one journal, so a test can see the order of
// calls across services: "product: design GD_LVL_Start_1", "events: log game_start",
// "metrics: GameData \"game_start\"", ...
class JournalServices : public ForwardingServices,
                        engine::services::ProductAnalytics,
                        engine::services::EventAnalytics,
                        engine::services::AppMetrics,
                        engine::services::Attribution,
                        engine::services::Haptics,
                        engine::services::Vibration {
public:
    /// Remote configuration, the ad services and the review service are not journalled; calls
    /// for them go to `rest`.
    explicit JournalServices(engine::services::ServiceDirectory& rest) : ForwardingServices(rest) {}

    // Grows in call order and is never cleared here; a test interested only in later calls clears
    // it first.
    std::vector<std::string> journal;

    // The service interfaces are private bases, so `*this` converts to them only inside this
    // class. Outside code reaches them through these getters.
    engine::services::ProductAnalytics& productAnalytics() override { return *this; }
    engine::services::EventAnalytics& eventAnalytics() override { return *this; }
    engine::services::AppMetrics& appMetrics() override { return *this; }
    engine::services::Attribution& attribution() override { return *this; }
    engine::services::Haptics& haptics() override { return *this; }
    engine::services::Vibration& vibration() override { return *this; }

private:
    // Private here, yet callable through the interface reference a getter returns, since access is
    // checked against the interface type.
    void initialize() override { journal.push_back("product: initialize"); }
    // The view is copied into a string, so the entry stays valid after the caller's text is gone.
    void designEvent(std::string_view name) override {
        journal.push_back("product: design " + std::string(name));
    }
    // The status is written as a plain number: status 1 with name "A" gives "product: progression
    // 1 A".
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
    // The parameters are dropped, but the different wording lets a test tell which overload was
    // called.
    void logEvent(std::string_view name, const engine::services::EventParameters&) override {
        journal.push_back("events: log with parameters " + std::string(name));
    }
    void reportEvent(std::string_view name, std::string_view parameters) override {
        journal.push_back("metrics: " + std::string(name) + " " + std::string(parameters));
    }
    // The amount is not recorded. An entry shows that revenue was reported and when, and its
    // prefix tells metrics from attribution.
    void reportAdRevenue(const engine::services::AdRevenue&) override {
        journal.push_back("metrics: revenue");
    }
    void trackAdRevenue(const engine::services::AdRevenue&) override {
        journal.push_back("attribution: revenue");
    }
    // Haptics and vibration are no analytics: they stay out of the journal.
    void pulse(engine::services::HapticPulse) override {}
    void prepare() override {}
    void vibrate() override {}
    void vibrate(std::int64_t) override {}
    void vibrate(std::span<const std::int64_t>, int) override {}
    void vibrate(std::span<const std::int64_t>, std::span<const int>, int) override {}
    void vibrate(engine::services::VibrationPreset) override {}
    void cancel() override {}
    // Says yes so that code which checks for a vibrator first still goes on to its vibrate calls,
    // which do nothing here.
    bool hasVibrator() override { return true; }
};

} // namespace testing_support
