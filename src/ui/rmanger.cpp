/*
 * Runs the review request as a routine in two waits: first for a ticket, then for the dialog
 * launched with it. A failed first step ends the routine.
 */
#include "ui/rmanger.h"

#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/ServiceDirectory.h"

namespace game {

using engine::services::InAppReview;

void rmanger::onFirstFrame() {
    startRoutine(RequestReview());
}

engine::Routine rmanger::RequestReview() {
    // Held in a member so that the manager outlives the waits below.
    _reviewManager = world().services().inAppReview().createManager();
    auto request = _reviewManager->requestReviewFlow();
    co_await engine::Routine::answer(request);
    if (request.status() != engine::services::TaskStatus::Completed ||
        request.value().error != InAppReview::Error::NoError || !request.value().ticket)
        co_return; // nothing is retried or reported
    _playReviewInfo = request.value().ticket;
    auto launch = _reviewManager->launchReviewFlow(*_playReviewInfo);
    co_await engine::Routine::answer(launch);
    // The ticket is dropped after the launch is answered, whatever the answer was.
    _playReviewInfo.reset();
}

void rmanger::registerType() {
    engine::TypeRegistry::instance().add<rmanger>("rmanger").ENGINE_FIELD(count);
}

} // namespace game
