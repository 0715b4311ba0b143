#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class SplinePath;

// Moves its object along `path` at `followSpeed` metres per second of game time, from the start of
// the path; at the end it starts over when `loop` is set (or the path is closed), else it stays.
// A speed of 0 holds the object where it is. With `faceTravel` the object's +z turns along the path.
class SplineFollower : public Component {
public:
    Ref<SplinePath> path;
    float followSpeed = 1.0f;
    bool loop = true;
    bool faceTravel = true;

    void onFirstFrame() override { place(); }
    void onFrameTick() override;

    /// Starts again from the beginning of the path.
    void restart();
    /// How far along the path the object is, in metres.
    float distance() const { return distance_; }

private:
    void place();

    float distance_ = 0.0f;
};

} // namespace engine
