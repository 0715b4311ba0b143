/*
 * Looks up a controller's parameters, states and bones by name and gives their positions in the
 * vectors, or -1. The searches are linear and the first match wins. boneIndex() finds nothing
 * until collectBonePaths() has run, because it searches the list built there.
 */
#include "engine/animation/ControllerAsset.h"

#include <algorithm>

namespace engine {
namespace {

template <class Named> int indexByName(const std::vector<Named>& items, std::string_view name) {
    auto found =
        std::find_if(items.begin(), items.end(), [&](const Named& item) { return item.name == name; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

} // namespace

int ControllerAsset::parameterIndex(std::string_view parameter) const {
    return indexByName(parameters, parameter);
}

int ControllerAsset::stateIndex(std::string_view state) const {
    return indexByName(states, state);
}

int ControllerAsset::boneIndex(std::string_view path) const {
    auto found = std::find(bonePaths.begin(), bonePaths.end(), path);
    return found == bonePaths.end() ? -1 : static_cast<int>(found - bonePaths.begin());
}

// Paths keep the order in which they first appear: clips with "hips", "spine" and then "spine",
// "head" give hips 0, spine 1, head 2. Running it again after the states change can renumber them.
void ControllerAsset::collectBonePaths() {
    bonePaths.clear();
    auto collect = [&](const std::shared_ptr<const AnimationClip>& clip) {
        if (clip)
            for (const BoneCurve& curve : clip->curves)
                if (boneIndex(curve.path) < 0)
                    bonePaths.push_back(curve.path);
    };
    for (const AnimationState& state : states) {
        collect(state.clip);
        for (const BlendPoint& point : state.blend)
            collect(point.clip);
    }
}

} // namespace engine
