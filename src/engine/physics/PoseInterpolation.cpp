/*
 * Blends the placements of dynamic bodies from either side of a physics step into rigid moves that
 * drawing lays over the real poses. run notes the placements before the step, StepEnd passes on to
 * stepEnded for those after it, beginDraw works out the moves for one frame, and drawnMove and
 * drawnMatrix look them up. Each stage relies on the one before, since the order that run gives
 * records_ serves the search in stepEnded and carries over into moved_.
 */
#include "engine/physics/PoseInterpolation.h"

#include "engine/Host.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {
namespace {

template <class Entry> bool byPose(const Entry& entry, const Pose* pose) {
    return entry.pose < pose;
}

glm::mat4 placed(const glm::vec3& position, const glm::quat& rotation) {
    glm::mat4 matrix = glm::mat4_cast(rotation);
    matrix[3] = glm::vec4(position, 1.0f);
    return matrix;
}

} // namespace

void PoseInterpolation::StepEnd::run(Host& host) {
    interpolation_.stepEnded(host);
}

PoseInterpolation::Placement PoseInterpolation::placementOf(const Pose& pose) {
    return {pose.position(), pose.rotation()};
}

// Whatever moved a body before the step (the game, a reset, the last step) is where its drawing
// starts from, so a jump made between steps never shows as a slide.
void PoseInterpolation::run(Host& host) {
    records_.clear();
    host.physics().forEachDynamicObject([this](SceneObject& object) {
        const Placement now = placementOf(object.pose);
        records_.push_back({&object, &object.pose, now, now, false});
    });
    std::sort(records_.begin(), records_.end(),
              [](const Record& a, const Record& b) { return a.pose < b.pose; });
}

// A body that became dynamic during the step has no placement before it and is drawn as it stands.
void PoseInterpolation::stepEnded(Host& host) {
    host.physics().forEachDynamicObject([this](SceneObject& object) {
        auto found = std::lower_bound(records_.begin(), records_.end(), &object.pose, byPose<Record>);
        if (found != records_.end() && found->pose == &object.pose) {
            found->after = placementOf(object.pose);
            found->stepped = true;
        }
    });
    // Read after the step's own pose writes, so that beginDraw takes only later changes as a
    // reason to skip blending.
    endedAt_ = Pose::changeClock();
}

void PoseInterpolation::beginDraw(float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    moved_.clear();
    for (const Record& record : records_) {
        // The object is checked before record.pose is followed, as that is a bare pointer into the
        // object.
        const SceneObject* object = record.object.get();
        if (!record.stepped || !object || record.pose->changedSince(endedAt_))
            continue;
        const Placement& from = record.before;
        const Placement& to = record.after;
        if (from.position == to.position && from.rotation == to.rotation)
            continue;
        const glm::mat4 drawn = placed(glm::mix(from.position, to.position, fraction),
                                       glm::slerp(from.rotation, to.rotation, fraction));
        // Undoing the after placement first makes the move usable for riders too. With x going
        // from 2 to 4 and a fraction of 0.25, the body is drawn at 2.5, a move of -1.5, so a rider
        // at x 5 is drawn at 3.5.
        moved_.push_back({record.pose, drawn * glm::inverse(placed(to.position, to.rotation))});
    }
}

glm::mat4 PoseInterpolation::drawnMove(const Pose& pose) const {
    if (!moved_.empty())
        for (const Pose* rider = &pose; rider; rider = rider->parent()) {
            auto found = std::lower_bound(moved_.begin(), moved_.end(), rider, byPose<Moved>);
            if (found != moved_.end() && found->pose == rider)
                return found->move;
        }
    return glm::mat4(1.0f);
}

glm::mat4 PoseInterpolation::drawnMatrix(const Pose& pose) const {
    return moved_.empty() ? pose.worldMatrix() : drawnMove(pose) * pose.worldMatrix();
}

} // namespace engine
