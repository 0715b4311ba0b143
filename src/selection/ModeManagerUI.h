#pragma once

#include "engine/Component.h"
#include "selection/ModeSlot.h"

#include <vector>

namespace game {

// A second mode list that a scene may bind a first-slot swap to; the swap carries only the first
// five unlock booleans (cannon to web shooter).
class ModeManagerUI : public engine::Component {
public:
    using Mode = ModeSlot;
    /// How many unlock booleans its swap exchanges.
    static constexpr int swappedUnlockFlags = 5;

    std::vector<Mode> modes;
    int valuetoSwap = 0;

    /// Moves mode `indexToSwap`'s button into the first slot.
    void SwapWithFirst(int indexToSwap);

    static void registerType();
};

} // namespace game
