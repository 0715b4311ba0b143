#pragma once

#include "engine/services/Task.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine::services {

// The app store's in-app review service. Its operations are asynchronous: each returns a task the
// service ends on its own thread; wait for it (a routine's answer wait) before reading it.
class InAppReview {
public:
    // Held between asking for the review and launching its dialog.
    struct Ticket {
        std::uint64_t id = 0;
    };
    enum class Error { NoError = 0, PlayStoreNotFound = 1, NetworkError = 2, Other = 3 };
    // The end of a ticket request: a ticket, or an error other than NoError.
    struct TicketAnswer {
        Error error = Error::NoError;
        std::optional<Ticket> ticket;
    };

    class Manager {
    public:
        virtual ~Manager() = default;
        /// Asks for a review ticket.
        virtual Task<TicketAnswer> requestReviewFlow() = 0;
        /// Shows the review dialog for `ticket`; ends when the dialog has gone, telling nothing of it.
        virtual Task<void> launchReviewFlow(Ticket ticket) = 0;
    };

    virtual ~InAppReview() = default;
    /// A new review manager.
    virtual std::shared_ptr<Manager> createManager() = 0;
};

} // namespace engine::services
