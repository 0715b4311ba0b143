#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class RigidBody;
} // namespace engine

namespace game {

// A toilet that a hit breaks: the intact and broken models, and the character sitting on it. While
// `posFollow` is set the broken model keeps to the intact one's position, ready to take its place.
class toiletoff : public engine::Component {
public:
    engine::Ref<engine::SceneObject> goodToilet;
    engine::Ref<engine::SceneObject> brokenToilet;
    engine::Ref<engine::RigidBody> character;
    bool posFollow = false;

    void onFrameTick() override;

    /// Swaps the intact toilet for the broken one, which leaves its parent, and lets the character
    /// on it fall free of its parent too.
    void breakToilet();

    static void registerType();
};

} // namespace game
