/*
 * Strikes objects in small test levels and checks what the game does in answer: bodies set loose,
 * decals, particles, sounds, log lines, knock-outs and level completion. HitScene starts the full
 * game scene, finds objects by path and fires a ball at a world point. A test fires, steps
 * simulated time until the contact and its delayed effects are due, then reads state, kept sound
 * plays and captured log lines. Parameter tables hold the variants, and each test builds scenes of
 * its own. Changes to a striker or a level have to come before the step in which the contact
 * happens.
 */
#include "audio/ImpactSurface.h"
#include "audio/SoundsManager.h"
#include "engine/Audio.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/path/SplineFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "ragdoll/CollisionDetector.h"
#include "ragdoll/GameLayers.h"
#include "ragdoll/RagDollData.h"
#include "ragdoll/characterscript.h"
#include "ragdoll/destroyDecal.h"
#include "support/CaseNames.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using engine::RigidBody;
using engine::SceneObject;
using game::CollisionDetector;
using game::GlobalThread;

// Plain sets none of the three weapon flags on a striker; the others set one each. The values
// double as indexes into the names in kindName, so both lists must keep the same order.
enum class Kind { Plain, Gun, Cannon, Bow };

// Looks the name up by the enumerator's value: Cannon is 2 and gives "Cannon". A new kind needs
// its name at the same position, or the index runs past the array.
std::string kindName(Kind kind) {
    const char* names[] = {"Plain", "Gun", "Cannon", "Bow"};
    return names[static_cast<int>(kind)];
}

// The game scene playing one of the small hit-table levels, with strikers made on the spot: a
// small ball on the strikers' layer flying straight at its target without gravity. A level
// without characters is kept from completing, so that it is not reloaded under the test.
class HitScene {
public:
    // The sound setting is stored before the scene starts, so that whatever reads it during the
    // start already finds the value the test wants. ImpactVolumeTest passes 0 to get a silent
    // scene.
    explicit HitScene(const std::string& level, int soundSetting = 1) {
        game.store().write("isSoundon", soundSetting);
        game.startGameSceneWithLevel("levels/hit-table/" + level);
        // An empty character list is what completes a level, and once turns false on completion.
        // Clearing it by hand puts the manager in the state it has after completing.
        if (game.uiManager()._leveldata->Ragdolls->empty())
            manager().once = false;
        game.waitForCharacterList();
        // The sound checks run after the stepping is over, so the plays must be kept until then
        // rather than looked at while they sound.
        game.world().audio().keepPlays(true);
    }

