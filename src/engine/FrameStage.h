#pragma once

namespace engine {

class Host;
class SceneObject;

// The places in one frame where systems such as physics, UI events, animation and rendering run.
// Everything else in the frame (input, the components' ticks, timed calls, routines, the end of the
// frame) is the host's own; see Host for the whole order.
enum class StageSlot {
    Input,      // at the start of the frame, after time advances and finished sounds drain
    Physics,    // once per fixed physics step: after the physics ticks, before the step's contacts
    MainThread, // after the frame ticks, before timed calls and routines
    Animation,  // after timed calls and routines
    LookAt,     // after animation, before the late frame ticks
    Render,     // after the late frame ticks, before the end-of-frame destruction and scene load
};

// A system that runs at a fixed point of every frame. Registered on the world with
// Host::addStage; stages of one slot run in the order they were added, and none runs while the
// world is paused. A stage must not destroy the world's objects directly: it marks them, as
// components do, and they go at the end of the frame.
class FrameStage {
public:
    virtual ~FrameStage() = default;

    /// Where in the frame this stage runs; asked once, when it is added.
    virtual StageSlot slot() const = 0;
    /// Does the stage's work for this frame, or for one fixed step of Time::physicsStep in the
    /// physics slot.
    virtual void run(Host& host) = 0;
    /// Hears that `subtree` was just given another parent, for a stage that files objects by
    /// their place in the tree.
    virtual void reparented([[maybe_unused]] SceneObject& subtree) {}
};

} // namespace engine
