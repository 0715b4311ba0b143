/*
 * Plays a clip as an offset on a base pose: play() records the object's local pose, advance()
 * writes base plus sampled curves, and stop() writes the base back. The AnimationSystem holds the
 * player from activation to deactivation, so advance() returns early while nothing plays.
 * Deactivation stops the clip before it unregisters, which leaves the object at its base pose.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"

#include <cmath>

namespace engine {

void ClipPlayer::onActivated() {
    AnimationSystem::of(world()).add(*this);
    registered_ = true;
    if (playOnActivation)
        play();
}

void ClipPlayer::onDeactivated() {
    stop();
    if (registered_)
        AnimationSystem::of(world()).remove(*this);
    registered_ = false;
}

void ClipPlayer::play() {
    // The clip is looked up again only when the name differs from the last one tried, even if that
    // lookup gave null.
    if (boundName_ != clip) {
        boundName_ = clip;
        clip_ = clip.empty() ? nullptr : world().animations().clip(clip);
    }
    if (!clip_)
        return;
    // A restart keeps the old base, since the current pose already contains the clip's offset and
    // would make it add up.
    if (!playing_) {
        basePosition_ = object().pose.localPosition();
        baseRotation_ = object().pose.localRotation();
    }
    time_ = 0.0f;
    playing_ = true;
}

void ClipPlayer::stop() {
    if (!playing_)
        return;
    playing_ = false;
    object().pose.setLocalPosition(basePosition_);
    object().pose.setLocalRotation(baseRotation_);
}

void ClipPlayer::advance(float seconds) {
    if (!playing_)
        return;
    time_ += seconds;
    if (!clip_->loop && time_ >= clip_->length) {
        stop();
        return;
    }
    // A loop wraps: time 2.5 with length 1 samples at 0.5. A zero length would make fmod return
    // NaN.
    float at = clip_->length > 0.0f ? std::fmod(time_, clip_->length) : 0.0f;
    glm::vec3 offset(0.0f);
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    for (const BoneCurve& curve : clip_->curves)
        if (curve.path.empty()) {
            if (!curve.positions.empty())
                offset = AnimationClip::sample(curve.positions, at);
            if (!curve.rotations.empty())
                turn = AnimationClip::sample(curve.rotations, at);
        }
    object().pose.setLocalPosition(basePosition_ + offset);
    // With the turn on the right, it happens about the object's own base axes.
    object().pose.setLocalRotation(baseRotation_ * turn);
}

} // namespace engine
