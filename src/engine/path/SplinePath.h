#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A smooth path through `points` (in its object's frame) that passes through every point, as a
// uniform Catmull-Rom curve; `closed` joins the last point back to the first.
// Positions along it are measured in metres of path length, in world space.
class SplinePath : public Component {
public:
    std::vector<glm::vec3> points;
    bool closed = false;

    void onCreated() override { rebuild(); }

    /// Measures the path again; call it after changing `points` or `closed`.
    void rebuild();
    /// The path's length in its object's frame.
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    /// The world point `distance` along the path, clamped to its ends.
    glm::vec3 pointAt(float distance) const;
    /// The world direction of travel `distance` along the path (unit length, or zero for a point).
    glm::vec3 directionAt(float distance) const;

private:
    static constexpr int samplesPerSegment = 16;

    int segmentCount() const;
    glm::vec3 localPoint(float parameter) const;
    float parameterAt(float distance) const;

    std::vector<float> lengths_; // path length at each sample, samplesPerSegment per segment
};

} // namespace engine
