/*
 * Moves a world's controllers and clip players on once a frame, then runs the controllers' look-at
 * passes from a second stage. Both passes walk lists of plain pointers that the system does not
 * own, so a component must be removed before it is destroyed. While a pass runs, `walking_` is set
 * and removal only blanks an entry; the gaps close when the pass ends.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/Host.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/ClipPlayer.h"

#include <algorithm>

namespace engine {
namespace {

// Runs the look-at passes after every animation of the frame.
class LookAtStage : public FrameStage {
public:
    explicit LookAtStage(AnimationSystem& animation) : animation_(animation) {}
    StageSlot slot() const override { return StageSlot::LookAt; }
    void run(Host&) override { animation_.runLookAt(); }

private:
    AnimationSystem& animation_;
};

} // namespace

AnimationSystem& AnimationSystem::of(World& world) {
    Host& host = Host::of(world);
    if (auto* found = host.stage<AnimationSystem>())
        return *found;
    // The look-at stage keeps a reference to the system, so the system has to be added first.
    auto& added = host.addStage<AnimationSystem>();
    host.addStage<LookAtStage>(added);
    return added;
}

void AnimationSystem::add(AnimationController& controller) {
    controllers_.push_back(&controller);
}

void AnimationSystem::remove(AnimationController& controller) {
    leave(controllers_, controller);
}

void AnimationSystem::add(ClipPlayer& player) {
    players_.push_back(&player);
}

void AnimationSystem::remove(ClipPlayer& player) {
    leave(players_, player);
}

void AnimationSystem::run(Host& host) {
    float seconds = host.time().deltaTime();
    walking_ = true;
    // Walks by index because a component may join during advance and make the vector reallocate; a
    // controller that joins here is moved on in this same pass.
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (AnimationController* controller = controllers_[i])
            controller->advance(seconds);
    for (size_t i = 0; i < players_.size(); ++i)
        if (ClipPlayer* player = players_[i])
            player->advance(seconds);
    walking_ = false;
    compact(controllers_);
    compact(players_);
}

void AnimationSystem::runLookAt() {
    walking_ = true;
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (AnimationController* controller = controllers_[i])
            controller->runLookAtPass();
    walking_ = false;
    compact(controllers_);
}

template <class T> void AnimationSystem::leave(std::vector<T*>& list, T& member) {
    std::replace(list.begin(), list.end(), &member, static_cast<T*>(nullptr));
    if (!walking_)
        compact(list);
}

template <class T> void AnimationSystem::compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

} // namespace engine
