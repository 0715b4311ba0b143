/*
 * Passes a component's switching, timed calls and routines on to the world of its object, so the
 * component must be attached before these are used.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TimedCalls.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace engine {

World& Component::world() const {
    return object_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // The flag changes before the callbacks, so they already see the new state.
    enabled_ = enabled;
    // Before creation or under an inactive object, only the flag changes.
    if (!created_ || !object_->activeInHierarchy())
        return;
    if (enabled)
        world().activate(*this);
    else
        world().deactivate(*this);
}

bool Component::activeAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

void Component::invoke(std::string_view method, float delaySeconds) {
    invoke(method, delaySeconds, 0);
}

void Component::invoke(std::string_view method, float delaySeconds, int argument) {
    const ComponentMethod* target = type_ ? type_->method(method) : nullptr;
    // Debug builds stop here; with asserts off, the call is logged and dropped.
    assert(target && "timed call of a method that its component type did not register");
    if (!target) {
        Log::fault("timed call of unregistered method " + std::string(method));
        return;
    }
    World& owner = world();
    // A negative delay counts as zero: at time 10, a delay of -1 is due at 10.
    double due = owner.time().time() + (delaySeconds > 0.0f ? delaySeconds : 0.0f);
    owner.timedCalls_->schedule(*this, *target, argument, due, owner.time().frameCount());
}

void Component::startRoutine(Routine routine) {
    world().startRoutine(*this, std::move(routine));
}

} // namespace engine
