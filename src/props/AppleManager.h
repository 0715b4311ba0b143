#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class RigidBody;
} // namespace engine

namespace game {

// Drops apples one by one: from its first frame it waits a random 0 to 3 s, lets the next apple
// fall under gravity and waits again, until every apple has dropped and one last wait ends it.
class AppleManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::RigidBody>> Apples;
    bool infi = true;
    int index = 0;

    void onFirstFrame() override;

    static void registerType();

private:
    engine::Routine dropApples();
};

} // namespace game
