/*
 * Opens or keeps the lock image of a store button from the stored unlock keys, and turns a tap
 * into a stored skin that the gun rig and the store panel then display.
 */
#include "selection/buttonhandler.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "selection/GunRoster.h"
#include "selection/gunselection.h"
#include "selection/gunselectionpanel.h"

namespace game {

// The pistol's button carries no unlock key and is always open.
void buttonhandler::onFirstFrame() {
    // A button with ak47 set opens once skin 2's key is stored as 1. A closed button's lock image
    // is left as the scene has it.
    const bool open = (!shotgun && !ak47 && !m416) || (shotgun && GunRoster::unlocked(1)) ||
                      (ak47 && GunRoster::unlocked(2)) || (m416 && GunRoster::unlocked(3));
    if (open && lockimg)
        lockimg->setActive(false);
}

void buttonhandler::btntap(int a) {
    // Stored first, because newgununlocked and markSelected below both work from the stored skin.
    gunselection::characterSkin(a);
    if (gunSelect1)
        gunSelect1->newgununlocked();
    if (gunSelect)
        gunSelect->markSelected(gunselection::characterSkin());
    // An arrow pick left set would be stored over this choice the next time gunselection is
    // activated.
    gunselection::clearPicks();
    engine::Log::info(gunselection::pickLine());
}

void buttonhandler::registerType() {
    engine::TypeRegistry::instance()
        .add<buttonhandler>("buttonhandler")
        .ENGINE_FIELD(selected)
        .ENGINE_FIELD(lockimg)
        .ENGINE_FIELD(gunSelect)
        .ENGINE_FIELD(gunSelect1)
        .ENGINE_FIELD(shotgun)
        .ENGINE_FIELD(ak47)
        .ENGINE_FIELD(m416)
        .method("btntap", &buttonhandler::btntap);
}

} // namespace game
