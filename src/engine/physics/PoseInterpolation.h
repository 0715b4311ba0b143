#pragma once

#include "engine/FrameStage.h"
#include "engine/Ref.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class Pose;
class SceneObject;

// Where drawing shows the bodies that physics moves. Physics steps at a fixed rate and the screen
// draws at its own, so a body drawn as the last step left it stands still in a frame without a
// step and jumps in one with two. This keeps every dynamic body's world placement from before and
// after each step, and a frame draws the body between the two by how far game time has run into
// the next step (a step behind, the usual fixed-step way); what rides on the body moves with it. A
// body moved after the step (reset, reused from a pool, animated, made anew) is drawn where it
// stands, so nothing smears across a jump. Simulation, queries and game logic see only real poses.
//
// Runs in the physics slot on both sides of the physics world: this stage before it, its StepEnd
// after it.
class PoseInterpolation : public FrameStage {
public:
    // The half that runs right after each step.
    class StepEnd : public FrameStage {
    public:
        explicit StepEnd(PoseInterpolation& interpolation) : interpolation_(interpolation) {}
        StageSlot slot() const override { return StageSlot::Physics; }
        void run(Host& host) override;

    private:
        PoseInterpolation& interpolation_;
    };

    StageSlot slot() const override { return StageSlot::Physics; }
    /// Keeps each dynamic body's placement as the step starts.
    void run(Host& host) override;
    /// Keeps each dynamic body's placement as the step ends.
    void stepEnded(Host& host);

    /// Readies the poses of the frame to draw, `fraction` (0 to 1) of the way from the placements
    /// before the last step to those after it.
    void beginDraw(float fraction);
    /// The rigid move, in world space, from where `pose` stands to where it is drawn: the move of the
    /// nearest body it rides on (itself included), else none.
    glm::mat4 drawnMove(const Pose& pose) const;
    /// The world matrix to draw `pose` with.
    glm::mat4 drawnMatrix(const Pose& pose) const;

private:
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
    };
    struct Record {
        Ref<SceneObject> object;
        const Pose* pose;
        Placement before, after;
        bool stepped; // it was still a dynamic body as the step ended
    };
    // A body drawn away from its pose: the rigid move from where it stands to where it is drawn.
    struct Moved {
        const Pose* pose;
        glm::mat4 move;
    };

    static Placement placementOf(const Pose& pose);

    std::vector<Record> records_; // by pose address once the step ended
    std::vector<Moved> moved_;    // by pose address
    std::uint64_t endedAt_ = 0;   // the pose change clock as the last step ended
};

} // namespace engine