    /// The object at `path` below the level's root ("" for the root itself).
    SceneObject& at(const std::string& path) {
        // Walks down one child per path part: "Crate/Balloon" finds Crate, then Balloon below it.
        // A missing child ends the walk at once. An empty path yields no parts, so the root itself
        // is the result.
        SceneObject* found = game.uiManager()._templevel.get();
        std::stringstream parts(path);
        for (std::string part; found && std::getline(parts, part, '/');)
            found = found->findChild(part);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    /// A striker of `kind` a little in front of `aim`, flying at it along +z.
    CollisionDetector& fire(Kind kind, glm::vec3 aim) {
        // The ball starts 1 unit before the aim and flies at 10 units a second, so its centre
        // reaches the aim after 0.1 s. That leaves 0.15 s for delayed effects in the 0.25 s most
        // tests step. Moving the start or changing the speed shifts those margins.
        SceneObject& made = game.world().createObject("Striker");
        made.layer = game::layers::strikers;
        made.pose.setPosition(aim - glm::vec3(0.0f, 0.0f, 1.0f));
        made.addComponent<engine::SphereCollider>()->setRadius(0.05f);
        RigidBody& body = *made.addComponent<RigidBody>();
        body.setMass(0.2f);
        // With gravity the ball would drop on its way and meet the target below the point aimed
        // at.
        body.setUsesGravity(false);
        body.setVelocity({0.0f, 0.0f, 10.0f});
        auto& striker = *made.addComponent<CollisionDetector>();
        // The flags are set right after the component is added and before the next step, so the
        // contact already sees them. A test can still change the returned striker before it steps.
        striker.isGun = kind == Kind::Gun;
        striker.isCannon = kind == Kind::Cannon;
        striker.isBow = kind == Kind::Bow;
        // An arrow gets a reference to its own body. The bow row on the wall expects that body to
        // be kinematic after the hit.
        if (kind == Kind::Bow)
            striker.ownRb = &body;
        // The rows that look at a struck body's velocity ask for a value above zero, so these two
        // numbers set the direction of the push without its exact size being tested.
        striker._ForceApplytoRagDoll = 20.0f;
        striker._ForceApplytoRagDollUP = 10.0f;
        // The name matters more than the colour: tests recognise a character that was turned grey
        // by comparing the name of its material with "grey".
        striker.greymat = {"grey", {0.5f, 0.5f, 0.5f, 1.0f}};
        // The five slots share one template, so a decal appears whichever slot is picked and the
        // tests don't depend on that choice.
        striker.Decal1 = striker.Decal2 = striker.Decal3 = striker.Decal4 = striker.Decal5 =
            game.library().reference("effects/decal-1");
        return striker;
    }

    void stepSeconds(float seconds) { game.test().stepSeconds(seconds); }
    game::GamePlayManager& manager() { return game.levelManager(); }
    // Matches by clip name on whatever source played it, and takes no account of volume, so a
    // muted play counts as played too.
    bool played(const std::string& clip) {
        for (const engine::Audio::Play& play : game.world().audio().plays())
            if (play.start.clip == clip)
                return true;
        return false;
    }

    // Members are built in this order before the constructor's body runs, so the log capture is in
    // place when the scene starts. Counts taken from it can therefore include lines from the start
    // of the level.
    testing_support::GameWorld game;
    engine::LogCapture log;
};

// The fourth coordinate of 1 makes the matrix apply the object's position as well as its rotation
// and scale. The result holds for the pose at the time of the call; an object that has moved needs
// a new call.
glm::vec3 worldPoint(SceneObject& object, glm::vec3 local) {
    return glm::vec3(object.pose.worldMatrix() * glm::vec4(local, 1.0f));
}

// One row of the hit table. The check is a plain function pointer, so the lambdas in the rows
// can't capture anything and get the scene as their argument.
struct HitCase {
    const char* level;
    const char* target; // the object aimed at, below the level's root
    glm::vec3 local;    // the point aimed at, in the target's frame
    Kind kind;
    // Whether the hit destroys the striker. For rows with an empty check, such as both offBullet
    // rows, this is the whole expectation.
    bool strikerRemoved;
    void (*check)(HitScene&);
};

// The row's index is part of the name because the framework needs unique names and two rows may
// share level and kind. The first row becomes "wall_Gun_0".
std::string caseName(const ::testing::TestParamInfo<HitCase>& info) {
    return std::string(info.param.level) + "_" + kindName(info.param.kind) + "_" + std::to_string(info.index);
}

class HitTableTest : public ::testing::TestWithParam<HitCase> {};

// One striker, one contact, in the level of the row; the check reads what the row must have done.
TEST_P(HitTableTest, TheRowOfTheHitObjectsRoleReacts) {
    const HitCase& hit = GetParam();
    HitScene scene(hit.level);
    CollisionDetector& striker = scene.fire(hit.kind, worldPoint(scene.at(hit.target), hit.local));
    // A Ref reads as null once its object is destroyed, which makes the removal testable. The
    // plain striker reference must not be used after the stepping, since the hit may have
    // destroyed what it refers to.
    engine::Ref<SceneObject> strikerObject = &striker.object();
    scene.stepSeconds(0.25f);
    // This doesn't end the test on failure, so the row's own check still runs and reports what
    // else differs.
    EXPECT_EQ(strikerObject.get() == nullptr, hit.strikerRemoved);
    hit.check(scene);
}

// Looks at the direct children of the parent and returns the first that carries a projector. Null
// means there is no decal, which tests use to prove that none was made or that it has expired.
SceneObject* decalUnder(SceneObject& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->find<engine::DecalProjector>())
            return parent.child(i);
    return nullptr;
}

// The body is dereferenced without a test, so this may be called just for objects that carry one.
// Not kinematic means that the physics moves the object.
bool dynamicBody(SceneObject& object) {
    return !object.find<RigidBody>()->kinematic();
}

// The origin of the target's own frame, for targets that can be struck at their position. Others
// need an offset, such as 0.15 up for a head.
const glm::vec3 centre{0.0f};

