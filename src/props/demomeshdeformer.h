#pragma once

#include "engine/Component.h"

namespace game {

// On a hitting object: dents the struck object's deformablemesh at the first contact point,
// against the impulse there, by an amount and over a radius that grow with that impulse.
// Contacts whose total impulse is below `_minImpulse` leave it alone.
class demomeshdeformer : public engine::Component {
public:
    float _minImpulse = 1.0f;
    float _radius = 0.25f;
    float _impulseRadiusMulitplier = 0.2f;
    float _deformationMultiplier = 0.01f;

    void onContactBegin(const engine::Contact& contact) override;

    static void registerType();
};

} // namespace game
