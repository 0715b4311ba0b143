#include "app/AutoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "ragdoll/characterscript.h"
#include "support/WeaponFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::WeaponFixture;

constexpr glm::vec2 phoneScreen{540.0f, 960.0f};

// Where a character's head appears on the screen: the centre of its collider and the radius of the
// outline of its mesh, as the bones pose it now and the main camera shows it. The radius is the
// mesh's reach to the side, which the narrow neck below does not widen.
struct DrawnHead {
    glm::vec2 centre;
    float radius;
};

const engine::SkinnedMeshRenderer* headMesh(const engine::SceneObject& object) {
    if (auto* renderer = object.find<engine::SkinnedMeshRenderer>();
        renderer && renderer->sharedMesh && renderer->sharedMesh->name == "humanoidHead")
        return renderer;
    for (size_t i = 0; i < object.childCount(); ++i)
        if (const engine::SkinnedMeshRenderer* found = headMesh(*object.child(i)))
            return found;
    return nullptr;
}

DrawnHead drawnHead(engine::World& world, const engine::SceneObject& character) {
    std::vector<glm::vec3> positions, normals;
    headMesh(character)->skin(positions, normals);
    const engine::Camera& camera = *engine::Camera::main(world);
    glm::vec2 centre(camera.worldToScreenPoint(*app::AutoPlayer::headCentre(character), phoneScreen));
    float radius = 0.0f;
    for (const glm::vec3& position : positions)
        radius = std::max(radius, std::abs(camera.worldToScreenPoint(position, phoneScreen).x - centre.x));
    return {centre, radius};
}

struct HeadTapCase {
    const char* name;
    int level; // stored index of the level template
    const char* weapon;
    int skin;
    float flightSeconds; // from the release until the projectile must have struck
    int gridSize;        // taps per row and column over the drawn face
};

void PrintTo(const HeadTapCase& value, std::ostream* out) {
    *out << value.name;
}

class HeadTapTest : public ::testing::TestWithParam<HeadTapCase>, protected WeaponFixture {};

// Each tap plays a fresh level, so every one meets a standing character.
TEST_P(HeadTapTest, EveryTapOverTheDrawnFaceKnocksTheCharacterOut) {
    const HeadTapCase& test = GetParam();
    world().input().setScreenSize(phoneScreen);
    int grid = test.gridSize, missed = 0;
    for (int row = 0; row < grid; ++row)
        for (int column = 0; column < grid; ++column) {
            world().store().write(game::keys::LevelIndex.name, test.level);
            selectSkin(test.skin);
            start(test.weapon);
            game.waitForCharacterList();
            auto& characters = *game.levelManager().RagDollsData;
            engine::Ref<game::characterscript> target = characters.front();
            DrawnHead face = drawnHead(world(), target->object());
            // Spread over the middle of the face: the corners stay inside its outline.
            glm::vec2 step = glm::vec2(column, row) / float(grid - 1) * 2.0f - 1.0f;
            glm::vec2 point = face.centre + step * face.radius * 0.6f;
            tap(point);
            game.test().stepSeconds(test.flightSeconds);
            bool knockedOut = std::find(characters.begin(), characters.end(), target) == characters.end();
            missed += !knockedOut;
            EXPECT_TRUE(knockedOut) << "tap at (" << point.x << ", " << point.y << "), head centre ("
                                    << face.centre.x << ", " << face.centre.y << "), radius " << face.radius;
        }
    EXPECT_EQ(missed, 0);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndWeapons, HeadTapTest,
                         ::testing::Values(HeadTapCase{"Level1Pistol", 0, "Guns", 0, 0.5f, 5},
                                           HeadTapCase{"Level1Shotgun", 0, "Guns", 1, 0.5f, 3},
                                           HeadTapCase{"Level1M416", 0, "Guns", 3, 0.5f, 3},
                                           HeadTapCase{"Level1Cannon", 0, "Cannon", 0, 1.0f, 3},
                                           HeadTapCase{"Level1Bow", 0, "Bow", 0, 0.8f, 3},
                                           HeadTapCase{"Level1Slingshot", 0, "Slingshot", 0, 0.8f, 3},
                                           HeadTapCase{"Level1Shuriken", 0, "Shuriken", 0, 0.8f, 3},
                                           HeadTapCase{"Level1Knife", 0, "Knife", 0, 2.2f, 3},
                                           HeadTapCase{"Level2Pistol", 1, "Guns", 0, 0.5f, 3},
                                           HeadTapCase{"Level2Shuriken", 1, "Shuriken", 0, 0.8f, 3},
                                           HeadTapCase{"Level3Pistol", 2, "Guns", 0, 0.5f, 3},
                                           HeadTapCase{"Level3Bow", 2, "Bow", 0, 0.8f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
