/*
 * Passes its own mode list to swapWithFirstSlot with a flag count of five, so the knife and rope
 * booleans stay with their buttons.
 */
#include "selection/ModeManagerUI.h"

#include "engine/TypeRegistry.h"

namespace game {

void ModeManagerUI::SwapWithFirst(int indexToSwap) {
    swapWithFirstSlot(modes, indexToSwap, swappedUnlockFlags);
}

void ModeManagerUI::registerType() {
    engine::TypeRegistry::instance()
        .add<ModeManagerUI>("ModeManagerUI")
        .ENGINE_FIELD(modes)
        .ENGINE_FIELD(valuetoSwap)
        .method("SwapWithFirst", &ModeManagerUI::SwapWithFirst);
}

} // namespace game
