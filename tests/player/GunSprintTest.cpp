/*
 * Fires the game's weapons through simulated touches and checks what each release launches, when
 * it launches, and what it costs in allocations. Most tests pick a skin if they need one, start a
 * weapon, feed touches frame by frame, then step game time and look at the live projectiles. Order
 * matters: the skin is selected before the start, and time is stepped before checking anything
 * delayed. The last suite builds its own small content and world instead, to count how many
 * projectiles a weapon's data keeps ready.
 */
#include "app/GameTypes.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/DataTestSupport.h"
#include "engine/physics/RigidBody.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"
#include "support/WeaponFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using testing_support::WeaponFixture;

// WeaponFixture is a protected base, so test bodies call start, tap and projectiles directly.
// GoogleTest builds a new fixture for each test, so no weapon state carries over between them.
class GunSprintTest : public ::testing::Test, protected WeaponFixture {};

// A null sound expects no one-shot at all.
struct SkinCase {
    int skin;
    size_t projectiles;
    const char* sound;
};

class GunSkinTest : public GunSprintTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(GunSkinTest, EachSkinFiresItsOwnVolleyWithItsSound) {
    // Turned on before the shot, so that its sound is among the plays compared below.
    world().audio().keepPlays(true);
    selectSkin(GetParam().skin);
    start();
    tap();
    EXPECT_EQ(projectiles().size(), GetParam().projectiles);
    // The whole list is compared, so a volley must sound once: skin 3 launches five projectiles
    // but may play "m416one" a single time.
    EXPECT_EQ(oneShotsPlayed(),
              GetParam().sound ? std::vector<std::string>{GetParam().sound} : std::vector<std::string>{});
}

// Cases are named by index because a test name can't hold a minus sign; skin -1 runs as "Skin5".
INSTANTIATE_TEST_SUITE_P(Skins, GunSkinTest,
                         ::testing::Values(SkinCase{0, 1, "pistol"}, SkinCase{1, 4, "shotgun"},
                                           SkinCase{2, 1, "ak47one"}, SkinCase{3, 5, "m416one"},
                                           // a stored skin out of range is repaired to the pistol
                                           SkinCase{4, 1, "pistol"}, SkinCase{-1, 1, "pistol"}),
                         [](const auto& info) { return "Skin" + std::to_string(info.index); });

TEST_F(GunSprintTest, ProjectilesFlyAlongTheAimAtTheWeaponsSpeed) {
    start();
    tap();
    ASSERT_EQ(projectiles().size(), 1u);
    game.test().step();
    glm::vec3 velocity = projectiles().front()->_rb->velocity();
    EXPECT_NEAR(glm::length(velocity), thrower()._bulletSpeed, 0.05f);
    glm::vec3 towardAim = glm::normalize(game.levelManager().Pointer->pose.position() -
                                         thrower()._pistolSpawn->pose.position());
    // A dot product above 0.99 allows about 8 degrees between the flight and the line from the
    // spawn point to the aim pointer.
    EXPECT_GT(glm::dot(glm::normalize(velocity), towardAim), 0.99f);
}

struct ChargeCase {
    float heldSeconds;
    size_t balls;
};

class CannonChargeTest : public GunSprintTest, public ::testing::WithParamInterface<ChargeCase> {};

// The charge grows by each held frame's time, so the hold is set straight before the release.
TEST_P(CannonChargeTest, AChargeOfThreeTenthsFiresThreeBallsWithTrails) {
    start("Cannon");
    game.test().touch({{0, playPoint, engine::TouchPhase::Began}});
    // Replaces whatever the press frame added. The release frame must not add its own time before
    // the balls are counted: 0.29 plus 1/60 is about 0.307, which would fire three balls where one
    // is expected.
    thrower().cannonCount = GetParam().heldSeconds;
    game.test().touch({{0, playPoint, engine::TouchPhase::Ended}});
    std::vector<game::Bullet*> balls = projectiles();
    ASSERT_EQ(balls.size(), GetParam().balls);
    for (game::Bullet* ball : balls)
        EXPECT_EQ(ball->_trail->activeSelf(), balls.size() == 3);
    EXPECT_EQ(thrower().cannonCount, 0.0f);
    EXPECT_TRUE(thrower().cameraAnim->playing()) << "the camera kicks";
}

