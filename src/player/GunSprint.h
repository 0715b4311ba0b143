#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"

namespace engine {
class ClipPlayer;
class ParticleEffect;
} // namespace engine

namespace game {

class PlayerController;

// The thrower of a weapon object: when the finger lifts and its controller accepts input, it makes
// projectiles from the weapon's templates at their spawn points and sends each along its spawn
// point's forward axis. Its flags pick the weapon (the first set wins): a cannon that charges while
// held (a triple shot with trails from 0.3 s, the charge effect from 0.25 s, a camera kick), a bow,
// a shuriken or a knife (thrown by a timed "shurikenDelay"), or, with none set, the selected gun
// skin's shot.
class GunSprint : public engine::Component {
public:
    static constexpr float tripleShotCharge = 0.3f;
    static constexpr float chargeEffectCharge = 0.25f;
    static constexpr float fullCharge = 0.4f;
    static constexpr float shurikenSeconds = 0.1f;
    static constexpr float knifeSeconds = 1.5f;
    /// Projectiles kept ready per template reference unless the weapon's data says otherwise: a
    /// striker lives 1.5 s, so enough for ten releases a second; more are made when the player
    /// outpaces that.
    static constexpr int defaultProjectilesKept = 16;
    /// The most a weapon may ask for: each is built while the level loads.
    static constexpr int mostProjectilesKept = 256;

    engine::TemplateRef bullet; // the single shot
    engine::TemplateRef shotgun1;
    engine::TemplateRef shotgun2;
    engine::TemplateRef shotgun3;
    engine::TemplateRef shotgun4;
    engine::Ref<engine::SceneObject> _pistolSpawn;
    engine::Ref<engine::SceneObject> _Shotgun1Spawn;
    engine::Ref<engine::SceneObject> _Shotgun2Spawn;
    engine::Ref<engine::SceneObject> _Shotgun3Spawn;
    engine::Ref<engine::SceneObject> _Shotgun4Spawn;
    engine::Ref<engine::ParticleEffect> _smokeSystem;
    engine::Ref<PlayerController> controller;
    float _bulletSpeed = 12.0f;
    bool iscannon = false;
    bool isBow = false;
    bool isShuriken = false;
    bool isKnife = false;
    float cannonCount = 0.0f;
    int projectilesKept = defaultProjectilesKept; // made ready per template reference at load
    engine::Ref<engine::SceneObject> chargeParticle;
    engine::Ref<engine::ClipPlayer> cameraAnim;

    void onCreated() override;
    void onFrameTick() override;

    /// Throws one single-shot projectile from the pistol spawn point.
    void shurikenDelay();

    static void registerType();

private:
    void cannonStep();
    void gunShot();
    engine::SceneObject* launch(const engine::TemplateRef& projectile,
                                const engine::Ref<engine::SceneObject>& spawn);
    void playSmoke();
};

} // namespace game
