/*
 * Turns a distance along a Catmull-Rom curve into a world position or direction. rebuild() samples
 * the curve into a table of running lengths; a query finds its distance in that table,
 * interpolates a curve parameter, evaluates the curve there and applies the object's world matrix.
 * The table is not refreshed by queries, so it must be rebuilt after the points or the closing
 * change.
 */
#include "engine/path/SplinePath.h"

#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

} // namespace

// Closing adds the segment from the last point to the first: 4 points make 3 segments open and 4
// closed.
int SplinePath::segmentCount() const {
    int count = static_cast<int>(points.size());
    if (count < 2)
        return 0;
    return closed ? count : count - 1;
}

void SplinePath::rebuild() {
    lengths_.clear();
    int samples = segmentCount() * samplesPerSegment;
    if (samples == 0)
        return;
    lengths_.reserve(static_cast<size_t>(samples) + 1);
    lengths_.push_back(0.0f);
    glm::vec3 previous = localPoint(0.0f);
    for (int i = 1; i <= samples; ++i) {
        glm::vec3 next = localPoint(static_cast<float>(i) / samplesPerSegment);
        lengths_.push_back(lengths_.back() + glm::distance(previous, next));
        previous = next;
    }
}

// `parameter` runs from 0 to segmentCount(); its whole part picks the segment.
glm::vec3 SplinePath::localPoint(float parameter) const {
    int count = static_cast<int>(points.size());
    if (count == 0)
        return glm::vec3(0.0f);
    if (count == 1)
        return points.front();
    // At the very end the parameter equals the segment count; the min then keeps the last segment
    // with t at 1, so 3.0 on 3 segments gives segment 2.
    int segment = std::min(static_cast<int>(parameter), segmentCount() - 1);
    float t = parameter - static_cast<float>(segment);
    // The curve needs a neighbour on each side of a segment: a closed path wraps round, so -1 is
    // the last point, while an open one repeats its end point.
    auto at = [&](int index) -> const glm::vec3& {
        if (closed)
            return points[static_cast<size_t>((index % count + count) % count)];
        return points[static_cast<size_t>(std::clamp(index, 0, count - 1))];
    };
    return catmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t);
}

float SplinePath::parameterAt(float distance) const {
    if (lengths_.size() < 2)
        return 0.0f;
    distance = std::clamp(distance, 0.0f, length());
    // Starting at the second entry guarantees a sample before the one found. With lengths 0, 2, 5
    // and distance 3, index is 2 and within is 1/3, giving parameter (1 + 1/3) / 16.
    auto upper = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
    if (upper == lengths_.end())
        --upper;
    size_t index = static_cast<size_t>(upper - lengths_.begin());
    float before = lengths_[index - 1], span = lengths_[index] - before;
    // Coincident points give samples with no length between them, which must not be divided by.
    float within = span > 0.0f ? (distance - before) / span : 0.0f;
    return (static_cast<float>(index - 1) + within) / samplesPerSegment;
}

glm::vec3 SplinePath::pointAt(float distance) const {
    return glm::vec3(object().pose.worldMatrix() * glm::vec4(localPoint(parameterAt(distance)), 1.0f));
}

glm::vec3 SplinePath::directionAt(float distance) const {
    // The direction is the chord between two points one step either side, one-sided at the ends
    // where the clamps cut it short.
    constexpr float step = 0.01f;
    float from = std::max(0.0f, distance - step), to = std::min(length(), distance + step);
    glm::vec3 along = pointAt(to) - pointAt(from);
    float span = glm::length(along);
    return span > 0.0f ? along / span : glm::vec3(0.0f);
}

} // namespace engine
