/*
 * Takes the answer to the rating prompt and leads on from it. A star press stores a flag that
 * onActivated() tests, so a prompt switched on after an answer switches itself straight off again.
 * The press also starts a one-second delay that ends in wait(), which hides the prompt and moves
 * the level index on before restarting through the UI manager.
 */
#include "ui/Rateus.h"

#include "analytics/firebasecall.h"
#include "engine/NumberText.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/ProductAnalytics.h"
#include "engine/services/ServiceDirectory.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"

#include <array>
#include <string>

namespace game {
namespace {

constexpr std::array<const char*, 5> ratingEvents{"Rating_One_Star", "Rating_Two_Star", "Rating_Three_Star",
                                                  "Rating_Four_Star", "Rating_Five_Star"};

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object)
        object->setActive(active);
}

} // namespace

void Rateus::onActivated() {
    if (readStored(keys::RateUsCounter) != 1)
        return;
    object().setActive(false);
    setActive(hand, false);
}

void Rateus::Rateusbtn(int stars) {
    if (stars < 1 || stars > 5)
        return;
    // Five lights the whole list whatever its length; 3 lights start[0] to start[2], and a shorter
    // list simply ends sooner.
    const size_t lit = stars == 5 ? start.size() : static_cast<size_t>(stars);
    for (size_t i = 0; i < lit && i < start.size(); ++i)
        setActive(start[i], true);
    setActive(hand, false);
    writeStored(keys::RateUsCounter, 1);
    firebasecall::Event("RateUS_Count :" + std::to_string(stars) + "FB_Value" +
                        engine::shortestDecimal(firebasecall::rateus_show));
    // The check at the top leaves 1 to 5, so the index stays within 0 to 4.
    world().services().productAnalytics().designEvent(ratingEvents[stars - 1]);
    if (stars >= 4) {
        setActive(rateuspop, true);
        if (stars == 4)
            setActive(hand, false);
    }
    // The string is the name under which registerType() adds wait().
    invoke("wait", 1.0f);
}

void Rateus::wait() {
    object().setActive(false);
    // The index moves on even when no manager exists to restart the level.
    GlobalThread::LevelIndexToShow(GlobalThread::LevelIndexToShow() + 1);
    if (GamePlayManager* manager = GamePlayManager::Instance.get(); manager && manager->_uiManager)
        manager->_uiManager->Restart();
}

void Rateus::registerType() {
    engine::TypeRegistry::instance()
        .add<Rateus>("Rateus")
        .ENGINE_FIELD(start)
        .ENGINE_FIELD(rateuspop)
        .ENGINE_FIELD(hand)
        .method("Rateusbtn", &Rateus::Rateusbtn)
        .method("wait", &Rateus::wait);
}

} // namespace game
