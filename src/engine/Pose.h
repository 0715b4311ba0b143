#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class SceneObject;

// Where a scene object stands: its local position, rotation and scale relative to its parent, and
// the links of the pose tree. World values are derived by walking up the tree on demand.
class Pose {
public:
    explicit Pose(SceneObject& owner) : owner_(owner) {}
    Pose(const Pose&) = delete;
    Pose& operator=(const Pose&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    /// The scene object this pose belongs to.
    SceneObject& object() const { return owner_; }
    /// The parent pose, or nullptr for a root.
    Pose* parent() const { return parent_; }
    /// The child poses in order.
    const std::vector<Pose*>& children() const { return children_; }
    /// The child at `index`, or nullptr when there is none.
    Pose* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }

    /// Local-to-parent transform.
    glm::mat4 localMatrix() const;
    /// Local-to-world transform.
    glm::mat4 worldMatrix() const;
    /// World position.
    glm::vec3 position() const;
    /// Moves the object so that its world position is `world`.
    void setPosition(const glm::vec3& world);
    /// World rotation.
    glm::quat rotation() const;
    /// Turns the object so that its world rotation is `world`.
    void setRotation(const glm::quat& world);
    /// Turns the object so that its forward axis (+z) points at `target`.
    void lookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
    /// Sets the local rotation from Euler angles in degrees (applied z, then x, then y).
    void setLocalEulerDegrees(const glm::vec3& degrees);

private:
    friend class SceneObject;
    friend class World;
    void attach(Pose* parent);
    void detach();

    SceneObject& owner_;
    Pose* parent_ = nullptr;
    std::vector<Pose*> children_;
};

} // namespace engine
