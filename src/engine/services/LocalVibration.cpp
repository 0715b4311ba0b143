/*
 * Turns each vibration call into one named record with its arguments as JSON, and drives no motor.
 * All methods share the recorder built in the constructor, so their records land in one sequence.
 * The `hasVibrator_` flag affects only the answer of hasVibrator(); the other calls record the
 * same either way.
 */
#include "engine/services/LocalVibration.h"
#include "engine/services/internal/CallRecorder.h"

namespace engine::services {
namespace {

// Copies the span, so the record does not depend on the caller's buffer after the call. An empty
// span gives an empty JSON array, not null.
template <class V> nlohmann::json listOf(std::span<const V> values) {
    return nlohmann::json(std::vector<V>(values.begin(), values.end()));
}

} // namespace

const char* vibrationPresetName(VibrationPreset preset) {
    switch (preset) {
    case VibrationPreset::Click:
        return "Click";
    case VibrationPreset::DoubleClick:
        return "DoubleClick";
    case VibrationPreset::Tick:
        return "Tick";
    case VibrationPreset::HeavyClick:
        return "HeavyClick";
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return "unknown";
}

LocalVibration::LocalVibration(const std::filesystem::path& dataDir, ServiceClock clock,
                               const MainThreadQueue& mainThread, bool hasVibrator, RecordLimits limits)
    : recorder_(std::make_unique<internal::CallRecorder>("vibration", dataDir, std::move(clock), mainThread,
                                                         limits)),
      hasVibrator_(hasVibrator) {}

// Defined here because deleting through the unique_ptr needs the complete CallRecorder, which the
// header only declares.
LocalVibration::~LocalVibration() = default;

void LocalVibration::prepare() {
    recorder_->record("prepare");
}

void LocalVibration::vibrate() {
    recorder_->record("vibrate");
}

void LocalVibration::vibrate(std::int64_t milliseconds) {
    recorder_->record("vibrate", {{"milliseconds", milliseconds}});
}

void LocalVibration::vibrate(std::span<const std::int64_t> pattern, int repeat) {
    recorder_->record("vibratePattern", {{"pattern", listOf(pattern)}, {"repeat", repeat}});
}

void LocalVibration::vibrate(std::span<const std::int64_t> pattern, std::span<const int> amplitudes,
                             int repeat) {
    recorder_->record("vibratePattern",
                      {{"pattern", listOf(pattern)}, {"amplitudes", listOf(amplitudes)}, {"repeat", repeat}});
}

void LocalVibration::vibrate(VibrationPreset preset) {
    recorder_->record("vibratePreset", {{"preset", vibrationPresetName(preset)}});
}

void LocalVibration::cancel() {
    recorder_->record("cancel");
}

bool LocalVibration::hasVibrator() {
    recorder_->record("hasVibrator", {{"answer", hasVibrator_}});
    return hasVibrator_;
}

} // namespace engine::services
