/*
 * Plays the drag weapons by touch: a finger grabs a character's body, carries it on a spring with
 * a line drawn to it, and knocks the character out by letting go. Tests call startDrag first; to
 * press on a body they project it through the main camera and send touches from that screen point,
 * frame by frame. The results are read from the component's own fields and from the level's list
 * of characters, which a knock-out empties. Bones are looked up through that list, so a test takes
 * them before it drops anyone.
 */
#include "player/WebHandInputManager.h"
#include "engine/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "ragdoll/GameLayers.h"
#include "ragdoll/characterscript.h"
#include "support/WeaponFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Touch;
using engine::TouchPhase;
using testing_support::WeaponFixture;

// The web shooter or the rope in the game scene's first level, half a second in, its controller on.
class WebHandTest : public ::testing::Test, protected WeaponFixture {
protected:
    // Fatal gtest assertions need a function that returns void, so the component found here is
    // left in drag_ and read through drag().
    void startDrag(std::string_view weapon = "Web Shooter") {
        start(weapon);
        game.waitForCharacterList();
        drag_ = weaponObject().find<game::WebHandInputManager>();
        ASSERT_TRUE(drag_ && drag_->activeAndEnabled());
    }
    game::WebHandInputManager& drag() { return *drag_; }
    // Valid only while the list holds a character: it is empty after a knock-out, and front() on
    // an empty list is undefined.
    game::characterscript& character() { return *game.levelManager().RagDollsData->front(); }
    engine::SceneObject& bone(std::string_view name) {
        for (const engine::Ref<engine::RigidBody>& body : character().Ragdoll_Rb)
            if (body->object().name == name)
                return body->object();
        throw std::runtime_error("no bone " + std::string(name));
    }
    // Where the middle of the object's collider appears.
    glm::vec2 onScreen(const engine::SceneObject& object) {
        const engine::Collider* collider = object.find<engine::Collider>();
        glm::vec3 centre = collider ? collider->center() : glm::vec3(0.0f);
        glm::vec3 point = glm::vec3(object.pose.worldMatrix() * glm::vec4(centre, 1.0f));
        return glm::vec2(engine::Camera::main(world())->worldToScreenPoint(point));
    }
    void touch(glm::vec2 point, TouchPhase phase) { game.test().touch({{0, point, phase}}); }
    // Presses at `from`, slides to `to` over `frames` frames.
    void pressAndSlide(glm::vec2 from, glm::vec2 to, int frames = 20) {
        touch(from, TouchPhase::Began);
        // Counting from 1 skips a second touch at `from` and makes the last factor exactly 1, so
        // the slide ends on `to`: 300 pixels over 30 frames is 10 a frame. The finger stays down.
        for (int frame = 1; frame <= frames; ++frame)
            touch(glm::mix(from, to, float(frame) / float(frames)), TouchPhase::Moved);
    }
    void lift(glm::vec2 at) {
        touch(at, TouchPhase::Ended);
        // After the Ended frame one frame runs with no touches, so whatever the release sets off
        // has a frame to finish before the checks.
        world().input().setTouches({});
        game.test().step();
    }
    bool handleActive() { return drag().HandSpringObject->object().activeSelf(); }
    bool lineShown() { return drag().WebLineObject->activeSelf(); }
    int deathSounds() {
        int count = 0;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and adds 1 for each clip whose name begins with it. The test that counts them turns on
        // keepPlays first.
        for (const auto& play : world().audio().plays())
            count += play.start.clip.rfind("ragdoll_die", 0) == 0;
        return count;
    }

    // Not owned: it points into the loaded scene, so a test that loads a scene has to look it up
    // again.
    game::WebHandInputManager* drag_ = nullptr;
};

struct DragCase {
    const char* name;
    const char* weapon;
};

class DragAndDropTest : public WebHandTest, public ::testing::WithParamInterface<DragCase> {};

