/*
 * Stores the selected mode and manages what the panel shows around it: the selection markers and
 * the tutorial hand. The hand depends on a remote flag and a shown marker in GlobalThread, both
 * read afresh through handPending. A mode button's tap calls offSelection, which retires the hand
 * and clears the markers before the button shows its own.
 */
#include "selection/modeselection.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "selection/modeselectionbuttonhandleer.h"

#include <string>

namespace game {

STORED_PROPERTY(modeselection, modeselectionno, keys::ModeSelectionNo)

bool modeselection::handPending() {
    return firebasecall::mode_test && GlobalThread::ismodetestpanelshowed() == 0;
}

void modeselection::onFirstFrame() {
    engine::Log::info(std::string("mode testing is ") + (firebasecall::mode_test ? "True" : "False") +
                      "ismodepanelshowed " + std::to_string(GlobalThread::ismodetestpanelshowed()));
    hideSelectionMarkers();
    // Sets the hand either way, so one left active in the scene is hidden when the test is off.
    if (handanimgobj)
        handanimgobj->setActive(handPending());
}

void modeselection::offSelection() {
    if (handPending()) {
        // Makes handPending false from here on, so later taps skip this block and the event is not
        // sent again.
        GlobalThread::ismodetestpanelshowed(1);
        if (handanimgobj)
            handanimgobj->setActive(false);
        engine::Log::info("mode_panelbtn_clicked");
        AnalyticsManager::SentNewDesignEvent("mode_panelbtn_clicked");
    }
    hideSelectionMarkers();
}

void modeselection::hideSelectionMarkers() {
    for (const auto& button : selectedbtn)
        if (button && button->selected)
            button->selected->setActive(false);
}

void modeselection::registerType() {
    engine::TypeRegistry::instance()
        .add<modeselection>("modeselection")
        .ENGINE_FIELD(selectedbtn)
        .ENGINE_FIELD(handanimgobj)
        .method("offSelection", &modeselection::offSelection);
}

} // namespace game
