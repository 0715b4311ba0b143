/*
 * Finds scene objects by a slash-separated path and works out where on the screen a UI element can
 * be tapped, throwing when either is impossible.
 */
#include "support/SceneTaps.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace testing_support {

engine::SceneObject& sceneObject(engine::Host& world, std::string_view path) {
    size_t slash = path.find('/');
    // Without a slash, `slash` is npos and substr returns the whole path, so a single name finds a
    // root.
    engine::SceneObject* object = world.findRoot(path.substr(0, slash));
    while (object && slash != std::string_view::npos) {
        // Drops the part already found: "Canvas/Gameplay" becomes "Gameplay", which is then looked
        // up as a child.
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        object = object->findChild(path.substr(0, slash));
    }
    if (!object)
        throw std::runtime_error("no scene object at " + std::string(path));
    return *object;
}

glm::vec2 screenCentre(engine::World& world, const engine::SceneObject& object) {
    const engine::UiRect* rect = object.find<engine::UiRect>();
    if (!rect)
        throw std::runtime_error(object.name + " is no UI element");
    engine::UiRect::Rect area = rect->screenRect(world.input().screenSize());
    return (area.min + area.max) * 0.5f;
}

} // namespace testing_support
