#include "engine/Pose.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Pose::localMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), localPosition);
    matrix *= glm::mat4_cast(localRotation);
    return glm::scale(matrix, localScale);
}

glm::mat4 Pose::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Pose::position() const { return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition; }

void Pose::setPosition(const glm::vec3& world) {
    localPosition = parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Pose::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Pose::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Pose::lookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 forward = target - position();
    if (glm::length(forward) < 1e-6f)
        return;
    setRotation(glm::quatLookAtLH(glm::normalize(forward), up));
}

void Pose::setLocalEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 radians = glm::radians(degrees);
    localRotation = glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                    glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

void Pose::attach(Pose* parent) {
    detach();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
}

void Pose::detach() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

} // namespace engine
