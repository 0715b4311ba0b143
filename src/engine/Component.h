#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

#include <array>
#include <glm/glm.hpp>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

class Collider;
class SceneObject;
class World;
class ComponentType;

// One point where two colliders touch, as one party sees it.
struct ContactPoint {
    glm::vec3 point{0.0f};   // on the other party's surface
    glm::vec3 normal{0.0f};  // unit, from the other party into this one
    glm::vec3 impulse{0.0f}; // the impulse this party took at the point during the step
    float separation = 0.0f; // negative while the colliders overlap
};

// What a physics contact tells each of the two parties that began to touch.
struct Contact {
    static constexpr int maxPoints = 4;
    /// The hit object: the other party's rigid body's object, else its collider's object.
    Ref<SceneObject> other;
    /// The other party's collider and this party's collider that touched first.
    Ref<Collider> otherCollider;
    Ref<Collider> collider;
    std::array<ContactPoint, maxPoints> points{};
    int pointCount = 0;
    /// The sum of the points' impulses.
    glm::vec3 impulse{0.0f};

    /// The contact points, first touching first.
    std::span<const ContactPoint> contactPoints() const { return {points.data(), size_t(pointCount)}; }
};

// A piece of behaviour attached to a scene object. The world calls it back in this order:
//
//   onCreated      once, the first time its object is active in the hierarchy (all fields set);
//   onPause(false) right after onCreated: every component hears a resume once when it is created;
//   onActivated    each time it becomes active and enabled;
//   onFirstFrame   once, at the start of the first frame in which it is active and enabled,
//                  before its first frame tick;
//   onPhysicsTick  every fixed 0.02 s physics step, before the step; contacts and triggers
//                  (onContactBegin, onTriggerEnter) after the step;
//   onFrameTick    every frame; onLateFrameTick after every frame tick and animation of the frame;
//   onDeactivated  each time it stops being active and enabled (also before it is destroyed);
//   onDestroyed    once, at the end of the frame it was destroyed in, if onCreated ran;
//   onPause        when the app is paused (true) or resumed (false).
//
// Ticks are opt-in: the world lists a component for a tick only when its class overrides it, so a
// component without a frame tick costs nothing per frame.
class Component : public Tracked {
public:
    virtual ~Component() = default;

    virtual void onCreated() {}
    virtual void onActivated() {}
    virtual void onFirstFrame() {}
    virtual void onPhysicsTick() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onTriggerEnter(SceneObject&) {}
    virtual void onFrameTick() {}
    virtual void onLateFrameTick() {}
    virtual void onDeactivated() {}
    virtual void onDestroyed() {}
    virtual void onPause(bool) {}

    /// The scene object this component is attached to.
    SceneObject& object() const { return *object_; }
    /// The world of its scene object.
    World& world() const;
    /// The registered type, or nullptr for a type that was never registered.
    const ComponentType* type() const { return type_; }

    /// Whether the component itself is switched on (its object may still be inactive).
    bool enabled() const { return enabled_; }
    /// Switches the component on or off, with activation callbacks when that changes its state.
    void setEnabled(bool enabled);
    /// Whether it is enabled and its object is active in the hierarchy.
    bool activeAndEnabled() const;
    /// Whether its class listens for contacts or triggers.
    bool hearsContacts() const { return (ticks_ & Contacts) != 0; }

    /// Calls the registered method `method` of this component after `delaySeconds` of game time,
    /// on a later frame. The call is dropped only if the object is destroyed first.
    void invoke(std::string_view method, float delaySeconds);
    /// Calls `method` with an integer argument after `delaySeconds` of game time.
    void invoke(std::string_view method, float delaySeconds, int argument);
    /// Starts a timed routine: it runs at once up to its first wait and stops when the object is
    /// deactivated or destroyed.
    void startRoutine(Routine routine);

    /// Which ticks a class overrides; used by the world to list it.
    enum Tick : unsigned { PhysicsTick = 1, FrameTick = 2, LateFrameTick = 4, Contacts = 8 };
    template <class T> static constexpr unsigned ticksOf();

protected:
    // A component's value is its fields: copying one (a pooled instance reset to a new one's
    // values) leaves its object, type, switches and callback state as they are.
    Component& operator=(const Component&) { return *this; }

private:
    friend class SceneObject;
    friend class World;
    friend class Host;

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    unsigned ticks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool active_ = false;  // between onActivated and onDeactivated
    bool started_ = false; // onFirstFrame ran
    bool destroying_ = false;
};

template <class T> constexpr unsigned Component::ticksOf() {
    unsigned ticks = 0;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsTick), void (Component::*)()>)
        ticks |= PhysicsTick;
    if constexpr (!std::is_same_v<decltype(&T::onFrameTick), void (Component::*)()>)
        ticks |= FrameTick;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrameTick), void (Component::*)()>)
        ticks |= LateFrameTick;
    if constexpr (!std::is_same_v<decltype(&T::onContactBegin), void (Component::*)(const Contact&)> ||
                  !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(SceneObject&)>)
        ticks |= Contacts;
    return ticks;
}

} // namespace engine
