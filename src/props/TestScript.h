#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// A debugging aid: while `changename` is set, the name of `Head` grows by "a" every frame.
class TestScript : public engine::Component {
public:
    bool changename = false;
    engine::Ref<engine::SceneObject> Head;

    void onFrameTick() override;

    static void registerType();
};

} // namespace game
