#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

// A keyed value of one bone at one time.
template <class V> struct Keyframe {
    float time;
    V value;
};

// The keyframes of one bone, named by its path of child names below the animated object ("" is
// the animated object itself, "mixamorig:Hips/mixamorig:Spine" a grandchild). Either list may be
// empty; the bone keeps what it has on that channel.
struct BoneCurve {
    std::string path;
    std::vector<Keyframe<glm::vec3>> positions;
    std::vector<Keyframe<glm::quat>> rotations;
};

// A call made when playback passes `time`: the registered method `method` of the animated
// object's components, with `argument` when the method takes one.
struct AnimationEvent {
    float time;
    std::string method;
    int argument = 0;
};

// Keyframed local positions and rotations of named bones over `length` seconds, with events.
// Values between keys are interpolated (linearly, rotations along the shorter arc); before the
// first key and after the last the end keys hold.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = true;
    std::vector<BoneCurve> curves;
    std::vector<AnimationEvent> events; // in time order

    /// The value of `keys` at `time` seconds.
    static glm::vec3 sample(const std::vector<Keyframe<glm::vec3>>& keys, float time);
    /// The rotation of `keys` at `time` seconds.
    static glm::quat sample(const std::vector<Keyframe<glm::quat>>& keys, float time);
};

} // namespace engine
