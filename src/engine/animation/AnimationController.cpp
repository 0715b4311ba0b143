/*
 * Plays a state machine of keyframed clips on an object's bones and lets components turn the head
 * toward a point on top of that. Work starts in bind, which turns the names in the controller
 * asset into indices and is called first by each entry point that needs the asset. One advance
 * undoes the last look-at, takes a triggered transition, weighs and mixes the state's clips into
 * the bone slots, writes the poses, then fires events and checks for the end of the clip. The
 * look-at pass reads the pose that advance leaves, so it has to run after it.
 */
#include "engine/animation/AnimationController.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"

#include <cmath>

namespace engine {
namespace {

// Bits of a slot's posed mask, telling which channels some clip has keyed in this advance. A
// channel without its bit is not written, so the bone keeps what it has there.
constexpr unsigned char posedPosition = 1, posedRotation = 2;

// The object at `path` ("A/B") below `root`; "" is the root itself.
SceneObject* findBone(SceneObject& root, std::string_view path) {
    // Each round steps down one child: "A/B" finds A, then B below it. A missing child ends the
    // walk with nullptr, which bind stores all the same so that slots stay in step with the
    // asset's bone paths.
    SceneObject* at = &root;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        at = at->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// Normalised time counts laps, so 2.25 in a looping clip of 4 s is 1 s into its third lap, while a
// clip that does not loop holds its last moment from 1 on. Blended clips get the same normalised
// time and so keep in phase whatever their lengths.
float clipTime(const AnimationClip& clip, float normalizedTime) {
    if (clip.length <= 0.0f)
        return 0.0f;
    if (!clip.loop)
        return std::min(normalizedTime, 1.0f) * clip.length;
    return (normalizedTime - std::floor(normalizedTime)) * clip.length;
}

} // namespace

// Nothing is bound here; that waits for the first call that needs the asset.
void AnimationController::onActivated() {
    AnimationSystem::of(world()).add(*this);
    registered_ = true;
}

// Only the registration ends. State, time and triggers stay, so a controller switched on again
// goes on from where it stopped.
void AnimationController::onDeactivated() {
    if (registered_)
        AnimationSystem::of(world()).remove(*this);
    registered_ = false;
}

// Binding first lets parameters be set before the first advance. With no asset the result is -1
// without a warning here; an unknown name or one of the other kind is logged and also gives -1,
// which the callers treat as nothing to do.
int AnimationController::parameter(std::string_view name, AnimationParameter::Kind kind) {
    if (!bind())
        return -1;
    int index = asset_->parameterIndex(name);
    if (index < 0 || asset_->parameters[static_cast<size_t>(index)].kind != kind) {
        Log::warning("the animation controller " + boundName_ + " has no " +
                     (kind == AnimationParameter::Kind::Float ? "float" : "trigger") + " \"" +
                     std::string(name) + "\"");
        return -1;
    }
    return index;
}

// The trigger stays set until a transition uses it or resetTrigger clears it, so one that fits no
// transition from the current state can still act in a later state. Setting it twice before then
// counts once.
void AnimationController::setTrigger(std::string_view name) {
    if (int index = parameter(name, AnimationParameter::Kind::Trigger); index >= 0)
        triggers_[static_cast<size_t>(index)] = true;
}

void AnimationController::resetTrigger(std::string_view name) {
    if (int index = parameter(name, AnimationParameter::Kind::Trigger); index >= 0)
        triggers_[static_cast<size_t>(index)] = false;
}

void AnimationController::setFloat(std::string_view name, float value) {
    if (int index = parameter(name, AnimationParameter::Kind::Float); index >= 0)
        values_[static_cast<size_t>(index)] = value;
}

float AnimationController::getFloat(std::string_view name) {
    int index = parameter(name, AnimationParameter::Kind::Float);
    return index < 0 ? 0.0f : values_[static_cast<size_t>(index)];
}

// Jumps without a transition and leaves pending triggers set. Naming the state already playing
// restarts it; the bones follow at the next advance.
void AnimationController::play(std::string_view name) {
    if (!bind())
        return;
    if (int index = asset_->stateIndex(name); index >= 0)
        enterState(index);
    else
        Log::warning("the animation controller " + boundName_ + " has no state \"" + std::string(name) +
                     "\"");
}

// Binds the asset named by `controller` when that name changed; false while there is none.
bool AnimationController::bind() {
    if (boundName_ == controller)
        return asset_ != nullptr; // a missing asset was reported once; it is not looked up again
    boundName_ = controller;
    asset_ = controller.empty() ? nullptr : world().animations().controller(controller);
    if (!asset_)
        return false;
    // Bones are looked up by path only here, so an object renamed or moved later keeps its slot
    // until another controller is bound.
    bones_.clear();
    for (const std::string& path : asset_->bonePaths)
        bones_.push_back({findBone(object(), path)});
    // A count that matches no real one, so that the next readBones fills the targets of the new
    // slots.
    bonesReadAt_ = ~std::uint64_t{0};
    stateClips_.assign(asset_->states.size(), {});
    // The bone list runs parallel to the clip's curves: curve c writes slot bones[c], which spares
    // poseBones any search by path.
    auto boundClip = [&](const std::shared_ptr<const AnimationClip>& clip) {
        BoundClip bound{clip.get(), {}};
        for (const BoneCurve& curve : clip->curves)
            bound.bones.push_back(asset_->boneIndex(curve.path));
        return bound;
    };
    for (size_t s = 0; s < asset_->states.size(); ++s) {
        const AnimationState& candidate = asset_->states[s];
        if (candidate.clip)
            stateClips_[s].push_back(boundClip(candidate.clip));
        for (const BlendPoint& point : candidate.blend)
            stateClips_[s].push_back(boundClip(point.clip));
    }
    // Values and triggers are both indexed by parameter, whatever its kind. Binding another asset
    // drops what was set under the old one.
    values_.clear();
    for (const AnimationParameter& parameter : asset_->parameters)
        values_.push_back(parameter.defaultValue);
    triggers_.assign(asset_->parameters.size(), false);
    // The state field names the starting state and is overwritten by enterState, so after a change
    // of controller play starts in the state of the same name if there is one, otherwise in the
    // first.
    int start = asset_->stateIndex(state);
    enterState(start >= 0 ? start : 0);
    return true;
}

// Fresh makes the next advance count events at time 0 as passed, which a plain "later than before"
// test would miss.
void AnimationController::enterState(int index) {
    current_ = index;
    state = asset_->states[static_cast<size_t>(index)].name;
    time_ = 0.0f;
    fresh_ = true;
}

// Time is kept unwrapped, in seconds since the state was entered; dividing it by the state's
// length gives the laps that clipTime and fireEvents work with.
void AnimationController::advance(float seconds) {
    if (!bind())
        return;
    restoreLookAtBones();
    takeTransitions();
    std::vector<BoundClip>& clips = stateClips_[static_cast<size_t>(current_)];
    const AnimationState& playing = asset_->states[static_cast<size_t>(current_)];
    weighClips(playing, clips);
    float length = stateLength(clips);
    float before = fresh_ ? -1.0f : time_;
    time_ += seconds * playing.speed;
    fresh_ = false;
    // A state without length counts as finished at once, so one with no clips leaves by its end
    // transition in the same advance.
    float normalized = length > 0.0f ? time_ / length : 1.0f;
    poseBones(clips, normalized);

    // Only the heaviest clip fires events, so a blend of two walks does not sound each step twice.
    // On equal weights the earlier clip wins.
    const BoundClip* dominant = nullptr;
    for (const BoundClip& clip : clips)
        if (!dominant || clip.weight > dominant->weight)
            dominant = &clip;
    int playingState = current_;
    if (dominant && length > 0.0f)
        fireEvents(*dominant->clip, before < 0.0f ? -1.0f : before / length, normalized);
    // An event method may have called play or dropped the controller. The normalised time then
    // belongs to a state already left and must not end the new one.
    if (playingState != current_ || !asset_)
        return;
    // In a blend the first clip's loop flag speaks for all. Time past the end is not carried over:
    // the next state starts at 0.
    bool ended = normalized >= 1.0f && (clips.empty() || !clips.front().clip->loop);
    if (ended)
        for (const AnimationTransition& transition : asset_->transitions)
            if (transition.trigger < 0 && transition.from == current_) {
                enterState(transition.to);
                break;
            }
}

void AnimationController::takeTransitions() {
    // Asset order is priority, and at most one transition is taken per advance; other triggers
    // stay set for later ones. A negative trigger marks an end transition, left to advance, and a
    // from of -1 matches every state.
    for (const AnimationTransition& transition : asset_->transitions) {
        if (transition.trigger < 0 || !triggers_[static_cast<size_t>(transition.trigger)])
            continue;
        if (transition.from == -1 || transition.from == current_) {
            triggers_[static_cast<size_t>(transition.trigger)] = false;
            enterState(transition.to);
            return;
        }
    }
}

// One clip weighs 1; along a blend the two points around the parameter share the weight.
void AnimationController::weighClips(const AnimationState& playing, std::vector<BoundClip>& clips) const {
    if (playing.blend.empty()) {
        for (BoundClip& clip : clips)
            clip.weight = 1.0f;
        return;
    }
    // Clip i is paired with blend point i, with thresholds in rising order. Values outside the
    // range give the end clip full weight. Between thresholds 0 and 2, a value of 0.5 gives a
    // share of 0.25, hence weights 0.75 and 0.25.
    float value = values_[static_cast<size_t>(playing.blendParameter)];
    for (BoundClip& clip : clips)
        clip.weight = 0.0f;
    const auto& points = playing.blend;
    if (value <= points.front().threshold) {
        clips.front().weight = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (value < points[i + 1].threshold) {
            float span = points[i + 1].threshold - points[i].threshold;
            float share = span > 0.0f ? (value - points[i].threshold) / span : 1.0f;
            clips[i].weight = 1.0f - share;
            clips[i + 1].weight = share;
            return;
        }
    clips.back().weight = 1.0f;
}

// The average length by weight: 1 s at 0.75 and 2 s at 0.25 make 1.25 s, so the pace shifts
// smoothly along a blend.
float AnimationController::stateLength(const std::vector<BoundClip>& clips) const {
    float length = 0.0f;
    for (const BoundClip& clip : clips)
        length += clip.weight * clip.clip->length;
    return length;
}

// Mixes the weighed clips bone by bone, in clip order, and writes what they key.
void AnimationController::poseBones(const std::vector<BoundClip>& clips, float normalizedTime) {
    for (BoneSlot& slot : bones_)
        slot.posed = 0;
    float weightSoFar = 0.0f;
    for (const BoundClip& bound : clips) {
        if (bound.weight <= 0.0f)
            continue;
        // A running average: weights 0.75 and 0.25 give shares 1 and 0.25, so the second clip
        // moves the first one's value a quarter of the way. A bone keyed only by the second clip
        // takes its value whole.
        weightSoFar += bound.weight;
        float share = bound.weight / weightSoFar;
        float at = clipTime(*bound.clip, normalizedTime);
        for (size_t c = 0; c < bound.clip->curves.size(); ++c) {
            const BoneCurve& curve = bound.clip->curves[c];
            BoneSlot& slot = bones_[static_cast<size_t>(bound.bones[c])];
            if (!curve.positions.empty()) {
                glm::vec3 value = AnimationClip::sample(curve.positions, at);
                slot.position = slot.posed & posedPosition ? glm::mix(slot.position, value, share) : value;
                slot.posed |= posedPosition;
            }
            if (!curve.rotations.empty()) {
                glm::quat value = AnimationClip::sample(curve.rotations, at);
                slot.rotation = slot.posed & posedRotation ? glm::slerp(slot.rotation, value, share) : value;
                slot.posed |= posedRotation;
            }
        }
    }
    readBones();
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Fetches the pose two bones ahead for writing while this one is written; it affects speed
        // only.
        if (i + 2 < bones_.size() && bones_[i + 2].target)
            __builtin_prefetch(&bones_[i + 2].target->pose.localPosition(), 1);
        const BoneSlot& slot = bones_[i];
        SceneObject* target = slot.posed ? slot.target : nullptr;
        if (!target)
            continue;
        if (slot.posed & posedPosition)
            target->pose.setLocalPosition(slot.position);
        if (slot.posed & posedRotation)
            target->pose.setLocalRotation(slot.rotation);
    }
}

// Reading a Ref waits on its token's memory; a frame of many bones need not, while no life ended.
void AnimationController::readBones() {
    if (bonesReadAt_ == Tracked::endings())
        return;
    bonesReadAt_ = Tracked::endings();
    for (BoneSlot& slot : bones_)
        slot.target = slot.bone.get();
}

// Calls the events passed between the normalised times `from` (exclusive) and `to` (inclusive).
void AnimationController::fireEvents(const AnimationClip& clip, float from, float to) {
    if (clip.events.empty() || clip.length <= 0.0f)
        return;
    int state = current_;
    // For a looping clip of 2 s with an event at 0.5 s, going from 0.9 to 1.3 tries 0.25 in lap 0,
    // already past, and 1.25 in lap 1, which fires. A long step fires an event once per lap
    // passed. Without looping only lap 0 counts, so nothing fires after the end.
    float firstLap = from < 0.0f ? 0.0f : std::floor(from);
    float lastLap = clip.loop ? std::floor(to) : 0.0f;
    for (float lap = firstLap; lap <= lastLap; lap += 1.0f)
        for (const AnimationEvent& event : clip.events) {
            float at = lap + event.time / clip.length;
            bool passed = (from < 0.0f ? at >= lap : at > from) && at <= to;
            if (!passed)
                continue;
            callMethod(event.method, event.argument);
            if (state != current_ || !asset_ || !activeAndEnabled())
                return;
        }
}

// Every component of the object whose type registered `method` hears the event.
void AnimationController::callMethod(const std::string& method, int argument) {
    const auto& components = object().components();
    // Walked by index with the size read anew, since a called method may add components and so
    // invalidate iterators. Disabled components are called too.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (const ComponentMethod* found = component.type() ? component.type()->method(method) : nullptr)
            found->call(component, argument);
    }
}

// Looked up again only when the object's components change, as a cast per component and frame
// costs more than the pass itself.
void AnimationController::findListeners() {
    listenersAt_ = object().componentChanges();
    listeners_.clear();
    for (const auto& component : object().components())
        if (auto* listener = dynamic_cast<LookAtListener*>(component.get()))
            listeners_.push_back({component.get(), listener});
}

void AnimationController::runLookAtPass() {
    // The list is settled before the calls, so a component added by a listener is first heard in
    // the next pass.
    if (listenersAt_ != object().componentChanges())
        findListeners();
    // Components are removed only at the end of the frame, so every listener kept is alive here.
    for (const Listener& entry : listeners_)
        if (entry.component->activeAndEnabled())
            entry.listener->onLookAtPass(*this);
    // Read after the listeners have run, as they may set it in this pass. The weight is cleared at
    // the end, so a look-at must be asked for again for each pass.
    SceneObject* head = lookAtWeight_ > 0.0f ? lookAtHead.get() : nullptr;
    if (head && !withinReach(*head)) {
        headRest_ = head->pose.localRotation();
        // The head's full turn is taken from where the animation left it; the spine then takes its
        // share, and the head ends where its own turn put it.
        glm::quat headTurned = turnedToward(head->pose, 1.0f);
        if (SceneObject* spine = lookAtSpine.get()) {
            spineRest_ = spine->pose.localRotation();
            spine->pose.setRotation(turnedToward(spine->pose, spineShare));
        }
        head->pose.setRotation(headTurned);
        lookAtApplied_ = true;
    }
    lookAtWeight_ = 0.0f;
}

bool AnimationController::withinReach(const SceneObject& head) const {
    // Measured in the head's own space, so its scale counts: for a head scaled by 2, a target 1
    // world unit away is at 0.5. A target that near leaves head and spine unturned.
    glm::vec3 local = glm::inverse(head.pose.worldMatrix()) * glm::vec4(lookAtPosition_, 1.0f);
    return glm::length(local) < nearestLookDistance;
}

// The world rotation of `bone` turned by `share` of the weighted, limited angle between its
// forward (+z) and the target.
glm::quat AnimationController::turnedToward(const Pose& bone, float share) const {
    glm::quat rotation = bone.rotation();
    glm::vec3 toTarget = lookAtPosition_ - bone.position();
    float distance = glm::length(toTarget);
    if (distance < 1e-6f)
        return rotation;
    glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 direction = toTarget / distance;
    // Rounding can push the dot product just past 1, where acos would give NaN.
    float cosine = glm::clamp(glm::dot(forward, direction), -1.0f, 1.0f);
    glm::vec3 axis = glm::cross(forward, direction);
    float strength = lookAtWeight_ * share;
    // The whole turn within the limit is the half-way quaternion between the two directions,
    // which needs no trigonometry.
    if (strength >= 1.0f && cosine >= std::cos(glm::radians(maxLookAngleDegrees)))
        return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z)) * rotation;
    // The limit applies before the strength: a target 90 degrees off with a limit of 60, weight
    // 0.5 and share 0.5 turns the bone by 15 degrees.
    float angle = std::acos(cosine);
    if (angle < 1e-5f)
        return rotation;
    // A target straight behind gives no cross product to turn about, so the bone's own up axis is
    // used.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    float turn = std::min(angle, glm::radians(maxLookAngleDegrees)) * strength;
    return glm::angleAxis(turn, axis) * rotation;
}

// The look-at turned the bones on top of the animation; put them back before animating again,
// so that a bone no clip keys does not keep turning further frame after frame.
void AnimationController::restoreLookAtBones() {
    if (!lookAtApplied_)
        return;
    // Both rests are local rotations, so the order of the two does not matter. A bone gone since
    // the look-at is passed over.
    if (SceneObject* head = lookAtHead.get())
        head->pose.setLocalRotation(headRest_);
    if (SceneObject* spine = lookAtSpine.get())
        spine->pose.setLocalRotation(spineRest_);
    lookAtApplied_ = false;
}

} // namespace engine