// Rows that share a level differ by striker kind and show where the kind changes the outcome. On
// the wall a bullet is removed, while an arrow and a cannon ball remain.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, HitTableTest,
    ::testing::Values(
        HitCase{"wall", "Wall", {0, 3, -3.9f}, Kind::Gun, true,
                [](HitScene& s) {
                    // An ASSERT leaves the check lambda, not the test around it, and it needs a
                    // function that returns void. It guards the dereference on the next line.
                    SceneObject* decal = decalUnder(s.at("Wall"));
                    ASSERT_NE(decal, nullptr);
                    // The decal is a child of the wall, so its local position is in the wall's
                    // frame. The aim was at depth -3.9 and the decal lies at -4, so its depth is
                    // that of the back wall and not of the aim.
                    EXPECT_FLOAT_EQ(decal->pose.localPosition().z, -4.0f) << "on the back wall";
                    EXPECT_TRUE(s.manager().HitPartilcesBullet->activeSelf());
                    EXPECT_TRUE(s.log.contains("collide Point"));
                }},
        HitCase{"wall", "Wall", {0, 3, -3.9f}, Kind::Bow, false,
                [](HitScene& s) {
                    EXPECT_TRUE(s.manager().HitPartilcesCannon->activeSelf());
                    // The arrow is looked up among the root objects, so it must still be there
                    // under its own name, held in place by a kinematic body.
                    EXPECT_TRUE(s.game.world().findRoot("Striker")->find<RigidBody>()->kinematic()) << "the arrow sticks";
                }},
        HitCase{"wall", "Wall", {0, 3, -3.9f}, Kind::Cannon, false,
                [](HitScene& s) { EXPECT_NE(decalUnder(s.at("Wall")), nullptr); }},
        HitCase{"button", "Button", centre, Kind::Gun, true,
                [](HitScene& s) {
                    // A hit on the button alone has to enable three animators: its own and those
                    // of both doors.
                    for (const char* door : {"Button", "Left Door", "Right Door"})
                        EXPECT_TRUE(s.at(door).find<engine::AnimationController>()->enabled()) << door;
                }},
        HitCase{"horse", "Horse", centre, Kind::Gun, true,
                [](HitScene& s) {
                    // The hit reaches past the horse: the rider has to become dynamic too,
                    // although the striker was aimed at the horse.
                    EXPECT_TRUE(dynamicBody(s.at("Horse")));
                    EXPECT_GT(s.at("Horse").find<RigidBody>()->velocity().z, 0.0f);
                    SceneObject& rider = s.at("Rider");
                    EXPECT_TRUE(dynamicBody(rider));
                    // Compares addresses: the rider's parent has to be the level's root object
                    // itself. The path lookup of "Rider" above depends on the same thing, since it
                    // searches directly below the root.
                    EXPECT_EQ(rider.parent(), &s.at(""));
                }},
        HitCase{"offBullet", "Stopper", centre, Kind::Bow, true, [](HitScene&) {}},
        HitCase{"offBullet", "Stopper", centre, Kind::Cannon, false, [](HitScene&) {}},
        HitCase{"baloon", "Crate/Balloon", centre, Kind::Gun, true,
                [](HitScene& s) {
                    // The balloon is switched off, not destroyed, so the path still leads to it
                    // after the hit.
                    EXPECT_FALSE(s.at("Crate/Balloon").activeSelf());
                    EXPECT_TRUE(dynamicBody(s.at("Crate")));
                    EXPECT_FALSE(s.at("Crate").find<engine::AnimationController>()->enabled());
                }},
        HitCase{"bricks", "Brick Wall/Brick 1", centre, Kind::Gun, false,
                [](HitScene& s) {
                    // The aim is at Brick 1, yet its neighbours have to come loose as well: one
                    // hit frees the wall's three bricks.
                    for (const char* brick : {"Brick Wall/Brick 0", "Brick Wall/Brick 1", "Brick Wall/Brick 2"})
                        EXPECT_TRUE(dynamicBody(s.at(brick))) << brick;
                }},
        HitCase{"addforce", "Box", centre, Kind::Gun, false,
                [](HitScene& s) {
                    EXPECT_TRUE(dynamicBody(s.at("Box")));
                    EXPECT_GT(s.at("Box").find<RigidBody>()->velocity().z, 0.0f);
                    EXPECT_FALSE(s.at("Box").find<engine::AnimationController>()->enabled());
                }},
        HitCase{"newwall", "New Wall", centre, Kind::Bow, true,
                [](HitScene& s) { EXPECT_TRUE(s.manager().HitPartilcesCannon->activeSelf()); }},
        HitCase{"newwall", "New Wall", centre, Kind::Cannon, false, [](HitScene&) {}},
        HitCase{"helmet", "Stand/Helmet", centre, Kind::Gun, true,
                [](HitScene& s) {
                    // The path "Stand/Helmet" no longer leads to it after the hit, so the search
                    // goes through the root objects. Finding it there proves that it was detached.
                    SceneObject* helmet = s.game.world().findRoot("Helmet");
                    ASSERT_NE(helmet, nullptr) << "detached to the root";
                    EXPECT_TRUE(dynamicBody(*helmet));
                    EXPECT_GT(helmet->find<RigidBody>()->velocity().z, 0.0f);
                }},
        HitCase{"toilet", "Toilet/Bowl", centre, Kind::Gun, true,
                [](HitScene& s) {
                    // The whole bowl is switched off and a broken one appears at the root, while
                    // the sitter has moved to the root as a body of its own.
                    EXPECT_FALSE(s.at("Toilet/Bowl").activeSelf());
                    SceneObject* broken = s.game.world().findRoot("Broken Bowl");
                    ASSERT_NE(broken, nullptr);
                    SceneObject* sitter = s.game.world().findRoot("Sitter");
                    ASSERT_NE(sitter, nullptr);
                    EXPECT_TRUE(dynamicBody(*sitter));
                }},
        HitCase{"Ragdoll", "Ragdoll Body", {0, 1.2f, 0}, Kind::Gun, false,
                [](HitScene& s) {
                    auto& body = *s.at("Ragdoll Body").find<game::RagDollData>();
                    EXPECT_TRUE(body.isdied);
                    // The standing figure hands over to its bones: the one collider around it is
                    // off and its parent body is kinematic, while the bones become dynamic and
                    // fall by themselves.
                    EXPECT_FALSE(body.Cpcollider->enabled());
                    EXPECT_TRUE(body.RbParent->kinematic());
                    for (const auto& bone : body.RagDollRb)
                        EXPECT_FALSE(bone->kinematic()) << bone->object().name;
                    // The count is static, so an exact 1 also relies on it being zero when the
                    // test begins.
                    EXPECT_EQ(GlobalThread::KilledRagDolls(), 1);
                    EXPECT_TRUE(s.played("GenericHurdle"));
                }},
        HitCase{"hurdle", "Hurdle", centre, Kind::Gun, false,
                [](HitScene& s) {
                    SceneObject& hurdle = s.at("Hurdle");
                    EXPECT_EQ(hurdle.tag, "Untagged") << "a hurdle reacts once";
                    RigidBody& body = *hurdle.find<RigidBody>();
                    EXPECT_TRUE(body.usesGravity());
                    EXPECT_EQ(body.frozen(), engine::Freeze::None);
                    // The held body is freed by a delayed call. The contact comes within 0.1 s and
                    // the release 0.1 s later, so it is due by 0.2 s and seen at 0.25 s. A shorter
                    // step in the test would miss it.
                    RigidBody& held = *s.at("Held Body").find<RigidBody>();
                    EXPECT_TRUE(held.usesGravity()) << "released 0.1 s after the hit";
                    EXPECT_EQ(held.frozen(), engine::Freeze::Rotation) << "only the height is freed";
                    EXPECT_TRUE(s.manager().HitParticles->activeSelf());
                }},
        HitCase{"Explosion", "Barrel", centre, Kind::Gun, true,
                [](HitScene& s) {
                    SceneObject& barrel = s.at("Barrel");
                    EXPECT_EQ(barrel.tag, "Untagged");
                    // The barrel changes shape for its flight: the box collider goes off and the
                    // capsule comes on. It also carries a CollisionDetector, so what it meets is
                    // struck in turn.
                    EXPECT_FALSE(barrel.find<engine::BoxCollider>()->enabled());
                    EXPECT_TRUE(barrel.find<engine::CapsuleCollider>()->enabled());
                    EXPECT_NE(barrel.find<CollisionDetector>(), nullptr) << "the barrel strikes in turn";
                    EXPECT_GT(barrel.find<RigidBody>()->velocity().y, 0.0f);
                    SceneObject* debris = s.game.world().findRoot("Debris");
                    ASSERT_NE(debris, nullptr);
                    EXPECT_TRUE(debris->activeSelf());
                    EXPECT_TRUE(s.played("Explosion"));
                    EXPECT_FLOAT_EQ(s.manager()._soundManager->RagdollAudioSource->volume, 0.1f);
                    // The blast turns the character grey without knocking it out: the material
                    // changes, but the list still has its one entry.
                    auto& character = *s.at("Character").find<game::characterscript>();
                    EXPECT_EQ(character.bodyskin->material.name, "grey");
                    EXPECT_EQ(s.manager().RagDollsData->size(), 1u) << "grey, yet still standing";
                }},
        HitCase{"sheesha", "Glass", centre, Kind::Gun, false,
                [](HitScene& s) {
                    // The intact glass and the shards swap their active state. They are found by
                    // path either way, as the lookup doesn't ask whether an object is active.
                    EXPECT_FALSE(s.at("Glass").activeSelf());
                    EXPECT_TRUE(s.at("Shard 0").activeSelf());
                    EXPECT_TRUE(s.at("Shard 1").activeSelf());
                    EXPECT_TRUE(s.played("GlassBreak"));
                }},
        HitCase{"general", "Ground", centre, Kind::Gun, false,
                [](HitScene& s) {
                    EXPECT_TRUE(s.manager().SurfaceDirt->activeSelf());
                    EXPECT_FALSE(s.manager()._playerController->IsScalingUp) << "the arm retracts";
                    // The separator line of 74 dashes is counted exactly instead of just looked
                    // for, so a reaction that ran again and logged it again would fail here.
                    EXPECT_EQ(s.log.count(std::string(74, '-')), 2);
                }},
        HitCase{"head", "Character/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Head", {0, 0.15f, 0},
                Kind::Cannon, false,
                [](HitScene& s) {
                    // The head row fires a cannon ball, yet it is the bullet particles that show.
                    // On a head the particles don't follow the striker's kind as they do on the
                    // new wall.
                    EXPECT_TRUE(s.manager().RagDollsData->empty());
                    EXPECT_TRUE(s.manager().HitPartilcesBullet->activeSelf());
                }},
        HitCase{"head", "Character/mixamorig:Hips", centre, Kind::Gun, false,
                [](HitScene& s) {
                    EXPECT_EQ(s.manager().RagDollsData->size(), 1u) << "a body part is no role";
                    EXPECT_EQ(GlobalThread::KilledRagDolls(), 0);
                }}),
    caseName);