// The character comes up with the finger on a spring, with the line from the hand to it, and a
// drop knocks it out where it is, once.
TEST_P(DragAndDropTest, AGrabbedCharacterFollowsTheFingerAndIsKnockedOutOnceWhenDropped) {
    world().audio().keepPlays(true);
    startDrag(GetParam().weapon);
    engine::SceneObject& hips = bone("mixamorig:Hips");
    glm::vec3 start = hips.pose.position();
    glm::vec2 press = onScreen(hips);
    pressAndSlide(press, press + glm::vec2(0.0f, 400.0f), 30);
    ASSERT_EQ(drag().InPointerObject.get(), &hips);
    bool web = std::string_view(GetParam().weapon) == "Web Shooter";
    EXPECT_EQ(hips.findChild("Web Wrap")->activeSelf(), web) << "the grab shows the mode's model";
    EXPECT_EQ(hips.findChild("Rope Loop")->activeSelf(), !web);
    EXPECT_TRUE(handleActive());
    EXPECT_TRUE(lineShown());
    EXPECT_GT(hips.pose.position().y, start.y + 0.5f) << "the body rose with the finger";
    glm::vec3 lineEnd = weaponObject().findChild("Web Line")->find<engine::LineRenderer>()->worldPoint(1);
    EXPECT_LT(glm::distance(lineEnd, hips.pose.position()), 1e-3f) << "the line ends on the held body";
    // The finger rests for 90 frames so the spring can come to rest before speed and place are
    // measured.
    for (int frame = 0; frame < 90; ++frame)
        touch(press + glm::vec2(0.0f, 400.0f), TouchPhase::Stationary);
    EXPECT_LT(glm::length(hips.find<engine::RigidBody>()->velocity()), 0.3f) << "a held body settles";
    EXPECT_LT(glm::distance(onScreen(hips), press + glm::vec2(0.0f, 400.0f)), 60.0f) << "under the finger";

    lift(press + glm::vec2(0.0f, 400.0f));
    EXPECT_TRUE(game.levelManager().RagDollsData->empty()) << "the drop knocked the character out";
    EXPECT_EQ(hips.layer, game::layers::knockedOut);
    EXPECT_FALSE(handleActive());
    EXPECT_FALSE(lineShown());
    EXPECT_FALSE(drag().InPointerObject);

    glm::vec2 again = onScreen(hips);
    pressAndSlide(again, again + glm::vec2(0.0f, 100.0f), 5);
    EXPECT_FALSE(drag().InPointerObject) << "a knocked-out body is not grabbed again";
    lift(again);
    EXPECT_EQ(deathSounds(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DragAndDropTest,
                         ::testing::Values(DragCase{"WebShooter", "Web Shooter"}, DragCase{"Rope", "Rope"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WebHandTest, APressOnTheSkyGrabsNothingAndAimsAtTheFarEndOfTheRay) {
    startDrag();
    // The game camera looks down on the stage; tilted up, the top of the view shows open sky.
    engine::Camera::main(world())->object().pose.setRotation(
        glm::quat(glm::radians(glm::vec3(-10.0f, 0.0f, 0.0f))));
    glm::vec2 sky{540.0f, 1800.0f};
    touch(sky, TouchPhase::Began);
    EXPECT_FALSE(drag().InPointerObject);
    EXPECT_TRUE(lineShown()) << "the web goes out even when it hits nothing";
    engine::Ray ray = engine::Camera::main(world())->screenPointToRay(sky);
    EXPECT_LT(glm::distance(drag().TargetObjectPos->pose.position(),
                            ray.origin + ray.direction * drag().MaxDistanceFromCamera),
              1e-3f);
    lift(sky);
    EXPECT_FALSE(lineShown());
    EXPECT_EQ(game.levelManager().RagDollsData->size(), 1u);
}

TEST_F(WebHandTest, APressOnABodyWithoutARigidBodyGrabsNothing) {
    startDrag();
    // A point 300 pixels to the side and 60 down from the character misses the body; the check on
    // the height of the hit confirms that before the rest is judged.
    glm::vec2 floor = onScreen(character().object()) - glm::vec2(300.0f, 60.0f);
    touch(floor, TouchPhase::Began);
    ASSERT_TRUE(drag().pointIn3D.y < 0.5f) << "the press hit the floor";
    EXPECT_FALSE(drag().InPointerObject);
    EXPECT_FALSE(handleActive());
    lift(floor);
    EXPECT_EQ(game.levelManager().RagDollsData->size(), 1u);
}

TEST_F(WebHandTest, AGrabOnAForearmDragsTheFirstBodyOfTheCharacter) {
    startDrag();
    engine::SceneObject& foreArm = bone("mixamorig:LeftForeArm");
    glm::vec2 press = onScreen(foreArm);
    engine::Ray ray = engine::Camera::main(world())->screenPointToRay(press);
    // The ray is cast again with the component's own mask to prove that the forearm is the first
    // thing under the finger. If the first body were in front, the last check could pass without
    // testing the switch from the struck bone to it.
    auto hit = world().physics().rayCast(ray.origin, ray.direction, 100.0f, drag().Mask);
    ASSERT_TRUE(hit && &hit->collider->object() == &foreArm) << "the press lands on the forearm";
    touch(press, TouchPhase::Began);
    EXPECT_EQ(drag().InPointerObject.get(), &character().Ragdoll_Rb[0]->object());
}

// A level with a camera of its own switches the scene's camera off: the press is seen through the
// camera that shows the level.
TEST_F(WebHandTest, APressIsSeenThroughTheLevelsOwnCamera) {
    startDrag();
    engine::SceneObject& sceneCamera = drag().PlayerCamera->object();
    engine::SceneObject& levelCamera = world().createObject("Level Camera");
    levelCamera.addComponent<engine::Camera>();
    // The offset gives the two cameras different rays for one screen point, so a press traced
    // through the switched-off camera would not point where onScreen measured.
    levelCamera.pose.setPosition(sceneCamera.pose.position() + glm::vec3(1.5f, 1.0f, -2.0f));
    levelCamera.pose.setRotation(sceneCamera.pose.rotation());
    sceneCamera.setActive(false);
    ASSERT_EQ(engine::Camera::main(world()), levelCamera.find<engine::Camera>());
    engine::SceneObject& hips = bone("mixamorig:Hips");
    glm::vec3 start = hips.pose.position();
    glm::vec2 press = onScreen(hips);
    pressAndSlide(press, press + glm::vec2(0.0f, 300.0f), 30);
    EXPECT_EQ(drag().InPointerObject.get(), &hips);
    EXPECT_GT(hips.pose.position().y, start.y + 0.3f) << "the body rose with the finger";
}

TEST_F(WebHandTest, LeavingTheTouchAreaWithTheWebOutDropsTheCharacter) {
    startDrag();
    glm::vec2 press = onScreen(bone("mixamorig:Hips"));
    // No lift is sent: the finger is still down at y = 100, so the knock-out comes from leaving
    // the area alone.
    pressAndSlide(press, {press.x, 100.0f}, 10);
    EXPECT_TRUE(game.levelManager().RagDollsData->empty()) << "the bottom strip is outside the area";
    EXPECT_FALSE(lineShown());
}

TEST_F(WebHandTest, ASecondFingerDoesNotTakeOverTheDrag) {
    startDrag();
    engine::SceneObject& hips = bone("mixamorig:Hips");
    glm::vec2 press = onScreen(hips);
    touch(press, TouchPhase::Began);
    glm::vec2 other{900.0f, 1700.0f};
    // Twenty frames of 15 pixels take the first finger up the 300 pixels expected below, while the
    // second lands in frame 1 and rests. The body gets no extra frames to settle, and 120 pixels
    // are allowed for its lag behind the finger.
    for (int frame = 1; frame <= 20; ++frame)
        game.test().touch({{0, press + glm::vec2(0.0f, 15.0f * frame), TouchPhase::Moved},
                           {1, other, frame == 1 ? TouchPhase::Began : TouchPhase::Stationary}});
    EXPECT_EQ(drag().InPointerObject.get(), &hips);
    EXPECT_LT(glm::distance(onScreen(hips), press + glm::vec2(0.0f, 300.0f)), 120.0f)
        << "the body follows the first finger";
}

TEST_F(WebHandTest, ATouchThatBeganOverAButtonWaitsUntilItLeavesIt) {
    startDrag();
    engine::SceneObject& button = world().createObject("Test Button", root("Canvas"));
    auto* rect = button.addComponent<engine::UiRect>();
    glm::vec2 press = onScreen(bone("mixamorig:Hips"));
    rect->anchoredPosition = press - glm::vec2(540.0f, 960.0f);
    // The button reaches 60 pixels from the pressed point, so 200 pixels up is clear of it and the
    // return to the start is over it again.
    rect->size = {120.0f, 120.0f};
    button.addComponent<engine::Image>();
    touch(press, TouchPhase::Began);
    EXPECT_FALSE(lineShown());
    EXPECT_TRUE(drag().UiTouchCheck);
    touch(press + glm::vec2(0.0f, 200.0f), TouchPhase::Moved);
    EXPECT_FALSE(drag().UiTouchCheck) << "off the button the touch is accepted";
    touch(press, TouchPhase::Moved);
    EXPECT_FALSE(drag().UiTouchCheck) << "and passing back over it keeps the drag";
}

TEST_F(WebHandTest, APauseWhileHoldingLetsGoWhenTheTouchIsGoneOnResume) {
    startDrag();
    glm::vec2 press = onScreen(bone("mixamorig:Hips"));
    pressAndSlide(press, press + glm::vec2(0.0f, 200.0f), 10);
    ASSERT_TRUE(drag().InPointerObject);
    // The touch disappears while the game is paused, so no frame carries an Ended phase and the
    // release has to be noticed from the missing touch. One frame after the pause must be enough.
    world().setPaused(true);
    world().input().setTouches({});
    game.test().step(3);
    world().setPaused(false);
    game.test().step();
    EXPECT_FALSE(drag().InPointerObject);
    EXPECT_FALSE(handleActive());
    EXPECT_TRUE(game.levelManager().RagDollsData->empty()) << "a vanished touch is a release";
}

TEST_F(WebHandTest, ASceneLoadWhileHoldingStartsTheNewLevelWithNothingHeld) {
    startDrag();
    glm::vec2 press = onScreen(bone("mixamorig:Hips"));
    pressAndSlide(press, press + glm::vec2(0.0f, 200.0f), 10);
    ASSERT_TRUE(drag().InPointerObject);
    world().loadScene(1);
    game.test().step(2);
    // The old pointer belonged to the scene that was replaced, so the component is found anew
    // before anything is read.
    drag_ = root("Web Shooter")->find<game::WebHandInputManager>();
    ASSERT_NE(drag_, nullptr);
    EXPECT_FALSE(drag().InPointerObject);
    EXPECT_TRUE(drag().IsWebThrown);
    EXPECT_FALSE(handleActive());
}

} // namespace
