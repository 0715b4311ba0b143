/*
 * Drives the world frame by frame and replaces its scene between frames. advanceFrame moves time
 * on, then runs stages, physics steps, first frames, ticks, timed calls and routines in a fixed
 * order, and endFrame destroys what was queued before it loads a requested scene. The flags
 * inFrame_ and loadingScene_ keep callbacks from replacing the scene under running code. Work that
 * callbacks may add to, such as contacts and first frames, is swapped into a second buffer before
 * it is walked.
 */
#include "engine/Host.h"

#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Routines.h"
#include "engine/TimedCalls.h"

#include <algorithm>
#include <cassert>

namespace engine {

Host::Host(KeyValueStore& store, SceneSource* scenes, std::uint32_t seed) : World(store, scenes, seed) {}

bool Host::loadSceneNow(int buildIndex) {
    if (inFrame_ || loadingScene_ || walkingRoots_ > 0) {
        Log::fault("loadSceneNow(" + std::to_string(buildIndex) +
                   ") refused: the scene cannot be replaced inside a frame, a scene load or a walk of the "
                   "roots; loadScene(" +
                   std::to_string(buildIndex) + ") loads it at the end of the frame");
        return false;
    }
    return replaceScene(buildIndex);
}

// Building the new scene calls components back; they may ask for another load, not perform one.
bool Host::replaceScene(int buildIndex) {
    // Stays set through teardown and building, so a loadSceneNow made from a callback in either is
    // refused.
    loadingScene_ = true;
    // The commit only starts: a load never waits for the disk. Pause and quit still wait.
    store_.startCommit();
    clearScene();
    // Cleared before the build, so a request made while the new scene is being built survives and
    // is served by a later endFrame.
    requestedScene_ = -1;
    const std::uint64_t faultsBefore = Log::faultCount();
    // A host without a scene source fails here as well. By now the old scene has been cleared, so
    // a failed load does not bring it back, and sceneIndex_ keeps its earlier value.
    sceneLoadFailed_ = !scenes_ || !scenes_->buildScene(*this, buildIndex);
    loadingScene_ = false;
    if (sceneLoadFailed_) {
        Log::fault("scene " + std::to_string(buildIndex) + " could not be loaded");
        // Collected after the report above, so the list ends with that message.
        sceneLoadFaults_ = Log::faultsSince(faultsBefore);
        return false;
    }
    sceneLoadFaults_.clear();
    sceneIndex_ = buildIndex;
    ++sceneLoadCount_;
    return true;
}

void Host::clearScene() {
    dropPool();
    // roots() returns a separate vector, so destroying objects does not disturb this loop.
    for (SceneObject* root : roots())
        if (!root->survivesSceneLoad_)
            destroyNow(*root);
    eraseDestroyed();
    // Runs after the destruction, when references to destroyed components test as empty and can be
    // dropped from the queue.
    std::erase_if(pendingFirstFrame_, [](const Ref<Component>& pending) { return !pending; });
}

void Host::endConstruction(std::span<SceneObject* const> roots) {
    assert(constructionDepth_ > 0);
    // Constructions nest: with two open, the first close only lowers the depth to 1, and the roots
    // given to the outermost close are the ones activated.
    if (--constructionDepth_ > 0)
        return;
    for (SceneObject* root : roots)
        if (root->activeInHierarchy())
            propagateActivation(*root);
}

void Host::advanceFrame(float unscaledSeconds) {
    inFrame_ = true;
    // A paused frame skips time, stages and ticks but still ends normally, so queued destruction,
    // a requested scene and the store's commit go ahead.
    if (paused_) {
        endFrame();
        return;
    }
    time_.beginFrame(unscaledSeconds);
    publishedTime_.store(time_.time(), std::memory_order_relaxed);
    audio_->drain();
    runStages(StageSlot::Input);
    runPhysicsTicks();
    // Comes after physics and before the frame ticks, so a component queued during this frame's
    // physics can start in time for its first frame tick.
    runFirstFrames();
    runTicks(Component::FrameTick);
    runStages(StageSlot::MainThread);
    timedCalls_->runDue(time_.time(), time_.frameCount());
    routines_->resumeDue();
    runStages(StageSlot::Animation);
    runStages(StageSlot::LookAt);
    runTicks(Component::LateFrameTick);
    runStages(StageSlot::Render);
    endFrame();
}

FrameStage& Host::addStage(std::unique_ptr<FrameStage> stage) {
    // Taken before the pointer is moved away; the stage itself stays where it is on the heap, so
    // the reference and the slot list's pointer remain good.
    FrameStage& added = *stage;
    stagesBySlot_[static_cast<size_t>(added.slot())].push_back(&added);
    stages_.push_back(std::move(stage));
    return added;
}

std::unique_ptr<FrameStage> Host::removeStage(FrameStage& stage) {
    assert(!inFrame_ && "a stage cannot leave the frame order while the frame runs");
    // Asks the stage for its slot again, so slot() must give the same answer as in addStage or the
    // old list keeps a dangling pointer.
    std::erase(stagesBySlot_[static_cast<size_t>(stage.slot())], &stage);
    auto found = std::find_if(stages_.begin(), stages_.end(),
                              [&](const auto& owned) { return owned.get() == &stage; });
    assert(found != stages_.end() && "the stage was not added to this world");
    std::unique_ptr<FrameStage> removed = std::move(*found);
    stages_.erase(found);
    return removed;
}

// By index: a stage may add another while the slot runs; the new one runs from this slot on.
void Host::runStages(StageSlot slot) {
    std::vector<FrameStage*>& stages = stagesBySlot_[static_cast<size_t>(slot)];
    for (size_t i = 0; i < stages.size(); ++i)
        stages[i]->run(*this);
}

void Host::setPaused(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    if (paused)
        store_.flush();
    // Indexes and rereads both sizes, so onPause may make either vector grow without invalidating
    // the walk.
    for (size_t i = 0; i < objects_.size(); ++i)
        for (size_t c = 0; c < objects_[i]->components_.size(); ++c)
            if (Component* component = objects_[i]->components_[c].get(); component->created_)
                component->onPause(paused);
}

void Host::quit() {
    store_.flush();
}

void Host::queueContact(Component& receiver, Contact contact) {
    contacts_.push_back({Ref<Component>(&receiver), std::move(contact), {}});
}

void Host::queueTrigger(Component& receiver, SceneObject& other) {
    contacts_.push_back({Ref<Component>(&receiver), {}, Ref<SceneObject>(&other)});
}

std::vector<SceneObject*> Host::roots() const {
    std::vector<SceneObject*> found;
    forEachRoot([&](SceneObject* root) { found.push_back(root); });
    return found;
}

void Host::runPhysicsTicks() {
    physicsAccumulator_ += time_.deltaTime();
    // Leftover time carries over: if the step were 0.02, a frame of 0.05 would run two steps and
    // keep 0.01, while a shorter frame may run none.
    while (physicsAccumulator_ >= Time::physicsStep) {
        physicsAccumulator_ -= Time::physicsStep;
        runTicks(Component::PhysicsTick);
        runStages(StageSlot::Physics);
        dispatchContacts();
    }
}

void Host::runFirstFrames() {
    // Repeats until the queue is empty, so components queued by onFirstFrame also start in this
    // frame. An inactive one leaves the queue here without starting.
    while (!pendingFirstFrame_.empty()) {
        firstFrameBatch_.swap(pendingFirstFrame_);
        for (const Ref<Component>& pending : firstFrameBatch_)
            if (Component* component = pending.get();
                component && component->active_ && !component->started_) {
                // Set before the callback, so a component queued twice starts once.
                component->started_ = true;
                component->onFirstFrame();
            }
        firstFrameBatch_.clear();
    }
}

void Host::runTicks(unsigned tick) {
    std::vector<Component*>& tickers = tick == Component::PhysicsTick ? physicsTickers_
                                       : tick == Component::FrameTick ? frameTickers_
                                                                      : lateTickers_;
    // Fixed before the loop, so tickers appended by a callback wait for the next pass. The list
    // must not shrink meanwhile; a null entry is simply skipped.
    size_t count = tickers.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = tickers[i];
        if (!component || !component->active_ || !component->started_)
            continue;
        if (tick == Component::PhysicsTick)
            component->onPhysicsTick();
        else if (tick == Component::FrameTick)
            component->onFrameTick();
        else
            component->onLateFrameTick();
    }
}

// Two buffers trade places, so contacts queued by callbacks wait for the next step and no step
// allocates once the buffers have grown.
void Host::dispatchContacts() {
    dispatching_.swap(contacts_);
    for (const PendingContact& pending : dispatching_) {
        // An earlier callback in this batch may have destroyed or deactivated the receiver, so
        // both are checked at delivery.
        Component* receiver = pending.receiver.get();
        if (!receiver || !receiver->active_)
            continue;
        if (SceneObject* other = pending.triggerOther.get())
            receiver->onTriggerEnter(*other);
        else
            receiver->onContactBegin(pending.contact);
    }
    dispatching_.clear();
}

void Host::endFrame() {
    // Precedes clearing inFrame_, so callbacks during destruction still cannot replace the scene
    // at once. The scene load follows, and the commit comes last.
    destroyQueued();
    inFrame_ = false;
    if (requestedScene_ >= 0)
        replaceScene(requestedScene_);
    store_.commitBetweenFrames();
}

} // namespace engine
