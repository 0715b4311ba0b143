#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class SceneObject;

// Where a scene object stands: its local position, rotation and scale relative to its parent, and
// the links of the pose tree. Every change of the local values (or of the parent) takes a stamp
// from a program-wide change clock and touches nothing else. The world matrix is cached with the
// newest stamp along its chain of parents; a read after any change compares that stamp with the
// chain's, parents first, and recomputes only the matrices whose chain moved, each from its
// parent's and its own local matrix, which is cached too and made again only after its own values
// changed. A system that saved the clock can later ask a pose whether it moved since.
class Pose {
public:
    explicit Pose(SceneObject& owner) : owner_(owner) {}
    Pose(const Pose&) = delete;
    Pose& operator=(const Pose&) = delete;

    /// The scene object this pose belongs to.
    SceneObject& object() const { return owner_; }
    /// The parent pose, or nullptr for a root.
    Pose* parent() const { return parent_; }
    /// The child poses in order.
    const std::vector<Pose*>& children() const { return children_; }
    /// The child at `index`, or nullptr when there is none.
    Pose* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }

    /// Position relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void setLocalPosition(const glm::vec3& position);
    /// Rotation relative to the parent.
    const glm::quat& localRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent.
    void setLocalRotation(const glm::quat& rotation);
    /// Scale relative to the parent.
    const glm::vec3& localScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void setLocalScale(const glm::vec3& scale);
    /// Sets the local rotation from Euler angles in degrees (applied z, then x, then y).
    void setLocalEulerDegrees(const glm::vec3& degrees);

    /// Local-to-parent transform.
    glm::mat4 localMatrix() const;
    /// Local-to-world transform, recomputed only after a change to this pose or an ancestor.
    const glm::mat4& worldMatrix() const {
        refreshIfStale();
        return world_;
    }
    /// World position.
    glm::vec3 position() const { return glm::vec3(worldMatrix()[3]); }
    /// Moves the object so that its world position is `world`.
    void setPosition(const glm::vec3& world);
    /// World rotation, composed on demand: most matrices refreshed are never asked for it.
    const glm::quat& rotation() const {
        refreshIfStale();
        if (rotationStamp_ != worldStamp_)
            composeRotation();
        return worldRotation_;
    }
    /// Turns the object so that its world rotation is `world`.
    void setRotation(const glm::quat& world);
    /// Turns the object so that its forward axis (+z) points at `target`.
    void lookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

    /// Starts fetching what a read of the world values touches, for a loop that reads this pose
    /// a little later: the links, the stamps and the world and local values lead the pose.
    void prefetch() const {
        const char* end = reinterpret_cast<const char*>(&children_);
        for (const char* at = reinterpret_cast<const char*>(this); at < end; at += 64)
            __builtin_prefetch(at);
    }

    /// The change clock now; save it, then ask changedSince with it later.
    static std::uint64_t changeClock() { return clock_; }
    /// Whether this pose's world transform changed (its own values, its parent link or an
    /// ancestor's values) after the clock read `stamp`.
    bool changedSince(std::uint64_t stamp) const;
    /// How many world matrices have been computed in this program, for measurements.
    static std::uint64_t recomputedMatrices() { return recomputed_; }

private:
    friend class SceneObject;
    friend class World;
    void attach(Pose* parent);
    void detach();
    void changed() { changedAt_ = ++clock_; }
    void localChanged() {
        localStale_ = true;
        changed();
    }
    // Inline, as every read passes here: with no change anywhere since the last check, the cached
    // matrix holds.
    void refreshIfStale() const {
        if (checkedAt_ != clock_)
            refresh();
    }
    void refresh() const;
    void composeRotation() const;

    static inline std::uint64_t clock_ = 0;
    static inline std::uint64_t recomputed_ = 0;

    // In the order the frame reads them, so that a read touches few cache lines: the physics sync
    // reads the links, the stamps and the world values; a refresh also reads the local values.
    Pose* parent_ = nullptr;
    std::uint64_t changedAt_ = 0;
    static constexpr std::uint64_t never = ~std::uint64_t{0};
    mutable std::uint64_t checkedAt_ = never;  // the clock when the cache was last found true
    mutable std::uint64_t worldStamp_ = never; // the newest change of the chain the cache holds
    SceneObject& owner_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // The local matrix, made again only after a local value changed: a refresh after an ancestor
    // moved reuses it.
    mutable glm::mat4 localMatrix_{1.0f};
    mutable bool localStale_ = false;
    mutable std::uint64_t rotationStamp_ = never; // the chain's change that worldRotation_ holds
    std::vector<Pose*> children_;
};

} // namespace engine
