#pragma once

#include "engine/services/Attribution.h"
#include "engine/services/CallRecorder.h"

namespace engine::services {

// Records attribution calls under "attribution": "trackAdRevenue" with the record's fields
// (AdRevenue::toJson).
class LocalAttribution final : public Attribution {
public:
    /// A stand-in recording under `dataDir`.
    LocalAttribution(const std::filesystem::path& dataDir, CallRecorder::Clock clock,
                     const MainThreadQueue& mainThread, RecordLimits limits = {});

    void trackAdRevenue(const AdRevenue& revenue) override;

    /// The calls received so far.
    const CallRecorder& recorder() const { return recorder_; }

private:
    CallRecorder recorder_;
};

} // namespace engine::services
