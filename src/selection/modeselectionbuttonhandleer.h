#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <array>

namespace game {

class modeselection;

// A mode button of the mode panel. Its seven booleans name the unlock key that clears its lock
// (none for the guns button); a tap selects the button's mode without looking at the lock.
//
//   onFirstFrame  hides the lock image when it has no key or one of its keys is stored as 1.
class modeselectionbuttonhandleer : public engine::Component {
public:
    /// How many unlock booleans a button carries, in the order of the mode indices 1 to 7.
    static constexpr int unlockFlagCount = 7;

    engine::Ref<engine::SceneObject> selected;
    engine::Ref<engine::SceneObject> lockimg;
    engine::Ref<modeselection> modeSelection;
    bool cannon = false;
    bool bow = false;
    bool slingshot = false;
    bool shuriken = false;
    bool spiderWeb = false;
    bool knife = false;
    bool rope = false;

    void onFirstFrame() override;

    /// Tap handler: selects mode `a`, marks this button and applies the mode at once.
    void btntap(int a);

    /// The unlock booleans in mode order (cannon first), for the slot swap.
    std::array<bool*, unlockFlagCount> unlockFlags();
    /// Whether it has no unlock key or a set boolean's key is stored as 1.
    bool unlocked();

    static void registerType();
};

} // namespace game
