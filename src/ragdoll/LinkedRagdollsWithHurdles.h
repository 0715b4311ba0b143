#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

class RagDollData;

// The ragdoll bodies a hurdle holds in place: a hit on the hurdle lets the living ones fall.
class LinkedRagdollsWithHurdles : public engine::Component {
public:
    std::vector<engine::Ref<RagDollData>> LinkedRagdollsWithHurlde;

    static void registerType();
};

} // namespace game