// The impacts a scene played on the sound manager's impact channel, with their volumes.
std::vector<std::pair<std::string, float>> impactsPlayed(HitScene& scene) {
    std::vector<std::pair<std::string, float>> impacts;
    // Plays are matched by the address of their source, which leaves out sounds from other
    // sources. The order of playing is kept, so the first entry is the first impact.
    const void* channel = scene.manager()._soundManager->ImpactAudioSource.get();
    for (const engine::Audio::Play& play : scene.game.world().audio().plays())
        if (play.start.source == channel)
            impacts.emplace_back(play.start.clip, play.start.volume);
    return impacts;
}

struct ImpactCase {
    const char* level;
    const char* target;
    glm::vec3 local;
    const char* clip;
    // The default lets the other rows leave this out. The two Box rows differ in it alone: without
    // it the strike sounds as wood, with it as metal.
    bool saysMetal = false; // the target carries a surface of its own, over its role's
};

class ImpactSoundTest : public ::testing::TestWithParam<ImpactCase> {};

// The first thing a striker meets is the target, so the first impact is the target's surface.
TEST_P(ImpactSoundTest, AStrikeSoundsTheStruckSurface) {
    const ImpactCase& hit = GetParam();
    HitScene scene(hit.level);
    // The surface is added before the shot, because the struck object has to carry it when the
    // contact happens.
    if (hit.saysMetal)
        scene.at(hit.target).addComponent<game::ImpactSurface>()->surface = game::SurfaceKind::metal;
    scene.fire(Kind::Gun, worldPoint(scene.at(hit.target), hit.local));
    scene.stepSeconds(0.25f);
    std::vector<std::pair<std::string, float>> impacts = impactsPlayed(scene);
    // Stops here when nothing was heard, because the next line reads the first entry. Later
    // impacts are ignored: the striker may go on to touch something else.
    ASSERT_FALSE(impacts.empty());
    EXPECT_EQ(impacts[0].first, hit.clip);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ImpactSoundTest,
    ::testing::Values(ImpactCase{"head",
                                 "Character/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Head",
                                 {0, 0.15f, 0},
                                 "impact_body"},
                      ImpactCase{"Ragdoll", "Ragdoll Body", {0, 1.2f, 0}, "impact_body"},
                      ImpactCase{"addforce", "Box", centre, "impact_wood"},
                      ImpactCase{"addforce", "Box", centre, "impact_metal", true},
                      ImpactCase{"helmet", "Stand/Helmet", centre, "impact_metal"},
                      ImpactCase{"sheesha", "Glass", centre, "impact_glass"},
                      ImpactCase{"wall", "Wall", {0, 3, -3.9f}, "impact_wall"},
                      ImpactCase{"general", "Ground", centre, "impact_wall"}),
    [](const auto& info) {
        // The level alone doesn't tell the rows apart, since addforce occurs twice. The suffix
        // turns them into "addforce" and "addforce_SaysMetal".
        return std::string(info.param.level) + (info.param.saysMetal ? "_SaysMetal" : "");
    });

