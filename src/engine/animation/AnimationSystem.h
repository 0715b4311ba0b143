#pragma once

#include "engine/FrameStage.h"

#include <vector>

namespace engine {

class AnimationController;
class ClipPlayer;
class World;

// The animation of a world: every active controller and clip player, moved on once a frame in
// the animation slot; the look-at passes follow in the look-at slot, after all animation.
// Components join while active and enabled; the system adds itself to a world on first use.
class AnimationSystem : public FrameStage {
public:
    /// The animation system of `world`, added to it (with its look-at stage) on first use.
    static AnimationSystem& of(World& world);

    void add(AnimationController& controller);
    void remove(AnimationController& controller);
    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);

    StageSlot slot() const override { return StageSlot::Animation; }
    /// Moves every controller and clip player on by the frame's scaled time.
    void run(Host& host) override;
    /// Runs the look-at pass of every controller.
    void runLookAt();

private:
    // Entries leave by being cleared, and the lists close up after a pass, because a component
    // may leave (or join) from inside an animation event.
    template <class T> void leave(std::vector<T*>& list, T& member);
    template <class T> static void compact(std::vector<T*>& list);

    std::vector<AnimationController*> controllers_;
    std::vector<ClipPlayer*> players_;
    bool walking_ = false;
};

} // namespace engine
