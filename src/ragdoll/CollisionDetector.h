#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "ragdoll/Tagtype.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DecalProjector;
class ParticleEffect;
class RigidBody;
} // namespace engine

namespace game {

class LinkedRagdollsWithHurdles;
class PlayerArm;
class RagDollData;
class SoundToPlay;
class characterscript;
class toiletoff;

// The hit resolution of a striker: a projectile, the punch hand or an exploded prop. When one of
// its contacts begins, the hit object's tag names its collider role and the role picks the
// reaction: knock-outs, decals and effects, props freed, pushed, broken, popped or exploded. The
// striker's kind (cannon, bow, gun, else plain) decides only whether a reaction removes it and
// which hit particles show. Contacts are not filtered by speed or force and no hit is remembered;
// hurdles and explosives react once because their reaction retags them "Untagged".
//
//   onFirstFrame    takes the surface-dirt effect; cannon, bow and gun strikers end in 1.5 s;
//   onContactBegin  the struck surface's impact sound, then the dispatch over the hit table.
class CollisionDetector : public engine::Component {
public:
    /// How long a cannon, bow or gun striker lives, in game seconds.
    static constexpr float strikerLifetime = 1.5f;
    /// When the hit particles a reaction restarts are switched off again.
    static constexpr float particlesLifetime = 0.7f;

    engine::Ref<engine::SceneObject> storeParent;
    std::vector<engine::Ref<engine::RigidBody>> RagDollRb;
    float _ForceApplytoRagDoll = 0.0f;
    float _ForceApplytoRagDollUP = 0.0f;
    engine::Ref<RagDollData> _ragdolldata;
    bool isCannon = false;
    bool isBow = false;
    bool isGun = false;
    engine::Ref<engine::SceneObject> trail;
    engine::TemplateRef splash;
    engine::TemplateRef Decal1, Decal2, Decal3, Decal4, Decal5;
    engine::Ref<engine::SceneObject> headshot, bodyshot, legshot;
    engine::TemplateRef blast;
    engine::Ref<engine::DecalProjector> decalu;
    engine::Ref<engine::RigidBody> storerb;
    engine::Ref<engine::RigidBody> ownRb;
    engine::Ref<PlayerArm> _PlayerController;
    float StopingTimeofHand = 0.0f;
    glm::vec3 offset{0.0f};
    engine::Ref<CollisionDetector> _collisiondetector;
    engine::Ref<LinkedRagdollsWithHurdles> _storeLinkedRagdollswithhurdles;
    engine::Ref<engine::RigidBody> rb;
    glm::vec3 Offset{0.0f};
    glm::vec3 ResultOffset{0.0f};
    engine::Ref<SoundToPlay> storeSoundToPlay;
    engine::Ref<engine::SceneObject> surfacedirt;
    engine::Ref<engine::ParticleEffect> surfaceParticles;
    /// The grey of a knocked-out character; a material without a name is none.
    engine::Material greymat;
    engine::Ref<characterscript> charscript;
    engine::Ref<toiletoff> toilett;
    std::string idleClip;
    engine::Ref<engine::SceneObject> newBlast;
    glm::vec3 offsets{0.0f};
    float zpos = 0.0f;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 HipRotation{0.0f}, LegRotation{0.0f}, HandRotation{0.0f};
    glm::vec3 decalOnground{0.0f};
    glm::vec3 decalOnbackwall{0.0f};
    glm::vec3 decaloncurve{0.0f};

    void onFirstFrame() override;
    void onContactBegin(const engine::Contact& contact) override;

    /// Removes the striker.
    void todestroybullet();
    /// Switches the level manager's bullet hit particles off.
    void particlesOFF();
    /// Lets fall the living ragdoll bodies linked to the hurdle hit last.
    void Delay();
    /// Leaves a random decal at `position` under `parentObject`, placed on the floor or the back
    /// wall of the hit object's frame; `normal` and the three flags do not change it.
    void SpawnDecal(glm::vec3 position, glm::vec3 normal, engine::SceneObject& parentObject, bool iship,
                    bool ishand, bool isleg);

    /// Deactivates and activates an effect object, so that its particles play from the start.
    static void restartEffect(engine::SceneObject* effect);
    /// Removes the striker unless it is a cannon ball.
    void removeUnlessCannon();
    /// Deactivates and activates the cannon or bullet hit particles, so they play from the start,
    /// and switches the bullet particles off 0.7 s later unless the striker is gone by then.
    void restartHitParticles();
    /// Stops the punch arm from extending, so it comes back.
    static void retractArm();

    static void registerType();

private:
    void dispatch(engine::SceneObject& hit, Tagtype role, const engine::Contact& contact);
    void soundImpact(const engine::SceneObject& hit, std::optional<Tagtype> role,
                     const engine::Contact& contact) const;
    void wallDecal(engine::SceneObject& hit, const engine::Contact& contact);
    void wallHit();
    void newWallHit();
    void balloonPop(engine::SceneObject& hit);
    void push(engine::SceneObject& hit);
    void helmetKnockOff(engine::SceneObject& hit);
    void toiletBreak(engine::SceneObject& hit);
    void hurdleHit(engine::SceneObject& hit);
    void explosiveHit(engine::SceneObject& hit);
    void shatter(engine::SceneObject& hit);
    void surfaceDirt();
    void showHitParticlesAt(engine::SceneObject& hit);
    void placeDecal(engine::SceneObject& decal, bool logged);
    const engine::TemplateRef& decalTemplate(int index) const;
};

} // namespace game
