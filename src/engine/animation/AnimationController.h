#pragma once

#include "engine/Component.h"

#include <map>
#include <string>

namespace engine {

// Drives an object's animation from a controller asset: triggers, float parameters and clip
// playback by state name. The look-at pass turns the head toward a target after animation.
class AnimationController : public Component {
public:
    std::string controller; // the controller asset
    std::string state;      // the state playing now

    /// Fires a trigger; the controller consumes it when it changes state.
    void setTrigger(const std::string& trigger);
    /// Whether a trigger is set and not yet consumed.
    bool triggerSet(const std::string& trigger) const;
    /// Consumes a trigger; returns whether it was set.
    bool consumeTrigger(const std::string& trigger);
    /// Sets a float parameter.
    void setFloat(const std::string& parameter, float value) { floats_[parameter] = value; }
    /// A float parameter, 0 when never set.
    float getFloat(const std::string& parameter) const;
    /// Plays the state `stateName` from its start.
    void play(const std::string& stateName) { state = stateName; }

private:
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace engine
