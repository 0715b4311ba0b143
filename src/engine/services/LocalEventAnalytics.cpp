/*
 * Writes event-analytics calls to the "event_analytics" recorder as they arrive, turning typed
 * event parameters into JSON on the way.
 */
#include "engine/services/LocalEventAnalytics.h"
#include "engine/services/internal/CallRecorder.h"

namespace engine::services {

LocalEventAnalytics::LocalEventAnalytics(const std::filesystem::path& dataDir, ServiceClock clock,
                                         const MainThreadQueue& mainThread, RecordLimits limits)
    : recorder_(std::make_unique<internal::CallRecorder>("event_analytics", dataDir, std::move(clock),
                                                         mainThread, limits)) {}

LocalEventAnalytics::~LocalEventAnalytics() = default;

// The flag is only recorded: events logged after a call with false are still written.
void LocalEventAnalytics::setCollectionEnabled(bool enabled) {
    recorder_->record("setCollectionEnabled", {{"enabled", enabled}});
}

void LocalEventAnalytics::setUserProperty(std::string_view name, std::string_view value) {
    recorder_->record("setUserProperty", {{"name", name}, {"value", value}});
}

void LocalEventAnalytics::logEvent(std::string_view name) {
    recorder_->record("logEvent", {{"name", name}});
}

void LocalEventAnalytics::logEvent(std::string_view name, const EventParameters& parameters) {
    // Starts as an explicit array so that an event with no parameters records [] rather than null.
    // An array of name and value pairs also keeps repeated names, which an object would merge.
    nlohmann::json list = nlohmann::json::array();
    // The visitor builds the JSON from the type the variant holds, so an integer 3 stays 3 and a
    // floating 3.0 stays floating point.
    for (const auto& parameter : parameters)
        list.push_back({{"name", parameter.name},
                        {"value", std::visit([](const auto& value) { return nlohmann::json(value); },
                                             parameter.value)}});
    recorder_->record("logEvent", {{"name", name}, {"parameters", std::move(list)}});
}

} // namespace engine::services
