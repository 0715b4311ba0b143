/*
 * Activates whichever of a gun variant's three scene objects are set and deactivates nothing.
 */
#include "selection/GeneralGun.h"

#include "engine/SceneObject.h"

namespace game {

void GeneralGun::show() const {
    for (const auto* object : {&PlyerGun, &RenderGun, &SpriteGun})
        if (*object)
            (*object)->setActive(true);
}

} // namespace game