// 0.29 and 0.3 sit on either side of the threshold, which is inclusive. The zero case shows that
// an uncharged release still fires one ball.
INSTANTIATE_TEST_SUITE_P(Charges, CannonChargeTest,
                         ::testing::Values(ChargeCase{0.29f, 1}, ChargeCase{0.3f, 3}, ChargeCase{0.0f, 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GunSprintTest, TheCannonChargesWhileHeldShowsItsEffectAfterAQuarterSecondAndStopsNearFull) {
    start("Cannon");
    game.test().touch({{0, playPoint, engine::TouchPhase::Began}});
    // With the press this makes 15 frames, at most 0.25 s of charge, and the effect needs more
    // than that.
    for (int frame = 0; frame < 14; ++frame)
        game.test().touch({{0, playPoint, engine::TouchPhase::Stationary}});
    EXPECT_FALSE(thrower().chargeParticle->activeSelf()) << "not yet past a quarter second";
    EXPECT_EQ(controller().Punchanimator->state, "Charge");
    // Another 60 frames bring the hold to about 1.25 s, far beyond 0.4, so the bounds below show
    // that the charge stops by itself rather than by the release.
    for (int frame = 0; frame < 60; ++frame)
        game.test().touch({{0, playPoint, engine::TouchPhase::Stationary}});
    EXPECT_TRUE(thrower().chargeParticle->activeSelf());
    EXPECT_GE(thrower().cannonCount, 0.4f);
    // A frame may start just under 0.4 and still add its whole 1/60 s, so the charge can end near
    // 0.417; the 1e-4 covers float rounding.
    EXPECT_LT(thrower().cannonCount, 0.4f + 1.0f / 60.0f + 1e-4f) << "at most one frame past full";
    game.test().touch({{0, playPoint, engine::TouchPhase::Ended}});
    EXPECT_FALSE(thrower().chargeParticle->activeSelf());
    EXPECT_EQ(projectiles().size(), 3u);
    EXPECT_EQ(controller().Punchanimator->state, "Throw");
}

TEST_F(GunSprintTest, ABlockedReleaseKeepsTheChargeForTheNextShot) {
    start("Cannon");
    thrower().cannonCount = 0.35f;
    tap({540.0f, 100.0f}); // in the bottom strip
    EXPECT_TRUE(projectiles().empty());
    // Exact equality is meant: a press in the strip may neither add to the charge nor clear it.
    EXPECT_EQ(thrower().cannonCount, 0.35f);
}

TEST_F(GunSprintTest, ACannonBallFliesStraightForHalfASecondThenFalls) {
    start("Cannon");
    tap();
    game::Bullet* ball = projectiles().front();
    // The checks fall at about 0.45 s and 0.55 s, three frames either side of the half second,
    // which leaves room for the frames the tap itself takes.
    game.test().stepSeconds(0.45f);
    EXPECT_FALSE(ball->_rb->usesGravity());
    game.test().stepSeconds(0.1f);
    EXPECT_TRUE(ball->_rb->usesGravity());
}

// A ball ended early by a contact is taken by the next shot; the calls its first life left behind
// ("rbactive" 0.5 s and "todestroybullet" 1.5 s after its launch) must not reach the new ball.
TEST_F(GunSprintTest, ABallUsedAgainKeepsItsOwnTimes) {
    // Counting from the first launch, the second ball starts at about 0.33 s, so its own calls are
    // due near 0.83 s and 1.83 s. The checks fall at about 0.73, 0.93, 1.63 and 1.93 s: the first
    // and third come after the old calls' times of 0.5 and 1.5 s but before the new ones.
    start("Cannon");
    tap();
    game::Bullet* first = projectiles().front();
    game.test().stepSeconds(0.2f);
    world().destroy(first->object());
    game.test().stepSeconds(0.1f);
    tap(); // about 0.33 s after the first
    ASSERT_EQ(projectiles().size(), 1u);
    game::Bullet* ball = projectiles().front();
    // If a different ball were launched, the timing checks below would pass without testing reuse.
    EXPECT_EQ(ball, first) << "the ended ball was used again";
    game.test().stepSeconds(0.4f);
    EXPECT_FALSE(ball->_rb->usesGravity()) << "the first life's call came";
    game.test().stepSeconds(0.2f);
    EXPECT_TRUE(ball->_rb->usesGravity());
    game.test().stepSeconds(0.7f);
    EXPECT_EQ(projectiles().size(), 1u) << "the first life's end came";
    game.test().stepSeconds(0.3f);
    EXPECT_TRUE(projectiles().empty());
}

// heldFrames is the number of stationary frames between press and release; throwSeconds is the
// wait for weapons that throw some time after the release.
struct PooledShotCase {
    const char* weapon;
    int skin;
    int heldFrames;
    float throwSeconds;
};

class PooledShotTest : public GunSprintTest, public ::testing::WithParamInterface<PooledShotCase> {};

// Aimed high, past the character, so that the level goes on; the touches are made before counting,
// so that only the game's own work is counted.
TEST_P(PooledShotTest, ShotsAfterTheFirstAllocateNothing) {
    constexpr glm::vec2 overTheHead{540.0f, 300.0f};
    selectSkin(GetParam().skin);
    start(GetParam().weapon);
    std::vector<std::vector<engine::Touch>> touches{{{0, overTheHead, engine::TouchPhase::Began}}};
    // Keeps the press and appends heldFrames copies of a stationary touch; with zero the release
    // follows the press directly.
    touches.resize(1 + GetParam().heldFrames, {{0, overTheHead, engine::TouchPhase::Stationary}});
    touches.push_back({{0, overTheHead, engine::TouchPhase::Ended}});
    touches.push_back({});
    auto shoot = [&] {
        for (const std::vector<engine::Touch>& frame : touches) {
            world().input().setTouches(frame);
            game.test().step();
        }
        // The wait belongs to the shot, so a delayed throw happens inside the counted span: 0.15 s
        // covers the Shuriken's 0.1 s, and 1.55 s the Knife's 1.5 s.
        game.test().stepSeconds(GetParam().throwSeconds);
    };
    shoot();
    // Remembered for the end of the test, since a count of zero allocations would also result from
    // a shot that launched nothing.
    size_t launched = projectiles().size();
    game.test().stepSeconds(2.0f); // the projectiles end
    ASSERT_TRUE(projectiles().empty());
    shoot();
    game.test().stepSeconds(4.0f); // and the decals of their hits
    testing_support::AllocationCounter::start();
    shoot();
    EXPECT_EQ(testing_support::AllocationCounter::stop(), 0);
    EXPECT_EQ(projectiles().size(), launched);
    EXPECT_GT(launched, 0u);
    game.waitForCharacterList();
    EXPECT_FALSE(game.levelManager().RagDollsData->empty()) << "the level is still in play";
}

// Guns appears twice, so the skin number is added to keep the names unique. The Cannon's 24 held
// frames are about 0.4 s, enough for its three-ball shot.
INSTANTIATE_TEST_SUITE_P(
    Weapons, PooledShotTest,
    ::testing::Values(PooledShotCase{"Guns", 3, 0, 0.0f}, PooledShotCase{"Guns", 1, 0, 0.0f},
                      PooledShotCase{"Cannon", 0, 24, 0.0f}, PooledShotCase{"Bow", 0, 0, 0.0f},
                      PooledShotCase{"Slingshot", 0, 0, 0.0f}, PooledShotCase{"Shuriken", 0, 0, 0.15f},
                      PooledShotCase{"Knife", 0, 0, 1.55f}),
    [](const auto& info) { return std::string(info.param.weapon) + std::to_string(info.param.skin); });

struct ThrowCase {
    const char* weapon;
    float delaySeconds;
};

class ThrowTest : public GunSprintTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowTest, EachReleaseThrowsOneAfterItsOwnDelay) {
    start(GetParam().weapon);
    tap();
    tap();
    // Both taps are over before even the Shuriken's 0.1 s has passed, so a delayed weapon shows
    // nothing yet, while the others have already launched both.
    EXPECT_EQ(projectiles().size(), GetParam().delaySeconds > 0.0f ? 0u : 2u);
    // One delay after the second tap is enough for both throws, as the first was due earlier. A
    // second release that replaced the pending throw would leave only one.
    game.test().stepSeconds(GetParam().delaySeconds);
    EXPECT_EQ(projectiles().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Weapons, ThrowTest,
                         ::testing::Values(ThrowCase{"Bow", 0.0f}, ThrowCase{"Slingshot", 0.0f},
                                           ThrowCase{"Shuriken", 0.1f}, ThrowCase{"Knife", 1.5f}),
                         [](const auto& info) { return std::string(info.param.weapon); });

// kept is the number of shots expected to come without building; fault tells whether the weapon
// must report exactly one fault about the field.
struct KeptCase {
    const char* name;
    std::optional<int> field; // none: the weapon's data leaves it out
    int kept;
    bool fault;
};

class ProjectilesKeptTest : public ::testing::TestWithParam<KeptCase> {};

// The weapon's data says how many of each projectile it keeps ready: taking that many builds
// nothing, the next one is built. Another pooled shot goes first, twice, so that what a world does
// once (its first reuse of each component type, its first first-frame calls) is not counted.
TEST_P(ProjectilesKeptTest, AWeaponKeepsAsManyProjectilesReadyAsItsDataSays) {
    const KeptCase& test = GetParam();
    app::registerGameTypes();
    engine::data_test::TestContent content;
    const std::string shot = R"({"kind": "template", "objects": [{"name": "Shot", "components": [
        {"type": "RigidBody", "fields": {"usesGravity": false}}, {"type": "SphereCollider"}]}]})";
    content.write("shot", shot);
    // The same shape under another name, so the warm-up below leaves the projectiles kept for
    // "shot" untouched.
    content.write("first shot", shot);
    // Without a value the field is missing from the JSON altogether, which must give 16, whereas a
    // written 0 must keep none.
    std::string kept = test.field ? R"(, "projectilesKept": )" + std::to_string(*test.field) : "";
    content.write("weapon", R"({"kind": "template", "objects": [{"name": "Weapon", "components": [
        {"type": "GunSprint", "fields": {"bullet": {"template": "shot"})" +
                                kept + "}}]}]}");
    content.write("stage", R"({"kind": "scene", "objects": [{"name": "Stage"}]})");
    content.write("build", R"({"kind": "build", "scenes": ["stage"]})");
    engine::DataSceneSource source{content.library()};
    testing_support::TestWorld world{&source};
    ASSERT_TRUE(world.world().loadSceneNow(0)) << testing::PrintToString(content.lines());
    world.world().pool(*content.get("first shot"), 1);
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        world.world().destroy(*world.world().instantiate(*content.get("first shot")));
        world.step();
    }
    // Marked just before the weapon is created, so faults logged earlier in the process are not
    // counted against it.
    std::uint64_t faults = engine::Log::faultCount();
    ASSERT_NE(world.world().instantiate(*content.get("weapon")), nullptr);
    world.step();
    std::vector<std::string> reported = engine::Log::faultsSince(faults);
    EXPECT_EQ(reported.size(), test.fault ? 1u : 0u) << testing::PrintToString(reported);
    if (test.fault && !reported.empty())
        EXPECT_NE(reported.front().find("GunSprint: projectilesKept"), std::string::npos) << reported.front();
    // The shots are not destroyed, so each call uses up another ready one. The step runs after the
    // counter stops, which keeps the frame's own work out of the result.
    auto allocationsOfAShot = [&] {
        testing_support::AllocationCounter::start();
        world.world().instantiate(*content.get("shot"));
        long counted = testing_support::AllocationCounter::stop();
        world.step();
        return counted;
    };
    // For "Three", shots 0 to 2 must allocate nothing and the fourth must allocate; for "None" the
    // loop is skipped and the very first shot is built.
    for (int shot = 0; shot < test.kept; ++shot)
        ASSERT_EQ(allocationsOfAShot(), 0) << "shot " << shot;
    EXPECT_GT(allocationsOfAShot(), 0) << "one more than kept is built";
}

// -1 and 257 are refused with a fault and fall back to 16, the same number as when the field is
// left out.
INSTANTIATE_TEST_SUITE_P(Fields, ProjectilesKeptTest,
                         ::testing::Values(KeptCase{"LeftOut", std::nullopt, 16, false},
                                           KeptCase{"Three", 3, 3, false}, KeptCase{"None", 0, 0, false},
                                           KeptCase{"Negative", -1, 16, true},
                                           KeptCase{"BeyondTheMost", 257, 16, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
