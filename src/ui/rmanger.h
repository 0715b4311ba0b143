#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/services/InAppReview.h"

#include <memory>
#include <optional>

namespace game {

// Asks the app store's in-app review service for its review dialog, once per first frame of its
// object (the high-rating pop-up). Whether a dialog showed is never known to the game.
class rmanger : public engine::Component {
public:
    std::shared_ptr<engine::services::InAppReview::Manager> _reviewManager;
    std::optional<engine::services::InAppReview::Ticket> _playReviewInfo;
    int count = 0;

    void onFirstFrame() override;

    static void registerType();

private:
    engine::Routine RequestReview();
};

} // namespace game
