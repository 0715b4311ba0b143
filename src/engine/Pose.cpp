#include "engine/Pose.h"

#include <algorithm>

namespace engine {

void Pose::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    localChanged();
}

void Pose::setLocalRotation(const glm::quat& rotation) {
    localRotation_ = rotation;
    localChanged();
}

void Pose::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    localChanged();
}

void Pose::setLocalEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 radians = glm::radians(degrees);
    setLocalRotation(glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                     glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                     glm::angleAxis(radians.z, glm::vec3(0, 0, 1)));
}

// Translation, rotation and scale written straight into their columns: the same matrix as their
// product, without the products.
glm::mat4 Pose::localMatrix() const {
    glm::mat3 turn = glm::mat3_cast(localRotation_);
    return {glm::vec4(turn[0] * localScale_.x, 0.0f), glm::vec4(turn[1] * localScale_.y, 0.0f),
            glm::vec4(turn[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f)};
}

void Pose::setPosition(const glm::vec3& world) {
    setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f))
                             : world);
}

void Pose::setRotation(const glm::quat& world) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Pose::lookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 forward = target - position();
    if (glm::length(forward) < 1e-6f)
        return;
    setRotation(glm::quatLookAtLH(glm::normalize(forward), up));
}

bool Pose::changedSince(std::uint64_t stamp) const {
    refreshIfStale();
    return worldStamp_ > stamp;
}

void Pose::attach(Pose* parent) {
    detach();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    changed();
}

void Pose::detach() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    changed();
}

// Flattened, so that the local matrix made anew goes from registers straight into the product:
// built in memory and read back at once, its columns waited on the stores.
[[gnu::flatten]] void Pose::refresh() const {
    std::uint64_t newest = changedAt_;
    if (parent_) {
        parent_->refreshIfStale();
        newest = std::max(newest, parent_->worldStamp_);
    }
    checkedAt_ = clock_;
    if (newest == worldStamp_)
        return;
    worldStamp_ = newest;
    ++recomputed_;
    glm::mat4 local = localStale_ ? localMatrix() : localMatrix_;
    if (localStale_) {
        localMatrix_ = local;
        localStale_ = false;
    }
    world_ = parent_ ? parent_->world_ * local : local;
}

// Called right after a refresh, so the parent's chain is fresh too.
void Pose::composeRotation() const {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationStamp_ = worldStamp_;
}

} // namespace engine
