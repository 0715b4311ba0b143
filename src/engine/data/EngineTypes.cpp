/*
 * Fills the type registry with the engine's components, giving each the name that data files use,
 * the fields they may set and, for some, methods that can be called by name. The field decoders
 * rely on these entries: a component address is resolved through the registered type name, and a
 * button action through the methods listed here. Everything is registered in one pass, which runs
 * at the first call of registerEngineTypes().
 */
#include "engine/data/EngineTypes.h"

#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/path/SplineFollower.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshCodec.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/ButtonActionCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// Names given here are part of the data format: renaming a type, field or method breaks the files
// that use the old name.
void registerOnce() {
    TypeRegistry& registry = TypeRegistry::instance();
    registry.add<UiRect>("UiRect")
        .ENGINE_FIELD(anchor)
        .ENGINE_FIELD(anchoredPosition)
        .ENGINE_FIELD(size)
        .ENGINE_FIELD(stretch)
        .ENGINE_FIELD(keepsToSafeArea);
    registry.add<Text>("Text").ENGINE_FIELD(text).ENGINE_FIELD(fontSize).ENGINE_FIELD(color).ENGINE_FIELD(
        allCaps);
    registry.add<Image>("Image").ENGINE_FIELD(color).ENGINE_FIELD(icon).ENGINE_FIELD(raycastTarget);
    registry.add<Slider>("Slider")
        .ENGINE_FIELD(minValue)
        .ENGINE_FIELD(maxValue)
        .ENGINE_FIELD(value)
        .ENGINE_FIELD(fillColor)
        .ENGINE_FIELD(backgroundColor);
    // A button's action names a component type and one of its methods, so only types with method
    // entries can be the target of one.
    registry.add<Button>("Button").ENGINE_FIELD(onClick).ENGINE_FIELD(interactable);
    registry.add<Camera>("Camera")
        .ENGINE_FIELD(fieldOfView)
        .ENGINE_FIELD(nearPlane)
        .ENGINE_FIELD(farPlane)
        .ENGINE_FIELD(background);
    registry.add<Light>("Light").ENGINE_FIELD(color).ENGINE_FIELD(intensity).ENGINE_FIELD(shadows);
    // The file's name "mesh" differs from the member sharedMesh, so the field is given by hand.
    // The generic lambda returns a reference to the member and works for const and non-const
    // components alike.
    registry.add<MeshFilter>("MeshFilter")
        .field(
            "mesh", [](auto& self) -> auto& { return self.sharedMesh; });
    registry.add<MeshRenderer>("MeshRenderer")
        .ENGINE_FIELD(mesh)
        .ENGINE_FIELD(material)
        .ENGINE_FIELD(outline);
    // Uses "mesh" for sharedMesh as MeshFilter does, so files spell the mesh field alike for all
    // three mesh components.
    registry.add<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .field(
            "mesh", [](auto& self) -> auto& { return self.sharedMesh; })
        .ENGINE_FIELD(bones)
        .ENGINE_FIELD(blendShapeWeights)
        .ENGINE_FIELD(material)
        .ENGINE_FIELD(outline);
    registry.add<AnimationController>("AnimationController")
        .ENGINE_FIELD(controller)
        .ENGINE_FIELD(state)
        .ENGINE_FIELD(lookAtHead)
        .ENGINE_FIELD(lookAtSpine);
    // The clip is a plain name that play() resolves, so a name set while a clip runs takes effect
    // at the next play().
    registry.add<ClipPlayer>("ClipPlayer")
        .ENGINE_FIELD(clip)
        .ENGINE_FIELD(playOnActivation)
        .method("play", &ClipPlayer::play)
        .method("stop", &ClipPlayer::stop);
    // Here the clip is an AudioClip, whose decoder also takes null for no sound. Volume and loop
    // are handed to the mix when a sound starts, so setting them later does not reach one already
    // started by this source.
    registry.add<AudioSource>("AudioSource")
        .ENGINE_FIELD(clip)
        .ENGINE_FIELD(volume)
        .ENGINE_FIELD(loop)
        .ENGINE_FIELD(playOnActivation)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
    // The three methods take their places beside the fields so that a button can start, stop or
    // clear an effect.
    registry.add<ParticleEffect>("ParticleEffect")
        .ENGINE_FIELD(duration)
        .ENGINE_FIELD(loop)
        .ENGINE_FIELD(playOnActivation)
        .ENGINE_FIELD(burst)
        .ENGINE_FIELD(rate)
        .ENGINE_FIELD(lifetime)
        .ENGINE_FIELD(speed)
        .ENGINE_FIELD(spreadDegrees)
        .ENGINE_FIELD(size)
        .ENGINE_FIELD(gravity)
        .ENGINE_FIELD(maxParticles)
        .ENGINE_FIELD(additive)
        .ENGINE_FIELD(material)
        .method("play", &ParticleEffect::play)
        .method("stop", &ParticleEffect::stop)
        .method("clear", &ParticleEffect::clear);
    registry.add<DecalProjector>("DecalProjector")
        .ENGINE_FIELD(width)
        .ENGINE_FIELD(height)
        .ENGINE_FIELD(depth)
        .ENGINE_FIELD(material);
    registry.add<LineRenderer>("LineRenderer")
        .ENGINE_FIELD(points)
        .ENGINE_FIELD(width)
        .ENGINE_FIELD(useWorldSpace)
        .ENGINE_FIELD(material);
    registry.add<SplinePath>("SplinePath").ENGINE_FIELD(points).ENGINE_FIELD(closed);
    registry.add<SplineFollower>("SplineFollower")
        .ENGINE_FIELD(path)
        .ENGINE_FIELD(followSpeed)
        .ENGINE_FIELD(loop)
        .ENGINE_FIELD(faceTravel)
        .method("restart", &SplineFollower::restart);
    // The physics components describe their own fields in registerType(); a new one still has to
    // be called from here to be known.
    RigidBody::registerType(registry);
    BoxCollider::registerType(registry);
    SphereCollider::registerType(registry);
    CapsuleCollider::registerType(registry);
    MeshCollider::registerType(registry);
    CharacterJoint::registerType(registry);
    SpringJoint::registerType(registry);
    PhysicsSettings::registerType(registry);
}

} // namespace

void registerEngineTypes() {
    // A local static is initialised once, even when several threads arrive together, so repeated
    // calls do not register the types twice. The comma expression runs the registration and yields
    // the value to store.
    static const bool registered = (registerOnce(), true);
    (void)registered;
}

} // namespace engine
