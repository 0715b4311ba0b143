#pragma once

#include "engine/services/Attribution.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"

#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// Records attribution calls under "attribution": "trackAdRevenue" with the record's fields
// (AdRevenue::toJson).
class LocalAttribution final : public Attribution {
public:
    /// A stand-in recording under `dataDir`.
    LocalAttribution(const std::filesystem::path& dataDir, ServiceClock clock,
                     const MainThreadQueue& mainThread, RecordLimits limits = {});
    ~LocalAttribution() override;

    void trackAdRevenue(const AdRevenue& revenue) override;

    /// The calls received so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    std::unique_ptr<internal::CallRecorder> recorder_;
};

} // namespace engine::services
