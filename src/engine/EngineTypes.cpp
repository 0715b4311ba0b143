/*
 * Fills the one shared TypeRegistry with the engine's component types for UI, rendering,
 * animation, audio and physics, tying the names used in data to C++ members. registerEngineTypes
 * guards a single run of registerOnce, which lists most types itself by chaining calls on what add
 * returns and hands the registry to the physics types so that they list their own. The strings are
 * the contract with data files: renaming a C++ member leaves them valid, while changing a string
 * breaks the data that uses it.
 */
#include "engine/EngineTypes.h"

#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshCodec.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/ButtonActionCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

void registerOnce() {
    TypeRegistry& registry = TypeRegistry::instance();
    registry.add<UiRect>("UiRect")
        .field("anchor", &UiRect::anchor)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("size", &UiRect::size);
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color);
    registry.add<Image>("Image").field("color", &Image::color).field("icon", &Image::icon);
    registry.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("fillColor", &Slider::fillColor)
        .field("backgroundColor", &Slider::backgroundColor);
    registry.add<Button>("Button")
        .field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearPlane", &Camera::nearPlane)
        .field("farPlane", &Camera::farPlane)
        .field("background", &Camera::background);
    // The data name differs from the member here: data says "mesh" and the value lands in
    // sharedMesh. SkinnedMeshRenderer below does the same.
    registry.add<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::sharedMesh);
    // Material and outline spell out their value type, while mesh leaves it to be deduced from the
    // pointer passed in.
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field<Material>("material", &MeshRenderer::material)
        .field<bool>("outline", &MeshRenderer::outline);
    registry.add<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights)
        .field<Material>("material", &SkinnedMeshRenderer::material)
        .field<bool>("outline", &SkinnedMeshRenderer::outline);
    registry.add<AnimationController>("AnimationController")
        .field("controller", &AnimationController::controller)
        .field("state", &AnimationController::state)
        .field("lookAtHead", &AnimationController::lookAtHead)
        .field("lookAtSpine", &AnimationController::lookAtSpine);
    // Besides its fields, this type exposes play and stop by name, as AudioSource does below.
    registry.add<ClipPlayer>("ClipPlayer")
        .field("clip", &ClipPlayer::clip)
        .field("playOnActivation", &ClipPlayer::playOnActivation)
        .method("play", &ClipPlayer::play)
        .method("stop", &ClipPlayer::stop);
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnActivation", &AudioSource::playOnActivation)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
    // From here on each type describes itself, so a new physics field belongs in that type's
    // registerType and not in this list.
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
    // The comma expression runs registerOnce and then yields true to initialise the static. The
    // language runs that initialiser once, even when threads race to it, and tries again on the
    // next call if it threw. Nothing inside registerOnce may call back into this function, since
    // re-entering the initialiser is undefined.
    static const bool registered = (registerOnce(), true);
    (void)registered;
}

} // namespace engine
