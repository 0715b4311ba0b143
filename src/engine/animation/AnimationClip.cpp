#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// The key at or before `time` and the fraction of the way to the next one.
template <class V> std::pair<size_t, float> locate(const std::vector<Keyframe<V>>& keys, float time) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float at, const Keyframe<V>& key) { return at < key.time; });
    if (after == keys.begin())
        return {0, 0.0f};
    if (after == keys.end())
        return {keys.size() - 1, 0.0f};
    size_t index = static_cast<size_t>(after - keys.begin()) - 1;
    float span = keys[index + 1].time - keys[index].time;
    return {index, span > 0.0f ? (time - keys[index].time) / span : 0.0f};
}

} // namespace

glm::vec3 AnimationClip::sample(const std::vector<Keyframe<glm::vec3>>& keys, float time) {
    auto [index, fraction] = locate(keys, time);
    if (fraction == 0.0f)
        return keys[index].value;
    return glm::mix(keys[index].value, keys[index + 1].value, fraction);
}

glm::quat AnimationClip::sample(const std::vector<Keyframe<glm::quat>>& keys, float time) {
    auto [index, fraction] = locate(keys, time);
    if (fraction == 0.0f)
        return keys[index].value;
    // Keys lie close together, so a normalised blend along the shorter arc stays on the slerp's
    // path at a fraction of its cost.
    glm::quat from = keys[index].value, to = keys[index + 1].value;
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(glm::lerp(from, to, fraction));
}

} // namespace engine