// A strike's volume follows its momentum, between the quietest impact and full; with the sound
// setting off the impact still plays, unheard.
TEST(ImpactVolumeTest, HarderStrikesSoundLouderAndTheSettingSilencesThem) {
    std::vector<float> volumes;
    // With a mass of 0.2 the momenta are 0.4, 0.8 and 6. The first two have to differ in volume,
    // and the last has to reach full volume.
    for (float speed : {2.0f, 4.0f, 30.0f}) {
        // A new scene for each speed keeps the plays apart, so the first impact found belongs to
        // this striker.
        HitScene scene("wall");
        CollisionDetector& striker = scene.fire(Kind::Gun, worldPoint(scene.at("Wall"), {0, 3, -3.9f}));
        // Replaces the speed of 10 that fire sets. This must happen before the first step, while
        // the ball is still 1 unit away.
        striker.object().find<RigidBody>()->setVelocity({0.0f, 0.0f, speed});
        // The slowest ball needs about 0.5 s for its 1 unit of flight, so the usual 0.25 s would
        // end before it arrives.
        scene.stepSeconds(1.0f);
        std::vector<std::pair<std::string, float>> impacts = impactsPlayed(scene);
        ASSERT_FALSE(impacts.empty()) << speed;
        volumes.push_back(impacts[0].second);
    }
    EXPECT_LT(volumes[0], volumes[1]);
    EXPECT_GE(volumes[0], 0.2f) << "the quietest impact";
    EXPECT_FLOAT_EQ(volumes[2], 1.0f);

    HitScene silent("wall", 0);
    silent.fire(Kind::Gun, worldPoint(silent.at("Wall"), {0, 3, -3.9f}));
    silent.stepSeconds(0.25f);
    // Proves that the impact was still played. Without it the loop below would also pass if
    // nothing had been played at all.
    ASSERT_FALSE(impactsPlayed(silent).empty());
    for (const engine::Audio::Play& play : silent.game.world().audio().plays())
        EXPECT_FALSE(play.audible()) << play.start.clip;
}

// Shares the way to a character's head. The point aimed at lies 0.15 above the head object's
// origin, in the head's own frame, so it follows the head when the character moves or turns.
class KnockOutTest : public ::testing::Test {
protected:
    SceneObject& headOf(HitScene& scene) {
        return scene.at("Character/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Head");
    }
    glm::vec3 headCentre(HitScene& scene) { return worldPoint(headOf(scene), {0.0f, 0.15f, 0.0f}); }
};

// The list empties in the physics step of the hit, so the same frame's late tick completes the level.
TEST_F(KnockOutTest, AHeadHitKnocksTheCharacterOutAndCompletesTheLevelInThatFrame) {
    HitScene scene("head");
    auto& character = *scene.at("Character").find<game::characterscript>();
    scene.fire(Kind::Gun, headCentre(scene));
    game::GamePlayManager& manager = scene.manager();
    // Steps frame by frame and stops in the frame in which the list empties. Stepping a fixed time
    // would hide a completion that came some frames late. The limit of 30 frames ends the loop if
    // the hit never lands.
    for (int frame = 0; frame < 30 && !manager.RagDollsData->empty(); ++frame)
        scene.game.test().step();
    ASSERT_TRUE(manager.RagDollsData->empty());
    EXPECT_FALSE(manager.once) << "completed in the frame the list emptied";
    EXPECT_EQ(GlobalThread::KilledRagDolls(), 1);
    EXPECT_FALSE(character.anim->enabled());
    EXPECT_FALSE(character.eyes_Anim->enabled());
    // Bones need both changes: dynamic, so that they fall, and on the knockedOut layer, so that
    // later strikers don't meet them.
    for (const auto& bone : character.Ragdoll_Rb) {
        EXPECT_FALSE(bone->kinematic()) << bone->object().name;
        EXPECT_EQ(bone->object().layer, game::layers::knockedOut) << bone->object().name;
    }
    EXPECT_EQ(character.bodyskin->material.name, "grey");
    EXPECT_EQ(character.headskin->material.name, "grey");
    // This is the index of the thud that was chosen. The choice may vary, so the test accepts the
    // range 0 to 4.
    EXPECT_EQ(manager.diesound >= 0 && manager.diesound <= 4, true);
    EXPECT_TRUE(scene.log.contains("vibration 1"));
    EXPECT_EQ(scene.game.services().hapticsCalls().calls().size(), 1u);
}

