/*
 * Builds the game scene in code: first the root objects, then the canvas and its panels, then the
 * references between them. The builders note what they make in a Parts record, and the two wiring
 * functions copy from it into the fields of the level manager, the UI manager, the player and the
 * two hand controllers. Wiring therefore has to come after all building, and the canvas after the
 * roots, because its button calls the level manager. Level templates and the button's method are
 * looked up once in the constructor, so build() can run repeatedly without searching for them
 * again.
 */
#include "support/GameSceneBuilder.h"

#include "audio/SoundsManager.h"
#include "audio/VibrationManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "support/AddRegistered.h"

#include <array>
#include <cassert>

namespace bench_support {
namespace {

using engine::SceneObject;
using engine::World;

// Shared by the canvas and every panel meant to cover it; change it here and they stay the same
// size.
constexpr glm::vec2 fullScreen{1080.0f, 1920.0f};
constexpr std::array<const char*, 3> levelNames{"levels/level1", "levels/level2", "levels/level3"};

// The objects and components that the scene's fields refer to.
struct Parts {
    // Pointers start null and are filled in as the scene is built. They only borrow: the objects
    // belong to the world, and the record is gone when build() returns.
    game::GamePlayManager* manager = nullptr;
    engine::AudioSource* mainAudio = nullptr;
    game::UIManager* ui = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* light = nullptr;
    game::SoundsManager* sounds = nullptr;
    game::VibrationManager* vibration = nullptr;
    game::PlayerController* player = nullptr;
    game::WebHandInputManager* web = nullptr;
    game::WebHandInputManager* rope = nullptr;
    SceneObject* pointer = nullptr;
    std::array<SceneObject*, 3> hitParticles{};
    SceneObject* gameplay = nullptr;
    engine::Text* levelNumber = nullptr;
    engine::UiRect* pointer2D = nullptr;
    SceneObject* winPanel = nullptr;
    SceneObject* winPanelContinue = nullptr;
    std::array<SceneObject*, 3> onboarding{}; // level 1, level 2, all levels
    SceneObject* modeSelection = nullptr;
};

// Hands the object back so that hiding can wrap its creation in a single expression.
SceneObject& hide(SceneObject& object) {
    object.setActive(false);
    return object;
}

// By default the rectangle is anchored at the middle of its parent with no offset, so callers that
// want a centred element give a size alone.
engine::UiRect& addRect(SceneObject& object, glm::vec2 size, glm::vec2 anchoredPosition = glm::vec2(0.0f),
                        glm::vec2 anchor = glm::vec2(0.5f)) {
    auto& rect = addRegistered<engine::UiRect>(object);
    rect.anchor = anchor;
    rect.anchoredPosition = anchoredPosition;
    rect.size = size;
    return rect;
}

engine::Text& addText(SceneObject& object, std::string text, float fontSize,
                      glm::vec4 color = glm::vec4(1.0f)) {
    // addRegistered looks the type up in the registry, so the game's types must be registered
    // before any of these helpers run.
    auto& label = addRegistered<engine::Text>(object);
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

void addImage(SceneObject& object, glm::vec4 color, std::string icon = {}) {
    auto& image = addRegistered<engine::Image>(object);
    image.color = color;
    // Without an icon argument the name is left empty and the colour alone describes the image.
    image.icon = std::move(icon);
}

// A hidden full-screen panel of the level end, with its title.
SceneObject& winPanel(World& world, SceneObject& canvas, std::string name) {
    // Only the panel itself is switched off, not its children, so whoever shows it has one object
    // to switch on. Both level-end panels come from here; the second gets its button from
    // buildCanvas afterwards.
    SceneObject& panel = hide(world.createObject(std::move(name), &canvas));
    addRect(panel, fullScreen);
    // Black at 0.55 alpha, so the scene behind is darkened and not covered.
    addImage(panel, {0.0f, 0.0f, 0.0f, 0.55f});
    SceneObject& title = world.createObject("Title", &panel);
    addRect(title, {900.0f, 160.0f}, {0.0f, 200.0f});
    addText(title, "LEVEL COMPLETE", 100.0f, {1.0f, 0.85f, 0.2f, 1.0f});
    return panel;
}

// Makes one hint panel, hidden like the others; the text sits on the panel object itself, with no
// child for it.
SceneObject& onboarding(World& world, SceneObject& canvas, std::string name, std::string hint) {
    SceneObject& panel = hide(world.createObject(std::move(name), &canvas));
    addRect(panel, {900.0f, 120.0f}, {0.0f, -450.0f});
    addText(panel, std::move(hint), 56.0f);
    return panel;
}

// Every root object before the canvas.
void buildRootObjects(World& world, Parts& parts, std::vector<SceneObject*>& roots) {
    // Creates an object without a parent and records it, so that no root can be left out of the
    // list that build() hands to endConstruction. The list keeps the order of creation.
    auto root = [&](std::string name) -> SceneObject& {
        SceneObject& object = world.createObject(std::move(name));
        roots.push_back(&object);
        return object;
    };
    SceneObject& levelManager = root("Level Manager");
    // The manager and the main audio source share one object, and both are kept, since the manager
    // refers to that source by a field of its own.
    parts.manager = &addRegistered<game::GamePlayManager>(levelManager);
    parts.mainAudio = &addRegistered<engine::AudioSource>(levelManager);
    parts.ui = &addRegistered<game::UIManager>(root("UI Manager"));
    parts.camera = &root("Main Camera");
    parts.camera->pose.setLocalPosition({0.0f, 3.2f, -9.0f});
    parts.camera->pose.setLocalEulerDegrees({12.0f, 0.0f, 0.0f});
    // The camera component is not kept in Parts: the manager's field takes the camera's object.
    addRegistered<engine::Camera>(*parts.camera).fieldOfView = 60.0f;
    parts.light = &root("Directional Light");
    parts.light->pose.setLocalEulerDegrees({50.0f, -30.0f, 0.0f});
    parts.sounds = &addRegistered<game::SoundsManager>(root("Sound Manager"));
    parts.vibration = &addRegistered<game::VibrationManager>(root("Vibration Manager"));
    SceneObject& player = root("Player");
    player.pose.setLocalPosition({0.0f, 0.5f, -6.0f});
    parts.player = &addRegistered<game::PlayerController>(player);
    auto& gun = addRegistered<engine::MeshRenderer>(player);
    gun.mesh = "box";
    gun.material = {"gun", {0.2f, 0.2f, 0.22f, 1.0f}};
    parts.web = &addRegistered<game::WebHandInputManager>(root("Web Controller"));
    // Both hand controllers start disabled; only their components are switched off, and their
    // objects stay active.
    parts.web->setEnabled(false);
    parts.rope = &addRegistered<game::WebHandInputManager>(root("Rope Controller"));
    parts.rope->setEnabled(false);
    parts.pointer = &root("Pointer");
    parts.pointer->pose.setLocalPosition({0.0f, 1.0f, 0.0f});
    // A braced list is evaluated from left to right, so the three effects join the roots in this
    // order. wireLevelManager reads them by index: 0 for the general hit, 1 for the bullet and 2
    // for the cannon.
    parts.hitParticles = {&hide(root("Hit Particles")), &hide(root("Hit Particles Bullet")),
                          &hide(root("Hit Particles Cannon"))};
}

void buildCanvas(World& world, SceneObject& canvas, Parts& parts,
                 const engine::ComponentMethod* continueMethod) {
    // Children are created in a fixed order under the canvas: gameplay, pointer, the two win
    // panels, the hints, then mode selection. Keep new elements in mind of that order if it
    // matters to how they overlap.
    addRect(canvas, fullScreen);
    parts.gameplay = &world.createObject("Gameplay", &canvas);
    addRect(*parts.gameplay, fullScreen);
    SceneObject& levelNumber = world.createObject("Level Number", parts.gameplay);
    // The one element here with an anchor of its own: half way across, at the y = 1 edge of its
    // parent and not the middle, with the offset of -120 counted from there.
    addRect(levelNumber, {600.0f, 100.0f}, {0.0f, -120.0f}, {0.5f, 1.0f});
    parts.levelNumber = &addText(levelNumber, "LEVEl 1", 72.0f);
    SceneObject& pointer2D = world.createObject("Pointer 2D", &canvas);
    parts.pointer2D = &addRect(pointer2D, {60.0f, 60.0f});
    addImage(pointer2D, {1.0f, 1.0f, 1.0f, 0.8f}, "circle");
    parts.winPanel = &winPanel(world, canvas, "Win Panel");
    parts.winPanelContinue = &winPanel(world, canvas, "Win Panel Continue");
    SceneObject& continueButton = world.createObject("Continue", parts.winPanelContinue);
    addRect(continueButton, {520.0f, 150.0f}, {0.0f, -300.0f});
    addImage(continueButton, {0.3f, 0.75f, 0.35f, 1.0f});
    // Binds the click to the level manager made in buildRootObjects, so parts.manager must be set
    // by now; a canvas built first would store a null target.
    addRegistered<engine::Button>(continueButton).onClick = {{parts.manager, continueMethod, 0}};
    SceneObject& label = world.createObject("Label", &continueButton);
    // Same size as the button, so the centred label shares its rectangle.
    addRect(label, {520.0f, 150.0f});
    addText(label, "CONTINUE", 64.0f);
    // The order is a contract with wireSceneObjects, which reads index 0 for level 1, 1 for level
    // 2 and 2 for all levels.
    parts.onboarding = {&onboarding(world, canvas, "Level 1 Onboarding", "Tap a head to knock it out"),
                        &onboarding(world, canvas, "Level 2 Onboarding", "Knock out everyone to win"),
                        &onboarding(world, canvas, "All Levels Onboarding", "Aim and release to fire")};
    parts.modeSelection = &hide(world.createObject("Mode Selection Panel", &canvas));
    addRect(*parts.modeSelection, fullScreen);
    addImage(*parts.modeSelection, {0.1f, 0.1f, 0.15f, 0.85f});
}

// Copies the recorded pointers into the manager's fields. A part that was never built would arrive
// here as null without any complaint, so a new field needs its object made in one of the builders
// first.
void wireLevelManager(const Parts& parts) {
    game::GamePlayManager& manager = *parts.manager;
    manager.MainCamera = parts.camera;
    manager._uiManager = parts.ui;
    manager._playerController = parts.player;
    manager.Pointer = parts.pointer;
    manager.Pointer_2D = parts.pointer2D;
    // Materials and the named entries below are written out in place from a name, and for
    // materials a colour, as no object of the scene provides them.
    manager._greyMat = {"grey", {0.55f, 0.55f, 0.55f, 1.0f}};
    manager.directionalight = parts.light;
    manager.HitParticles = parts.hitParticles[0];
    manager.HitPartilcesBullet = parts.hitParticles[1];
    manager.HitPartilcesCannon = parts.hitParticles[2];
    manager._vibrationManager = parts.vibration;
    manager._soundManager = parts.sounds;
    manager.pistol = {"pistol"};
    manager.shotgun = {"shotgun"};
    manager.ak47one = {"ak47one"};
    manager.m416one = {"m416one"};
    manager.cannon = {"cannon"};
    manager.bow = {"bow"};
    manager.m4 = {"m4"};
    manager.ak47 = {"ak47"};
    manager.ragdollDie = {{"ragdoll_die_1"}, {"ragdoll_die_2"}, {"ragdoll_die_3"}};
    manager.mainAudio = parts.mainAudio;
    manager._webControllerr = parts.web;
    manager._ropeController = parts.rope;
    manager.cannonplane = {"cannonplane", {0.42f, 0.62f, 0.36f, 1.0f}};
}

// Fills in the UI manager, the player and the hand controllers. The level templates come from the
// builder and not from Parts, because they are the same for every scene it builds.
void wireSceneObjects(const Parts& parts, const std::vector<engine::TemplateRef>& levels) {
    game::UIManager& ui = *parts.ui;
    ui.WinPanel = parts.winPanel;
    ui.WinPanelBtn = parts.winPanelContinue;
    ui.Gameplay = parts.gameplay;
    ui.Levels = levels;
    ui.level1onboarding = parts.onboarding[0];
    ui.level2onboarding = parts.onboarding[1];
    ui.alllevelsonboarding = parts.onboarding[2];
    ui.Levelno = parts.levelNumber;
    ui.ModeselectionPanel = parts.modeSelection;
    game::PlayerController& player = *parts.player;
    player.Pointer = parts.pointer;
    player.PunchSpeed = 0.5f;
    player.maxlengthofPunch = 8.0f;
    // Both controllers are the same component type; these two flags are what tells the web one
    // from the rope one.
    parts.web->webController = true;
    parts.rope->ropeController = true;
}

} // namespace

// The game's types must be registered before a builder is made: the result of find() is used at
// once, and the assertion below covers only the method.
GameSceneBuilder::GameSceneBuilder(engine::TemplateLibrary& library)
    : continueMethod_(engine::TypeRegistry::instance().find("GamePlayManager")->method("Delay")) {
    // Keeps the order of levelNames, so index 0 of the UI manager's list is level 1.
    for (const char* name : levelNames)
        levels_.push_back({library.get(name)});
    assert(continueMethod_ && "the level manager registers Delay");
}

// Changes nothing in the builder, so one builder can fill several worlds or the same one again
// after it was emptied.
void GameSceneBuilder::build(World& world) const {
    Parts parts;
    std::vector<SceneObject*> roots;
    // Everything is created and wired between this call and endConstruction, so the fields are
    // complete by the time construction ends.
    world.beginConstruction();
    buildRootObjects(world, parts, roots);
    SceneObject& canvas = world.createObject("Canvas");
    // The canvas is made without the root helper and has to be added by hand; it comes last in the
    // list.
    roots.push_back(&canvas);
    buildCanvas(world, canvas, parts, continueMethod_);
    wireLevelManager(parts);
    wireSceneObjects(parts, levels_);
    world.endConstruction(roots);
}

} // namespace bench_support
