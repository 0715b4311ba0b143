/*
 * Plays out the review flow with timed answers: a manager asks for a ticket, then launches a card
 * with it. Managers hold no state of their own beyond a reference to the service, whose recorder,
 * ticket counter and scheduler they share. Both calls return an unfinished task at once, and work
 * queued on the scheduler completes it later.
 */
#include "engine/services/LocalInAppReview.h"
#include "engine/services/internal/CallRecorder.h"

namespace engine::services {

class LocalInAppReview::LocalManager final : public Manager {
public:
    explicit LocalManager(LocalInAppReview& service) : service_(service) {}

    Task<TicketAnswer> requestReviewFlow() override {
        service_.recorder_->record("requestReviewFlow");
        // The queued work captures a copy of this task, and completing that copy is what ends the
        // one returned to the caller.
        Task<TicketAnswer> task;
        // The work holds the service, not this manager, which the game may drop meanwhile.
        service_.answers_.after(service_.behaviour_.latencyMs / 1000.0, [service = &service_,
                                                                         task]() mutable {
            TicketAnswer answer{static_cast<Error>(service->behaviour_.requestError), std::nullopt};
            // Only a successful request takes a number. Ids start at 1, so the 0 recorded below
            // means no ticket: success, failure, success records 1, 0, 2.
            if (answer.error == Error::NoError)
                answer.ticket = Ticket{service->nextTicket_++};
            service->recorder_->record("ticketResult", {{"error", static_cast<int>(answer.error)},
                                                        {"ticket", answer.ticket ? answer.ticket->id : 0}});
            task.complete(answer);
        });
        return task;
    }

    // The card's button and its display time race to end the launch; the task keeps the first.
    Task<void> launchReviewFlow(Ticket ticket) override {
        service_.recorder_->record("launchReviewFlow", {{"ticket", ticket.id}});
        Task<void> task;
        // Shared by the button and the timer. complete() returns true only for the first, so
        // "launchEnded" is recorded once per launch.
        auto end = [recorder = service_.recorder_.get(), task, ticket]() mutable {
            if (task.complete())
                recorder->record("launchEnded", {{"ticket", ticket.id}});
        };
        const std::uint64_t card =
            service_.overlay_.open(ServiceOverlay::Kind::Review, "Rate this game", end);
        // This still runs after the button has ended the launch; its end() then finds the task
        // complete and records nothing.
        service_.answers_.after(service_.behaviour_.displaySeconds,
                                [overlay = &service_.overlay_, card, end]() mutable {
                                    overlay->close(card);
                                    end();
                                });
        return task;
    }

private:
    LocalInAppReview& service_;
};

// The clock is copied into both members; moving it into the recorder, which is built first, would
// leave the scheduler with a moved-from clock.
LocalInAppReview::LocalInAppReview(AdBehaviour::Review behaviour, ServiceOverlay& overlay,
                                   const std::filesystem::path& dataDir, ServiceClock clock,
                                   const MainThreadQueue& mainThread, BackgroundWork work,
                                   RecordLimits limits)
    : behaviour_(behaviour), overlay_(overlay),
      recorder_(std::make_unique<internal::CallRecorder>("review", dataDir, clock, mainThread, limits)),
      answers_(clock, work) {}

LocalInAppReview::~LocalInAppReview() = default;

std::shared_ptr<InAppReview::Manager> LocalInAppReview::createManager() {
    recorder_->record("createManager");
    return std::make_shared<LocalManager>(*this);
}

} // namespace engine::services