// The blow on the head, the knock-out thud and, with the win panel, the fanfare.
TEST_F(KnockOutTest, AKnockOutSoundsTheBlowTheThudAndTheWin) {
    HitScene scene("head");
    scene.fire(Kind::Gun, headCentre(scene));
    game::GamePlayManager& manager = scene.manager();
    for (int frame = 0; frame < 30 && !manager.RagDollsData->empty(); ++frame)
        scene.game.test().step();
    // The level completes in the frame that empties the list; the panel and its sound are checked
    // one step later.
    scene.game.test().step();
    ASSERT_TRUE(scene.game.uiManager().WinPanel->activeInHierarchy());
    EXPECT_TRUE(scene.played("impact_body"));
    // The thud isn't fixed, so its clip name is looked up through the index the manager has
    // stored.
    EXPECT_TRUE(scene.played(manager.ragdollDie.at(static_cast<size_t>(manager.diesound)).name));
    EXPECT_TRUE(scene.played("win"));
}

// The character lets go of everything it holds or is held by, and its level's extras take over.
TEST_F(KnockOutTest, AKnockOutLetsGoOfTheCharactersExtras) {
    HitScene scene("head");
    engine::Host& world = scene.game.world();
    auto& character = *scene.at("Character").find<game::characterscript>();
    SceneObject& self = character.object();
    // The level is used as it is loaded, and the extras are hung on the character here, before the
    // shot. The knock-out then finds them all in place.
    character.parentNull = true;
    character.colliderR = self.addComponent<engine::BoxCollider>();
    // The cup is made below the character with no collider or body. Finding both on it afterwards
    // shows that the drop added them.
    character.objecttoDrop = &world.createObject("Held Cup", &self);
    character.splinefollow = self.addComponent<engine::SplineFollower>();
    character.particles = &world.createObject("Sparkles", &self);
    SceneObject& second = world.createObject("Second Character");
    // The second character and the head start inactive, so that their later activation can be told
    // from the state they began in.
    second.setActive(false);
    character.OnSecondRagdoll = true;
    character.SecondRagdoll = &second;
    game::LevelData& level = *scene.game.uiManager()._leveldata;
    SceneObject& onlyHead = world.createObject("Only Head");
    onlyHead.setActive(false);
    level.isOnlyHead = true;
    level.head = &onlyHead;

    scene.fire(Kind::Gun, headCentre(scene));
    scene.stepSeconds(0.25f);
    ASSERT_TRUE(scene.manager().RagDollsData->empty());
    EXPECT_EQ(self.parent(), nullptr);
    // The Ref reads null, so the collider is really destroyed and not just disabled.
    EXPECT_EQ(character.colliderR.get(), nullptr) << "its extra collider is destroyed";
    SceneObject* cup = world.findRoot("Held Cup");
    ASSERT_NE(cup, nullptr) << "dropped to the root";
    EXPECT_NE(cup->find<engine::BoxCollider>(), nullptr);
    EXPECT_FALSE(cup->find<RigidBody>()->kinematic());
    EXPECT_EQ(character.objecttoDrop.get(), nullptr);
    EXPECT_EQ(character.splinefollow->followSpeed, 0.0f);
    EXPECT_FALSE(character.particles->activeSelf());
    EXPECT_FALSE(self.activeSelf()) << "a head-only level hides the body";
    EXPECT_TRUE(onlyHead.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    // The knock-out falls within the first 0.1 s and the reveal comes 1 s later, at about 1.1 s.
    // It is therefore still pending at 0.25 s and done at 1.25 s, although the character's own
    // object is inactive by then.
    scene.stepSeconds(1.0f);
    EXPECT_TRUE(second.activeSelf()) << "revealed a second after the knock-out";
}

TEST_F(KnockOutTest, ALevelOfTwoCompletesOnlyWhenBothHeadsAreHit) {
    HitScene scene("two-heads");
    // The part of the path that both characters share, appended to the name of each.
    const std::string head = "/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Head";
    scene.fire(Kind::Gun, worldPoint(scene.at("Left Character" + head), {0.0f, 0.15f, 0.0f}));
    scene.stepSeconds(0.25f);
    EXPECT_EQ(scene.manager().RagDollsData->size(), 1u);
    // once stays true while a level is unfinished, so this shows that one knock-out out of two
    // doesn't complete it.
    EXPECT_TRUE(scene.manager().once) << "not complete with one character standing";
    scene.fire(Kind::Gun, worldPoint(scene.at("Right Character" + head), {0.0f, 0.15f, 0.0f}));
    scene.stepSeconds(0.25f);
    EXPECT_TRUE(scene.manager().RagDollsData->empty());
    EXPECT_FALSE(scene.manager().once);
}

// Knocked-out bones lie on a layer strikers pass through, so nobody is knocked out twice.
TEST_F(KnockOutTest, AStrikerPassesThroughAKnockedOutHead) {
    HitScene scene("head");
    scene.fire(Kind::Cannon, headCentre(scene));
    scene.stepSeconds(0.25f);
    ASSERT_EQ(GlobalThread::KilledRagDolls(), 1);
    // The head has moved since the first hit, so its centre is worked out again. Aiming at the old
    // point could miss, and the unchanged count would then prove nothing.
    scene.fire(Kind::Gun, headCentre(scene));
    scene.stepSeconds(0.25f);
    EXPECT_EQ(GlobalThread::KilledRagDolls(), 1);
}

// Two strikers reach the head in one physics step: two knock-outs are counted, the level once.
TEST_F(KnockOutTest, ADoubleKnockOutWithinOneStepCompletesTheLevelOnce) {
    HitScene scene("head");
    const engine::TemplateRef head = scene.game.library().reference("levels/hit-table/head");
    // With two levels, one completion takes the index from 0 to 1, and a second would wrap it back
    // to 0. A single level couldn't show the difference.
    scene.game.uiManager().Levels = {head, head};
    glm::vec3 aim = headCentre(scene);
    // Both balls start at the same distance and fly at the same speed, 0.04 to either side of the
    // centre, so neither arrives ahead of the other.
    scene.fire(Kind::Gun, aim + glm::vec3(0.04f, 0.0f, 0.0f));
    scene.fire(Kind::Gun, aim - glm::vec3(0.04f, 0.0f, 0.0f));
    scene.stepSeconds(0.25f);
    EXPECT_EQ(GlobalThread::KilledRagDolls(), 2);
    EXPECT_EQ(GlobalThread::LevelIndex(), 1) << "advanced once, not wrapped by a second completion";
    // A knock-out vibrates once, so the two that are counted log it twice.
    EXPECT_EQ(scene.log.count("vibration"), 2);
}

// A cannon ball survives its hit, so 0.7 s later its timed call switches the bullet particles off;
// a bullet or an arrow is gone, and its call with it, so the particles stay on.
struct StrikerLifeCase {
    Kind kind;
    bool removedAtHit;
    bool particlesOffAfterwards;
};

class StrikerLifeTest : public ::testing::TestWithParam<StrikerLifeCase> {};

TEST_P(StrikerLifeTest, RemovedByKindWithItsTimedCallsDropped) {
    HitScene scene("newwall");
    SceneObject& bulletParticles = *scene.manager().HitPartilcesBullet;
    // Switched on beforehand, because arrows and cannon balls restart the other particles at the
    // hit. Without this there would be nothing for the timed call to switch off.
    bulletParticles.setActive(true);
    engine::Ref<SceneObject> striker =
        &scene.fire(GetParam().kind, scene.at("New Wall").pose.position()).object();
    scene.stepSeconds(0.25f);
    EXPECT_EQ(striker.get() == nullptr, GetParam().removedAtHit);
    // Bullets restart the bullet particles; arrows and cannon balls share the cannon's.
    SceneObject& restarted =
        GetParam().kind == Kind::Gun ? bulletParticles : *scene.manager().HitPartilcesCannon;
    EXPECT_TRUE(restarted.activeSelf());
    // The time is now 0.95 s. A call made 0.7 s after a contact near 0.1 s was due at about 0.8 s,
    // so it has run if its striker still existed.
    scene.stepSeconds(0.7f);
    EXPECT_EQ(!bulletParticles.activeSelf(), GetParam().particlesOffAfterwards);
    // Brings the total to 1.65 s, past the 1.5 s a cannon ball lasts even when counted from a
    // contact near 0.1 s. Bullets and arrows are long gone by then.
    scene.stepSeconds(0.7f);
    EXPECT_EQ(striker.get(), nullptr) << "no cannon ball outlives its 1.5 s";
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrikerLifeTest,
                         ::testing::Values(StrikerLifeCase{Kind::Gun, true, false},
                                           StrikerLifeCase{Kind::Bow, true, false},
                                           StrikerLifeCase{Kind::Cannon, false, true}),
                         [](const auto& info) { return kindName(info.param.kind); });

TEST(StrikerTimerTest, APlainStrikerHasNoLifetime) {
    HitScene scene("offBullet");
    // Aims 50 units to the side instead of at an object of the level, so that time is what is
    // tested and not a hit. The 2 s are longer than the life of a cannon ball.
    engine::Ref<SceneObject> striker = &scene.fire(Kind::Plain, {50.0f, 5.0f, 0.0f}).object();
    scene.stepSeconds(2.0f);
    EXPECT_NE(striker.get(), nullptr);
}

// Positions are in the wall's frame. The logged lines are compared as a whole list, so an empty
// one demands that no placement line was written.
struct PlacementCase {
    float localHeight;
    glm::vec3 expectedLocal;
    float expectedWidth;
    std::vector<std::string> logged; // the placement lines, whole
};

class DecalPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// In the wall's frame the floor lies at height 1 and the back wall at depth -4.
TEST_P(DecalPlacementTest, TheMarkGoesToTheFloorOrTheBackWallByItsHeight) {
    HitScene scene("wall");
    // This striker isn't there to hit anything: it is sent far to the side, and SpawnDecal is
    // called on it directly with a chosen contact.
    CollisionDetector& striker = scene.fire(Kind::Plain, {50.0f, 5.0f, 0.0f});
    striker.Decal2 = striker.Decal3 = striker.Decal4 = striker.Decal5 = striker.Decal1;
    striker.decalOnground = {90.0f, 0.0f, 0.0f};
    striker.decalOnbackwall = {0.0f, 180.0f, 0.0f};
    SceneObject& wall = scene.at("Wall");
    // The contact lies at depth -2, away from the back wall, so a move to depth -4 shows clearly.
    glm::vec3 contact = worldPoint(wall, {0.5f, GetParam().localHeight, -2.0f});
    striker.SpawnDecal(contact, {0.0f, 1.0f, 0.0f}, wall, false, false, false);

    SceneObject* decal = decalUnder(wall);
    ASSERT_NE(decal, nullptr);
    glm::vec3 local = decal->pose.localPosition();
    // The point goes from the wall's frame to the world and back, so rounding has to be allowed
    // for.
    EXPECT_NEAR(local.x, GetParam().expectedLocal.x, 1e-4f);
    EXPECT_NEAR(local.y, GetParam().expectedLocal.y, 1e-4f);
    EXPECT_NEAR(local.z, GetParam().expectedLocal.z, 1e-4f);
    EXPECT_FLOAT_EQ(striker.decalu->width, GetParam().expectedWidth);
    std::vector<std::string> placementLines;
    // Keeps the lines about placement and drops the rest. Comparing whole lines also checks their
    // order and the printed size.
    for (const engine::LogLine& line : scene.log.lines())
        if (line.text == "ground" || line.text == "wall" || line.text.starts_with("New Size"))
            placementLines.push_back(line.text);
    EXPECT_EQ(placementLines, GetParam().logged);

    // The two steps enclose the lifetime of 3.3 s: the decal is still there at 3.2 s and gone at
    // 3.4 s.
    scene.stepSeconds(3.2f);
    EXPECT_NE(decalUnder(wall), nullptr);
    scene.stepSeconds(0.2f);
    EXPECT_EQ(decalUnder(wall), nullptr) << "a decal lasts 3.3 s";
}

// Height 0.4 is below the floor, so the mark is lifted to 1, keeps its depth of -2 and shrinks to
// 0.15. Height 3 keeps its height and goes back to -4. Height 1.05, just above the floor, stays
// where it was hit at the normal width and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Heights, DecalPlacementTest,
    ::testing::Values(PlacementCase{0.4f, {0.5f, 1.0f, -2.0f}, 0.15f, {"ground", "New Size 0.15"}},
                      PlacementCase{3.0f, {0.5f, 3.0f, -4.0f}, 0.3f, {"wall"}},
                      PlacementCase{1.05f, {0.5f, 1.05f, -2.0f}, 0.3f, {}}),
    [](const auto& info) { return "Height" + testing_support::nameOf(info.param.localHeight); });

