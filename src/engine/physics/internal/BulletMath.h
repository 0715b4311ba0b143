#pragma once

#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::internal {

inline btVector3 toBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
// Poses hold unit rotations, so the basis is built as the pose's own matrices are, without the
// division Bullet spends on normalising.
inline btTransform toBullet(const glm::vec3& position, const glm::quat& rotation) {
    glm::mat3 turn = glm::mat3_cast(rotation);
    return btTransform(btMatrix3x3(turn[0][0], turn[1][0], turn[2][0], turn[0][1], turn[1][1], turn[2][1],
                                   turn[0][2], turn[1][2], turn[2][2]),
                       toBullet(position));
}

} // namespace engine::internal
