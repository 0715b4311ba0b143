#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationController::setTrigger(const std::string& trigger) { triggers_[trigger] = true; }

bool AnimationController::triggerSet(const std::string& trigger) const {
    auto found = triggers_.find(trigger);
    return found != triggers_.end() && found->second;
}

bool AnimationController::consumeTrigger(const std::string& trigger) {
    bool wasSet = triggerSet(trigger);
    triggers_[trigger] = false;
    return wasSet;
}

float AnimationController::getFloat(const std::string& parameter) const {
    auto found = floats_.find(parameter);
    return found == floats_.end() ? 0.0f : found->second;
}

} // namespace engine
