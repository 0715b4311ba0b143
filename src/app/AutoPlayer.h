#pragma once

#include "app/PanelPicker.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/input/TouchFeed.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Host;
} // namespace engine

namespace game {
class GamePlayManager;
class PlayerController;
class characterscript;
class WebHandInputManager;
struct StoredKey;
} // namespace game

namespace app {

// Plays the game as a person would, as the touches it feeds: once a level accepts input it
// looks at it for a moment, touches the screen where a standing character's head appears, lifts
// the finger, waits for the shot to land and goes on until the level completes (with the web
// shooter or the rope it presses on a character's body instead, drags it up and lets go); it taps the win
// panel's continue button when that shows. It is finished once `levels` levels have been won (the displayed
// level number moved on that many times) and fails when a level is not won within `levelSeconds` of game
// time. Asked for a mode or a gun skin, it first picks them through the panels (PanelPicker) and fails
// when one is locked. Until then it holds back the live touches; once done it lets them through.
class AutoPlayer final : public engine::TouchFeed {
public:
    // One level as it was played: its displayed number, its name, the weapon mode, the taps aimed at
    // heads, the game seconds from its load to its completion (or to giving up), the knock-outs.
    struct LevelPlayed {
        int level = 0;
        std::string name;
        int mode = 0;
        int shots = 0;
        double seconds = 0.0;
        int knockouts = 0;
        bool won = false;
    };

    static constexpr float levelSeconds = 60.0f;
    static constexpr float secondsBetweenShots = 0.4f;
    /// From the level's load to the first touch; the level accepts input half a second in.
    static constexpr float secondsBeforeFirstShot = 1.2f;
    /// How long a drag takes from the press to the release, and how far up it goes.
    static constexpr int dragFrames = 24;
    static constexpr float dragRiseShare = 0.25f;
    /// After this many shots without a knock-out a person tries the next character (one on a
    /// ledge may be out of a projectile's reach).
    static constexpr int shotsBeforeNextTarget = 6;

    AutoPlayer(engine::Host& world, int levels, std::optional<int> mode = std::nullopt,
               std::optional<int> skin = std::nullopt);

    std::span<const engine::Touch> frameTouches(long frame, std::span<const engine::Touch> live,
                                                glm::vec2 screenSize) override;

    /// Whether the levels asked for have been won.
    bool finished() const { return levelsWon() >= levels_; }
    /// How many levels have been won since it started.
    int levelsWon() const { return shownLevel() - firstShownLevel_; }
    /// How many taps it has aimed at a character's head.
    int shots() const { return shots_; }
    /// Every level played so far, in order; the last may still be under way.
    const std::vector<LevelPlayed>& levelsPlayed() const { return played_; }
    /// Whether a level ran out of time; failure() names it.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    /// Whether the run should stop: finished or failed.
    bool done() const { return finished() || failed(); }

    /// The world centre of the head collider under `character` (the object tagged "head"), if any.
    static std::optional<glm::vec3> headCentre(const engine::SceneObject& character);
    /// The world centre of the collider of the first body of `character`, where a drag takes it.
    static std::optional<glm::vec3> bodyCentre(const engine::SceneObject& character);

private:
    void noteLevelStart();
    void noteProgress(const game::GamePlayManager& manager);
    void closeLevel(bool won);
    // The next touch of a tap at `point`: the press this frame, the release the next.
    std::span<const engine::Touch> tap(glm::vec2 point);
    std::span<const engine::Touch> lift();
    // The next touch of a drag: the press, the slide up, the release.
    std::span<const engine::Touch> dragStep();
    static const game::WebHandInputManager* activeDrag(const game::GamePlayManager& manager);
    static game::PlayerController* activeController(const game::GamePlayManager& manager);
    std::span<const engine::Touch> pick(const game::GamePlayManager& manager, glm::vec2 screenSize);
    bool winPanelPoint(const game::GamePlayManager& manager, glm::vec2 screenSize, glm::vec2& point) const;
    bool headPoint(const game::GamePlayManager& manager, glm::vec2 screenSize, glm::vec2& point) const;
    bool grabPoint(const game::GamePlayManager& manager, const game::WebHandInputManager& drag,
                   glm::vec2 screenSize, glm::vec2& point) const;
    bool characterPoint(const game::GamePlayManager& manager, glm::vec2 screenSize, glm::vec2& point,
                        std::optional<glm::vec3> (*aimAt)(const engine::SceneObject&)) const;
    int shownLevel() const;
    int storedValue(const game::StoredKey& key) const;

    engine::Host& world_;
    int levels_;
    int firstShownLevel_;
    int sceneLoads_ = -1;
    double levelStart_ = 0.0;
    double nextShotAt_ = 0.0;
    bool fingerDown_ = false;
    int dragFrame_ = -1; // -1 while no drag is under way
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragTo_{0.0f};
    int shots_ = 0;
    std::vector<LevelPlayed> played_;
    int shotsAtStart_ = 0;
    const std::vector<engine::Ref<game::characterscript>>* characters_ = nullptr; // the list last seen
    size_t listed_ = 0;
    size_t firstTarget_ = 0; // where in the level's list the search for a target starts
    int shotsSinceKnockOut_ = 0;
    engine::Touch touch_;
    PanelPicker picker_;
    std::string failure_;
};

} // namespace app
