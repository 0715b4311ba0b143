#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/ControllerAsset.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationController;
class Pose;

// A component that takes part in the look-at pass of the animation controller on its object.
class LookAtListener {
public:
    virtual ~LookAtListener() = default;
    /// Called in every look-at pass, after the animation of the frame and before the look-at turns
    /// the bones: set the controller's look-at weight and position here. The weight falls back to
    /// 0 after each pass.
    virtual void onLookAtPass(AnimationController& controller) = 0;
};

// Plays a controller asset (states of clips, transitions on triggers or at a state's end, float
// parameters that blend clips) on the bones below its object, once per frame after the timed
// calls and routines; then runs the look-at pass, which turns `lookAtSpine` a little and
// `lookAtHead` the rest of the way toward the look-at position, as far as the weight asks (1:
// all the way, up to maxLookAngle). A look-at position within nearestLookDistance of the head, in
// the head's own units, turns nothing: a point on the figure itself gives no direction to look
// in, and turning toward it would swing the head away from that very point. Disabled, it leaves the bones as
// they are. A new asset name in `controller` is picked up on the next frame and starts from its first state
// (or `state` when the new asset has a state of that name).
class AnimationController : public Component {
public:
    static constexpr float maxLookAngleDegrees = 75.0f;
    static constexpr float spineShare = 0.3f;          // of the turn, taken by the upper spine
    static constexpr float nearestLookDistance = 0.5f; // past the head and shoulders of a 1.8 figure

    std::string controller; // the controller asset
    std::string state;      // the state playing now; in data, the state to start in
    Ref<SceneObject> lookAtHead;
    Ref<SceneObject> lookAtSpine;

    void onActivated() override;
    void onDeactivated() override;

    /// Sets a trigger; it stays set until a transition uses it.
    void setTrigger(std::string_view name);
    /// Clears a trigger.
    void resetTrigger(std::string_view name);
    /// Sets a float parameter.
    void setFloat(std::string_view name, float value);
    /// A float parameter's value; 0 for a name the asset does not have.
    float getFloat(std::string_view name);
    /// Plays the state called `name` from its start, also when it is playing already.
    void play(std::string_view name);
    /// Seconds played in the current state.
    float stateTime() const { return time_; }

    /// How strongly the next look-at pass turns the head toward the look-at position, 0 to 1.
    void setLookAtWeight(float weight) { lookAtWeight_ = glm::clamp(weight, 0.0f, 1.0f); }
    /// Where the next look-at pass turns the head, in world space.
    void setLookAtPosition(const glm::vec3& position) { lookAtPosition_ = position; }

    /// Moves the animation on by `seconds` and poses the bones; run by the animation stage.
    void advance(float seconds);
    /// Calls the look-at listeners and turns the head; run by the look-at stage.
    void runLookAtPass();

private:
    // A bone the asset animates, with the values the clips of this frame gave it.
    struct BoneSlot {
        Ref<SceneObject> bone;
        SceneObject* target = nullptr; // what `bone` read as when the bones were read last
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        unsigned char posed = 0; // bit 1: position, bit 2: rotation
    };
    struct BoundClip {
        const AnimationClip* clip;
        std::vector<int> bones; // per curve, into bones_
        float weight = 0.0f;
    };

    bool bind();
    void readBones();
    void enterState(int index);
    void takeTransitions();
    void weighClips(const AnimationState& state, std::vector<BoundClip>& clips) const;
    float stateLength(const std::vector<BoundClip>& clips) const;
    void poseBones(const std::vector<BoundClip>& clips, float normalizedTime);
    void fireEvents(const AnimationClip& clip, float from, float to);
    void callMethod(const std::string& method, int argument);
    void restoreLookAtBones();
    void findListeners();
    glm::quat turnedToward(const Pose& bone, float share) const;
    bool withinReach(const SceneObject& head) const;
    int parameter(std::string_view name, AnimationParameter::Kind kind);

    std::shared_ptr<const ControllerAsset> asset_;
    std::string boundName_;
    std::vector<BoneSlot> bones_;
    std::uint64_t bonesReadAt_ = ~std::uint64_t{0}; // Tracked::endings() then
    std::vector<std::vector<BoundClip>> stateClips_;
    std::vector<float> values_;
    std::vector<bool> triggers_;
    int current_ = -1;
    float time_ = 0.0f;
    bool fresh_ = true;
    float lookAtWeight_ = 0.0f;
    glm::vec3 lookAtPosition_{0.0f};
    glm::quat headRest_{1.0f, 0.0f, 0.0f, 0.0f}, spineRest_{1.0f, 0.0f, 0.0f, 0.0f};
    bool lookAtApplied_ = false;
    bool registered_ = false;
    // The look-at listeners among the object's components, as of its componentChanges().
    struct Listener {
        Component* component;
        LookAtListener* listener;
    };
    std::vector<Listener> listeners_;
    std::uint64_t listenersAt_ = ~std::uint64_t{0};
};

} // namespace engine
