/*
 * Makes the types of the engine and of each game folder known, once per process however often it
 * is called.
 */
#include "app/GameTypes.h"

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "audio/AudioTypes.h"
#include "engine/data/EngineTypes.h"
#include "game_flow/GameFlowTypes.h"
#include "player/PlayerTypes.h"
#include "props/PropTypes.h"
#include "ragdoll/RagdollTypes.h"
#include "selection/SelectionTypes.h"
#include "ui/UiTypes.h"

namespace app {

// Each game folder registers its own types; the level flow's come first.
void registerGameTypes() {
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, so a call made from within one of them would return at once.
    registered = true;
    engine::registerEngineTypes();
    game::registerGameFlowTypes();
    game::registerRagdollTypes();
    game::registerPropTypes();
    game::registerPlayerTypes();
    game::registerAudioTypes();
    game::registerAnalyticsTypes();
    game::registerAdsTypes();
    game::registerUiTypes();
    game::registerSelectionTypes();
}

} // namespace app
