#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "game_core/LevelContent.h"

#include <memory>
#include <vector>

namespace engine {
class ParticleEffect;
class UiRect;
} // namespace engine

namespace game {

class PlayerArm;
class SoundsManager;

// The level manager as the weapons, characters, sounds, ads and mode buttons reach it: the aim
// pointer, the hit and dirt effects, the sound manager, the character list, the interstitial
// timer and the calls they make on it. `GamePlayManager` is the component the game scene carries;
// it registers here as it registers its own Instance, so these folders need not see it.
class LevelFlow : public engine::Component {
public:
    /// The level manager of the loaded game scene, or none.
    static inline engine::Ref<LevelFlow> current;
    static inline float Interstitial_TimeCount = 0.0f;

    std::shared_ptr<CharacterList> RagDollsData;
    engine::Ref<engine::SceneObject> Pointer;
    engine::Ref<engine::UiRect> Pointer_2D;
    engine::Material _greyMat;
    std::vector<engine::Ref<engine::SceneObject>> RagDollLookatList;
    engine::Ref<engine::SceneObject> HitParticles;
    engine::Ref<engine::SceneObject> HitPartilcesBullet;
    engine::Ref<engine::SceneObject> HitPartilcesCannon;
    engine::Ref<SoundsManager> _soundManager;
    engine::Ref<engine::SceneObject> SurfaceDirt;
    engine::Ref<engine::ParticleEffect> SurfaceDirtParticlesystem;

    /// The active mode's player controller, or nullptr.
    virtual PlayerArm* playerArm() const = 0;
    /// The level being played, or nullptr before it is built.
    virtual LevelContent* levelContent() const = 0;

    virtual void PlaypistolSound() = 0;
    virtual void PlayshotgunSound() = 0;
    virtual void PlayakoneSound() = 0;
    virtual void Playm4oneSound() = 0;
    virtual void PlaycannnoSound() = 0;
    virtual void PlaybowSound() = 0;
    /// Plays one of the five die sounds, picked at random, on the main audio source.
    virtual void dieRagdoll() = 0;
    /// Logs the stored vibration setting and, when it is on, fires one heavy haptic pulse.
    virtual void Vibrate() = 0;
    /// Applies the selected mode from the panel, with its selection event, and closes the panel.
    virtual void modeSelectionpanel() = 0;
};

} // namespace game
