#pragma once

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

// Plays one clip on its own object as an offset from where the object stood when play began: the
// clip's "" curve moves the object by its keyed position and turns it by its keyed rotation, and
// the end of a clip that does not loop puts the object back. Made for small effects such as a
// camera kick after a shot.
class ClipPlayer : public Component {
public:
    std::string clip; // the clip asset
    bool playOnActivation = false;

    void onActivated() override;
    void onDeactivated() override;

    /// Plays the clip from its start, from where the object stands now (or stood when a playing
    /// clip began).
    void play();
    /// Stops playing and puts the object back where it stood when play began.
    void stop();
    /// Whether the clip is playing.
    bool playing() const { return playing_; }

    /// Moves the clip on by `seconds`; run by the animation stage.
    void advance(float seconds);

private:
    std::shared_ptr<const AnimationClip> clip_;
    std::string boundName_;
    glm::vec3 basePosition_{0.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float time_ = 0.0f;
    bool playing_ = false;
    bool registered_ = false;
};

} // namespace engine
