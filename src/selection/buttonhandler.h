#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class gunselection;
class gunselectionpanel;

// A skin button of the gun store. Its three booleans name the unlock key that clears its lock
// (none for the pistol); a tap picks the button's skin without looking at the lock.
//
//   onFirstFrame  hides the lock image when it has no key or its key is stored as 1.
class buttonhandler : public engine::Component {
public:
    engine::Ref<engine::SceneObject> selected;
    engine::Ref<engine::SceneObject> lockimg;
    engine::Ref<gunselectionpanel> gunSelect;
    engine::Ref<gunselection> gunSelect1;
    bool shotgun = false;
    bool ak47 = false;
    bool m416 = false;

    void onFirstFrame() override;

    /// Tap handler: picks skin `a` at once and marks it in the store.
    void btntap(int a);

    static void registerType();
};

} // namespace game
