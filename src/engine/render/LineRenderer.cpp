/*
 * Edits a line's points and converts them to world space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/SceneObject.h"

namespace engine {

void LineRenderer::setPoint(size_t index, const glm::vec3& point) {
    // Any gap is filled with copies: index 4 on two points adds three.
    if (index >= points.size())
        points.resize(index + 1, point);
    points[index] = point;
}

glm::vec3 LineRenderer::worldPoint(size_t index) const {
    const glm::vec3& point = points.at(index);
    return useWorldSpace ? point : glm::vec3(object().pose.worldMatrix() * glm::vec4(point, 1.0f));
}

} // namespace engine
