#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <vector>

namespace game {

class characterscript;

// The list of a level's characters. The level data and the level manager share one list object;
// knock-outs remove entries from it and an empty list completes the level.
using CharacterList = std::vector<engine::Ref<characterscript>>;

// The level being played, as the hit resolution and the mode buttons reach it: its character
// list, its two parts, its only-head variant and its background. `LevelData` is the component the
// level templates carry.
class LevelContent : public engine::Component {
public:
    std::shared_ptr<CharacterList> Ragdolls = std::make_shared<CharacterList>();
    engine::Ref<engine::SceneObject> levelpart;
    engine::Ref<engine::SceneObject> levelparttwo;
    bool isOnlyHead = false;
    engine::Ref<engine::SceneObject> head;

    /// Shows the gun or the cannon background for the selected mode.
    virtual void changeBg() = 0;
    /// Swaps in the level's second part after 1.5 s.
    virtual void onsecondpart() = 0;
};

} // namespace game
