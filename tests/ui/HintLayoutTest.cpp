/*
 * Checks that the onboarding hints stay clear of the weapons. For each screen shape and weapon a
 * fresh game scene is started, the weapon's meshes are projected through the main camera into one
 * screen box, and that box is compared with the layout rectangle of each hint. Both sides are
 * computed for the same screen size, which is what makes them comparable.
 */
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshGenerators.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "support/SceneTaps.h"
#include "support/WeaponFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using testing_support::WeaponFixture;

struct ScreenRect {
    // The box starts inside out, so the first vertex sets both corners. With no vertex it stays
    // that way and overlaps nothing.
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    // The comparisons are strict, so rectangles that only share an edge do not overlap: a box
    // ending at x 200 is clear of one starting at 200, since 200 < 200 is false.
    bool overlaps(const engine::UiRect::Rect& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// Where the weapon object's meshes appear on a screen: the box round every vertex the main camera
// shows of them.
ScreenRect drawnWeapon(engine::World& world, const engine::SceneObject& weapon, glm::vec2 screen) {
    const engine::Camera& camera = *engine::Camera::main(world);
    ScreenRect drawn;
    weapon.forEachInChildren<engine::MeshRenderer>([&](engine::MeshRenderer* renderer) {
        std::shared_ptr<engine::Mesh> mesh = engine::meshes::named(renderer->mesh);
        if (!renderer->activeAndEnabled() || !mesh)
            return;
        const glm::mat4& toWorld = renderer->object().pose.worldMatrix();
        for (const glm::vec3& vertex : mesh->vertices) {
            glm::vec2 point(camera.worldToScreenPoint(glm::vec3(toWorld * glm::vec4(vertex, 1.0f)), screen));
            drawn.min = glm::min(drawn.min, point);
            drawn.max = glm::max(drawn.max, point);
        }
    });
    return drawn;
}

struct WeaponCase {
    const char* weapon;
    int skin;
};

// The hints show over the play while the weapon waits at the foot of the view; on a 9:16 screen
// and a taller phone none covers any weapon as it stands at the start.
TEST(HintLayoutTest, NoHintCoversTheWeaponOnAnyScreenShape) {
    const char* hints[] = {"Canvas/Level 1 Onboarding", "Canvas/Level 2 Onboarding",
                           "Canvas/Level 2 Onboarding/Leg", "Canvas/Level 2 Onboarding/Head",
                           "Canvas/All Levels Onboarding"};
    for (glm::vec2 screen : {glm::vec2(540.0f, 960.0f), glm::vec2(390.0f, 844.0f)})
        for (WeaponCase test : {WeaponCase{"Guns", 0}, WeaponCase{"Guns", 1}, WeaponCase{"Guns", 2},
                                WeaponCase{"Guns", 3}, WeaponCase{"Cannon", 0}, WeaponCase{"Bow", 0},
                                WeaponCase{"Slingshot", 0}, WeaponCase{"Shuriken", 0}, WeaponCase{"Knife", 0},
                                WeaponCase{"Web Shooter", 0}, WeaponCase{"Rope", 0}}) {
            WeaponFixture fixture;
            // Screen size and skin are set before start, so the scene comes up with both in place.
            fixture.world().input().setScreenSize(screen);
            fixture.selectSkin(test.skin);
            fixture.start(test.weapon);
            ScreenRect weapon = drawnWeapon(fixture.world(), fixture.weaponObject(), screen);
            // The limit is 288 on the 960 high screen and 253.2 on the 844 one. An empty box also
            // fails here, its min.y being the largest float, so a weapon with nothing drawn cannot
            // pass the overlap checks unnoticed.
            ASSERT_LT(weapon.min.y, 0.3f * screen.y)
                << test.weapon << ": the weapon stands at the foot of the view";
            for (const char* hint : hints) {
                auto& rect = *testing_support::sceneObject(fixture.world(), hint).find<engine::UiRect>();
                EXPECT_FALSE(weapon.overlaps(rect.screenRect(screen)))
                    << hint << " over " << test.weapon << " skin " << test.skin << " at " << screen.x << " x "
                    << screen.y << ": weapon x " << weapon.min.x << " to " << weapon.max.x << ", y "
                    << weapon.min.y << " to " << weapon.max.y;
            }
        }
}

} // namespace
