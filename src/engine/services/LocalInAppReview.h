#pragma once

#include "engine/services/AdBehaviour.h"
#include "engine/services/InAppReview.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/internal/AnswerScheduler.h"

#include <atomic>
#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// The in-app review service on this machine: a ticket request ends after its latency with a ticket
// or the configured error; a launched flow opens a review card that closes after its display time
// or by its button, and then the launch ends. Tasks end on the stand-in's worker thread.
//
// Records under "review": "createManager", "requestReviewFlow", "ticketResult" {error, ticket},
// "launchReviewFlow" {ticket}, "launchEnded" {ticket}.
class LocalInAppReview final : public InAppReview {
public:
    LocalInAppReview(AdBehaviour::Review behaviour, ServiceOverlay& overlay,
                     const std::filesystem::path& dataDir, ServiceClock clock,
                     const MainThreadQueue& mainThread, BackgroundWork work = defaultBackgroundWork,
                     RecordLimits limits = {});
    ~LocalInAppReview() override;

    std::shared_ptr<Manager> createManager() override;

    /// Waits, a moment at most, until every answer due by the clock has been given.
    void awaitDueAnswers() { answers_.awaitDue(); }
    /// Without a worker, gives the answers due by the clock on the calling thread.
    void answerBetweenFrames() { answers_.answerBetweenFrames(); }
    /// The calls received and the answers given so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    class LocalManager;

    const AdBehaviour::Review behaviour_;
    ServiceOverlay& overlay_;
    std::unique_ptr<internal::CallRecorder> recorder_;
    std::atomic<std::uint64_t> nextTicket_{1};
    internal::AnswerScheduler answers_; // last: its worker stops before what the answers use goes
};

} // namespace engine::services
