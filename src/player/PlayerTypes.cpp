/*
 * Forwards to the registerType() of each player component, so that a single call covers the whole
 * group. A component added to the group needs its own line in registerPlayerTypes().
 */
#include "player/PlayerTypes.h"

#include "engine/physics/SpringJoint.h"
#include "player/Bullet.h"
#include "player/GunSprint.h"
#include "player/LineRenderPointFollow.h"
#include "player/LookAtObject.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "player/automuzzleoff.h"
#include "player/turnonweb.h"

namespace game {

void registerPlayerTypes() {
    PlayerController::registerType();
    GunSprint::registerType();
    Bullet::registerType();
    automuzzleoff::registerType();
    WebHandInputManager::registerType();
    LookAtObject::registerType();
    turnonweb::registerType();
    LineRenderPointFollow::registerType();
}

} // namespace game