TEST(DecalTest, NoFirstTemplateNoDecalYetTheBlastAndTheLogLine) {
    HitScene scene("wall");
    CollisionDetector& striker = scene.fire(Kind::Gun, worldPoint(scene.at("Wall"), {0, 3, -3.9f}));
    // Emptying the first slot alone is enough to suppress the decal, although the other four are
    // still filled by fire. The rest of the hit has to go on regardless.
    striker.Decal1 = {};
    striker.blast = scene.game.library().reference("effects/blast");
    scene.stepSeconds(0.25f);
    EXPECT_EQ(decalUnder(scene.at("Wall")), nullptr);
    EXPECT_NE(scene.game.world().findRoot("Blast"), nullptr);
    EXPECT_TRUE(scene.log.contains("collide Point"));
}

TEST(LinkedRagdollTest, TheReleaseSkipsBodiesAlreadyDown) {
    HitScene scene("hurdle");
    // Marks the body as down before the strike, since the delayed release looks at this flag to
    // decide whom to skip.
    scene.at("Fallen Body").find<game::RagDollData>()->isdied = true;
    scene.fire(Kind::Gun, scene.at("Hurdle").pose.position());
    // The contact near 0.1 s and the delay of 0.1 s put the release at about 0.2 s, so 0.3 s
    // leaves room to spare.
    scene.stepSeconds(0.3f);
    EXPECT_TRUE(scene.at("Held Body").find<RigidBody>()->usesGravity());
    EXPECT_FALSE(scene.at("Fallen Body").find<RigidBody>()->usesGravity());
}

TEST(RagdollBodyTest, AMissingBodyToRevealIsLoggedAndTheKnockOutGoesOn) {
    HitScene scene("Ragdoll");
    auto& body = *scene.at("Ragdoll Body").find<game::RagDollData>();
    // Asks for another body to be revealed without naming one here. The expected log line shows
    // that this case was reached, and isdied that the knock-out was still carried through.
    body.TurnOnOtherRagDoll = true;
    scene.fire(Kind::Plain, worldPoint(body.object(), {0.0f, 1.2f, 0.0f}));
    scene.stepSeconds(0.25f);
    EXPECT_TRUE(scene.log.contains("Bhi null reference a raha ha"));
    EXPECT_TRUE(body.isdied);
}

} // namespace
