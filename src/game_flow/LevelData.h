#pragma once

#include "engine/Ref.h"
#include "game_core/LevelContent.h"

#include <memory>
#include <vector>

namespace game {

class characterscript;

// The root of every level template: its characters and their two variants, its own camera, the
// effects switched off at completion and its backgrounds. The character list, the two parts and
// the only-head variant are the LevelContent the hit resolution reads.
class LevelData : public LevelContent {
public:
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
    bool IsFloorOff = false;
    bool secondlevel = false;
    engine::Ref<engine::SceneObject> character;
    engine::Ref<engine::SceneObject> cannonbg;
    engine::Ref<engine::SceneObject> gunbg;
    engine::Ref<engine::SceneObject> oldCharacter;
    engine::Ref<engine::SceneObject> newCharacter;

    void onActivated() override;

    void changeBg() override;
    void onsecondpart() override;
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
