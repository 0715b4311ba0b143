#pragma once

#include "game_flow/LevelData.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Component;
class SceneObject;
} // namespace engine

namespace game {

// Whether a freshly built level can be played, and why not: what parses can still strand a player
// (a character no shot can reach, a list naming one character twice, a pose or collider far beyond
// the diorama, a character whose animation cannot play). Each problem is one line
// "FILE: OBJECT PATH: COMPONENT: FIELD: message", the object path counted from the level's root.
class LevelCheck {
public:
    /// Every position lies within this distance of the origin on each axis, and every collider's extent.
    static constexpr float boundsHalfExtent = 100.0f;
    // A level without characters is won at once when played, which the level flow allows; only the
    // content check refuses it.
    enum class Purpose { Play, Content };

    /// The first object tagged "head" at or below `character`, depth first, or nullptr.
    static const engine::SceneObject* headOf(const engine::SceneObject& character);
    /// Where a shot at `part` aims: the middle of its collider (or its origin), in the world.
    static glm::vec3 aimPoint(const engine::SceneObject& part);
    /// Whether a point seen at `screenPoint` (x, y in pixels, z its depth) of a game area
    /// `screenSize` large is in front of the camera, on the screen and above the strip where the
    /// weapon refuses touches.
    static bool inAimArea(glm::vec3 screenPoint, glm::vec2 screenSize);

    /// Checks the level built at `root` from the file `file`, seen through `camera` (none: no aim check).
    static std::vector<std::string> problems(const engine::SceneObject& root, std::string_view file,
                                             const engine::Camera* camera, Purpose purpose);

private:
    LevelCheck(const engine::SceneObject& root, std::string_view file, const engine::Camera* camera)
        : root_(root), file_(file), camera_(camera) {}

    void checkObject(const engine::SceneObject& object);
    void checkColliders(const engine::SceneObject& object);
    void checkAnimation(const engine::SceneObject& object);
    void checkList(const LevelData& data, const CharacterList& list, std::string_view field);
    void checkCharacter(const characterscript& character);
    void checkAim(const characterscript& character);
    bool seeThrough(const engine::SceneObject& hit, const engine::SceneObject& character) const;

    void report(const engine::SceneObject& object, std::string_view component, std::string_view field,
                const std::string& message);
    void report(const engine::Component& component, std::string_view field, const std::string& message);
    std::string pathOf(const engine::SceneObject& object) const;

    const engine::SceneObject& root_;
    std::string file_;
    const engine::Camera* camera_;
    std::vector<std::string> problems_;
    std::vector<const characterscript*> listed_; // every character of the lists, each once
};

} // namespace game
