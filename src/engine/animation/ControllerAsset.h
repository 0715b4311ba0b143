#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A parameter of a controller: a float, or a trigger that stays set until a transition uses it.
struct AnimationParameter {
    enum class Kind { Float, Trigger };
    std::string name;
    Kind kind = Kind::Float;
    float defaultValue = 0.0f;
};

// One point of a 1D blend: the clip that plays alone when the parameter equals `threshold`.
struct BlendPoint {
    float threshold;
    std::shared_ptr<const AnimationClip> clip;
};

// What a state plays: one clip, or a blend of clips along a float parameter (points sorted by
// threshold; between two points their clips mix, outside the range the end clip plays alone).
struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    int blendParameter = -1; // index into the parameters; -1 without a blend
    std::vector<BlendPoint> blend;
    float speed = 1.0f;
};

// A move from one state to another: when `trigger` is set, or (without a trigger) when the state
// has played to its end. `from` -1 leaves any state.
struct AnimationTransition {
    int from = -1;
    int to = 0;
    int trigger = -1; // index into the parameters; -1 for a move at the end of the state
};

// A state machine of clips, as read from a "controller" data file: its parameters, its states
// (the first is where it starts) and the transitions between them.
class ControllerAsset {
public:
    std::string name;
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    /// Every bone path the clips of all states animate, each once.
    std::vector<std::string> bonePaths;

    /// The index of the parameter called `name`, or -1.
    int parameterIndex(std::string_view parameter) const;
    /// The index of the state called `name`, or -1.
    int stateIndex(std::string_view state) const;
    /// The index of `path` in bonePaths, or -1.
    int boneIndex(std::string_view path) const;
    /// Fills bonePaths from the clips of the states.
    void collectBonePaths();
};

} // namespace engine
