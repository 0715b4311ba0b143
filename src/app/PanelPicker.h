#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {
class GamePlayManager;
}

namespace app {

// Picks a weapon mode and a gun skin through the game's panels as a person would: it taps the
// modes button, the mode's button, the store button, the skin's button and the store's close
// control, one tap at a time with a few frames between. A locked item is tapped too (it answers
// as locked) and ends the picking with a failure that names it.
class PanelPicker {
public:
    /// Frames it waits after a tap, so that the panel it opened has had its first frame.
    static constexpr int framesBetweenTaps = 3;

    PanelPicker(std::optional<int> mode, std::optional<int> skin);

    /// The point to tap this frame, if any.
    std::optional<glm::vec2> nextTap(const game::GamePlayManager& manager, glm::vec2 screenSize);
    /// Whether every pick asked for has been made (or one failed).
    bool done() const { return step_ == Step::Finished; }
    /// Why a pick failed; empty while none did.
    const std::string& failure() const { return failure_; }

private:
    enum class Step { OpenModes, PickMode, OpenStore, PickSkin, CloseStore, Finished };

    std::optional<glm::vec2> step(const game::GamePlayManager& manager, glm::vec2 screenSize);
    std::optional<glm::vec2> tapOn(const engine::SceneObject* target, Step next, glm::vec2 screenSize);
    std::optional<glm::vec2> pickOrFail(const engine::SceneObject* button, const engine::SceneObject* lock,
                                        const std::string& item, Step next, glm::vec2 screenSize);
    std::optional<glm::vec2> fail(std::string why);

    std::optional<int> mode_;
    std::optional<int> skin_;
    Step step_;
    int wait_ = 0;
    std::string failure_;
};

} // namespace app
