#pragma once

#include <memory>
#include <vector>

namespace engine {

class SceneObject;
class Template;

// One instance of a pooled template: its objects by slot (the template's order of objects) and,
// while it waits for its next use, the objects themselves.
struct PooledInstance {
    const Template* source = nullptr;
    std::vector<SceneObject*> slots;                   // none where an object left the instance
    std::vector<std::unique_ptr<SceneObject>> waiting; // by slot while out of play, else empty
    bool whole = true; // no object or component of it was destroyed on its own
};

// The instances a world keeps of the templates it pools, in play and waiting. It only keeps the
// books; the world moves the objects.
class InstancePool {
public:
    /// Whether instances of `source` are kept.
    bool keeps(const Template& source) const;
    /// Starts keeping instances of `source`.
    void keep(const Template& source);
    /// Records a new instance of a kept template, from its objects by slot.
    PooledInstance& add(const Template& source, std::vector<SceneObject*> slots);
    /// The waiting instance of `source` that waited last, now counted in play, or nullptr.
    PooledInstance* take(const Template& source);
    /// Counts an instance, its objects in `waiting`, as waiting for its next use.
    void putBack(PooledInstance& instance);
    /// Forgets an instance in play.
    void forget(const PooledInstance& instance);
    /// How many objects the waiting instances hold.
    size_t waitingObjects() const { return waitingObjects_; }
    /// Every instance, in play or waiting.
    const std::vector<std::unique_ptr<PooledInstance>>& instances() const { return instances_; }
    /// Forgets every template and instance, freeing the objects of those waiting.
    void clear();

private:
    std::vector<const Template*> kept_;
    std::vector<std::unique_ptr<PooledInstance>> instances_;
    std::vector<PooledInstance*> waiting_;
    size_t waitingObjects_ = 0;
};

} // namespace engine
