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

// The root of every level template: its characters and their two variants, its own camera, the
// effects switched off at completion and its backgrounds.
class LevelData : public engine::Component {
public:
    std::shared_ptr<CharacterList> Ragdolls = std::make_shared<CharacterList>();
    std::shared_ptr<CharacterList> oldcharacterRagdoll = std::make_shared<CharacterList>();
    std::shared_ptr<CharacterList> newcharacterRagdoll = std::make_shared<CharacterList>();
    bool isHaveCam = false;
    engine::Ref<engine::SceneObject> Cam;
    bool AnyParticlestooff = false;
    std::vector<engine::Ref<engine::SceneObject>> ParticlestoOFF;
    engine::Ref<engine::SceneObject> LevelCompleteConfetti;
    engine::Ref<engine::SceneObject> SecondArm;
    engine::Ref<characterscript> charScript;
    bool lightOff = false;
    engine::Ref<engine::SceneObject> levelpart;
    engine::Ref<engine::SceneObject> levelparttwo;
    bool isOnlyHead = false;
    engine::Ref<engine::SceneObject> head;
    bool IsFloorOff = false;
    bool secondlevel = false;
    engine::Ref<engine::SceneObject> character;
    engine::Ref<engine::SceneObject> cannonbg;
    engine::Ref<engine::SceneObject> gunbg;
    engine::Ref<engine::SceneObject> oldCharacter;
    engine::Ref<engine::SceneObject> newCharacter;

    void onActivated() override;

    /// Shows the gun or the cannon background for the selected mode.
    void changeBg();
    /// Swaps in the level's second part after 1.5 s.
    void onsecondpart();
    /// Swaps the first part of a two-part level for the second.
    void delay();
    /// Reveals `character`.
    void onCharacter();

    static void registerType();

private:
    void chooseCharacterVariant();
    void shareAnimationControllers();
    void showCannonBackground();
    void showBackground(bool cannon);
};

} // namespace game
