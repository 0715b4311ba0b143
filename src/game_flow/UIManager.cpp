/*
 * Builds the playable level of the game scene and sets up the scene around it. The stored index,
 * repaired on creation, picks a template on the first frame; tryLevel instantiates and checks it
 * and keeps the result in _templevel and _leveldata. The light, camera and second-arm steps read
 * _leveldata, so they come after the build and accept null when no level could be built. One-time
 * flags for the store arrow and highlights live in the key-value store, which lets them outlast
 * the scene reload that Restart makes.
 */
#include "game_flow/UIManager.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/animation/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game_core/BuildIndex.h"
#include "game_core/GlobalConstant.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "selection/GunRoster.h"

#include <string>

namespace game {
void UIManager::onFirstFrame() {
    // Set both ways, so a panel left active in the scene is hidden unless the mode test is on and
    // the panel is not yet marked as shown.
    if (ModeselectionPanel)
        ModeselectionPanel->setActive(firebasecall::mode_test && GlobalThread::ismodetestpanelshowed() == 0);
    // Comes before the steps below because it may move the stored index past unloadable levels,
    // and onboarding, store rules and reports must follow the level really played.
    buildLevel();
    GamePlayManager* manager = GamePlayManager::Instance.get();
    if (_leveldata && _leveldata->lightOff && manager && manager->directionalight)
        manager->directionalight->setActive(false);
    applyStoreArrowRule();
    showOnboarding();
    applyStoreHighlights();
    takeLevelCamera();
    restoreStoredVolume();
    if (Levelno)
        Levelno->text = "LEVEl " + std::to_string(GlobalThread::LevelIndexToShow());
    sendLevelStartReports();
}

// A stored index outside the level list (the list shrank since it was stored) starts the
// player over at the first level instead of indexing past the end. This runs as the manager is
// created, before its resume and first frame read the index for the onboarding panels.
void UIManager::repairStoredLevelIndex() const {
    int stored = GlobalThread::LevelIndex();
    // With 20 levels the valid range is 0 to 19, so both -1 and 20 become 0. buildLevel relies on
    // this: a negative index would stay negative through its remainder. An empty list has no valid
    // index, so the value is left as it is.
    if (Levels.empty() || (stored >= 0 && stored < static_cast<int>(Levels.size())))
        return;
    engine::Log::warning("stored level index " + std::to_string(stored) + " is outside the " +
                         std::to_string(Levels.size()) + " levels; playing level index 0");
    GlobalThread::LevelIndex(0);
}

// A level that cannot be read (the library has said why) or fails its check is passed over for the
// next good one, which the stored index then names, so the player is never stranded on a broken file.
void UIManager::buildLevel() {
    if (Levels.empty()) {
        engine::Log::fault("the game scene lists no levels");
        return;
    }
    // A pinned level neither reads nor changes the stored index here, while onboarding, store
    // rules and reports still go by that index.
    if (!pinnedLevel.empty()) {
        buildPinnedLevel();
        return;
    }
    const int chosen = GlobalThread::LevelIndex();
    const int count = static_cast<int>(Levels.size());
    for (int step = 0; step < count; ++step) {
        // Wraps round so that each level is tried once: with 5 levels and 3 chosen, the order is
        // 3, 4, 0, 1, 2.
        const int index = (chosen + step) % count;
        if (!Levels[index].get())
            continue;
        std::vector<std::string> problems = tryLevel(index);
        for (const std::string& problem : problems)
            engine::Log::fault(problem);
        if (!problems.empty())
            continue;
        if (index != chosen) {
            engine::Log::warning("level index " + std::to_string(chosen) +
                                 " cannot be loaded; playing level index " + std::to_string(index));
            // Storing the substitute also makes the next Restart begin with it instead of
            // repeating the failed attempts.
            GlobalThread::LevelIndex(index);
        }
        return;
    }
    engine::Log::fault("none of the " + std::to_string(count) + " levels of the game scene can be loaded");
}

// The level being authored is played even when it cannot be, so that its problems show.
void UIManager::buildPinnedLevel() {
    const int index = levelIndexNamed(pinnedLevel);
    if (index < 0) {
        engine::Log::fault("the game scene lists no level called \"" + pinnedLevel + "\"");
        return;
    }
    if (!Levels[index].get())
        return;
    for (const std::string& problem : tryLevel(index))
        engine::Log::fault(problem);
}

int UIManager::levelIndexNamed(const std::string& name) const {
    // File names are compared across the whole list before any root name, so a root object that
    // happens to be called "level7" cannot hide the file "levels/level7". Within a pass the first
    // match wins.
    for (size_t index = 0; index < Levels.size(); ++index) {
        const engine::TemplateRef& level = Levels[index];
        const std::string& file = *level.name;
        if (file == name || file == "levels/" + name)
            return static_cast<int>(index);
    }
    for (size_t index = 0; index < Levels.size(); ++index)
        if (const std::string* root = Levels[index].rootName(); root && *root == name)
            return static_cast<int>(index);
    return -1;
}

// An empty result means success, and only then are _templevel and _leveldata replaced. The index
// is not range-checked, so callers must pass one that lies inside Levels.
std::vector<std::string> UIManager::tryLevel(int index, LevelCheck::Purpose purpose) {
    const engine::Template* level = Levels[index].get();
    const std::string file = *Levels[index].name + ".json";
    if (!level)
        return {file + ": cannot be read"};
    engine::SceneObject* root = world().instantiate(*level);
    if (!root)
        return {file + ": builds no object"};
    // The check gets the camera that takeLevelCamera would later choose for this level, since the
    // switch itself has not happened yet.
    std::vector<std::string> problems = LevelCheck::problems(*root, file, levelCamera(*root), purpose);
    if (!problems.empty()) {
        // Switched off before it is destroyed, so that a rejected level does not stay active
        // beside the next candidate.
        root->setActive(false);
        world().destroy(*root);
        return problems;
    }
    _templevel = root;
    _leveldata = root->find<LevelData>();
    return {};
}

// The camera the level will be seen through: its own when it brings one, else the scene's.
const engine::Camera* UIManager::levelCamera(const engine::SceneObject& level) const {
    const LevelData* data = level.find<LevelData>();
    // The flag alone is not enough: the Cam object must also hold a Camera component, otherwise
    // the search moves on to the scene's camera and finally to the engine's main one.
    if (data && data->isHaveCam && data->Cam)
        if (const auto* camera = data->Cam->find<engine::Camera>())
            return camera;
    GamePlayManager* manager = GamePlayManager::Instance.get();
    if (manager && manager->MainCamera)
        if (const auto* camera = manager->MainCamera->find<engine::Camera>())
            return camera;
    return engine::Camera::main(world());
}

void UIManager::showOnboarding() {
    int index = GlobalThread::LevelIndex();
    // Index 0 shows the first panel and index 1 the second; from index 2 on, onPause takes over
    // with the panel for all later levels.
    if (index > 1)
        return;
    engine::SceneObject* panel = index == 0 ? level1onboarding.get() : level2onboarding.get();
    if (panel)
        panel->setActive(true);
    // The pointer is hidden on these two levels even if no panel is assigned.
    GamePlayManager* manager = GamePlayManager::Instance.get();
    if (manager && manager->Pointer_2D)
        manager->Pointer_2D->object().setActive(false);
}

void UIManager::takeLevelCamera() {
    GamePlayManager* manager = GamePlayManager::Instance.get();
    if (!_leveldata || !_leveldata->isHaveCam || !manager)
        return;
    // The scene's camera has to be switched off before the reference is replaced, because
    // afterwards MainCamera names the level's camera and the old one can no longer be reached
    // through it.
    if (manager->MainCamera)
        manager->MainCamera->setActive(false);
    manager->MainCamera = _leveldata->Cam;
    // The animation controller must belong to the same camera as MainCamera, so it is looked up
    // again and not carried over from the scene's camera.
    manager->CameraAnim = _leveldata->Cam ? _leveldata->Cam->find<engine::AnimationController>() : nullptr;
}

// Every component hears a resume once when it is created, so this also runs at each level start.
void UIManager::onPause(bool paused) {
    // Only a resume counts, and only from index 2 on (2 + 1 is not below 3); the first two levels
    // have panels of their own.
    if (paused || GlobalThread::LevelIndex() + 1 < 3)
        return;
    if (alllevelsonboarding)
        alllevelsonboarding->setActive(true);
    GamePlayManager* manager = GamePlayManager::Instance.get();
    if (manager && manager->Pointer_2D)
        manager->Pointer_2D->object().setActive(false);
}

void UIManager::sendLevelStartReports() {
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get()) {
        // The two reports number the level differently: this one sends the number shown to the
        // player, the next one the stored index plus one, so index 6 is reported as
        // "level7_start".
        analytics->ProgressionEvent(AnalyticsManager::eventType::LevelStart, GlobalConstant::LevelsMode,
                                    GlobalThread::LevelIndexToShow());
        AnalyticsManager::SentNewDesignEvent("level" + std::to_string(GlobalThread::LevelIndex() + 1) +
                                             "_start");
    }
}

void UIManager::Restart() {
    world().loadScene(buildIndex::GameScene);
}

void UIManager::restoreStoredVolume() {
    // The setting is a switch, not a level: 0 mutes and every other stored value gives full
    // volume.
    world().audio().setMasterVolume(GlobalThread::IsSoundOn() == 0 ? 0.0f : 1.0f);
}

// The arrow toward the gun store shows from the eleventh level on.
void UIManager::applyStoreArrowRule() {
    // Index 10 is the first to pass, as 10 + 1 is above 10. Writing only over 0 leaves any other
    // stored value alone.
    if (GlobalThread::LevelIndex() + 1 > 10 && readStored(keys::OnStore) == 0)
        writeStored(keys::OnStore, 1);
}

// Each skin's highlight is raised once, on the level with its stored index, however often that
// level is replayed; a raised highlight stays until its tap.
void UIManager::applyStoreHighlights() {
    for (const GunUnlock& unlock : GunRoster::unlocks()) {
        // The skin's own key records that its highlight was already raised. The tap does not clear
        // it, which keeps a replay from raising the highlight or sending the event again.
        if (GlobalThread::LevelIndex() != unlock.storeLevelIndex || readStored(*unlock.onStoreKey) != 0)
            continue;
        if (highlighter)
            highlighter->setActive(true);
        AnalyticsManager::SentNewDesignEvent(unlock.storeEvent);
        writeStored(*unlock.onStoreKey, 1);
        // This flag is shared by the skins and means that a highlight still awaits its tap.
        writeStored(keys::HighlighterGun, 1);
    }
    // Covers a highlight raised on an earlier level and not yet tapped, which must be shown again
    // after the scene was reloaded.
    if (readStored(keys::HighlighterGun) == 1 && highlighter)
        highlighter->setActive(true);
}

void UIManager::OnSettingPanel() {
    if (SettingsPane)
        SettingsPane->setActive(true);
}

void UIManager::OpenStorePanel() {
    if (StorePanel)
        StorePanel->setActive(true);
    OffSounds();
}

void UIManager::CloseStorePanel() {
    if (StorePanel)
        StorePanel->setActive(false);
    // Goes back to the stored setting and not to OnSounds, which would unmute a player who has
    // turned the sound off.
    restoreStoredVolume();
}

void UIManager::OffSounds() {
    world().audio().setMasterVolume(0.0f);
}

void UIManager::OnSounds() {
    world().audio().setMasterVolume(1.0f);
}

void UIManager::SecondArmOnReward() {
    if (_leveldata && _leveldata->isHaveCam)
        SecondArm = _leveldata->SecondArm;
    if (SecondArm)
        SecondArm->setActive(true);
}

void UIManager::cannonhighterr() {
    if (highlighter)
        highlighter->setActive(false);
    // Without this write the next level start would find the flag still at 1 and raise the
    // highlight again.
    writeStored(keys::HighlighterGun, 0);
}

// The level instance and its data are left out of the fields because buildLevel fills them at run
// time. pinnedLevel is static and outlives each manager, so the process reset has to clear it.
void UIManager::registerType() {
    engine::TypeRegistry::instance()
        .add<UIManager>("UIManager")
        .ENGINE_FIELD(WinPanel)
        .ENGINE_FIELD(WinPanelBtn)
        .ENGINE_FIELD(Gameplay)
        .ENGINE_FIELD(Levels)
        .ENGINE_FIELD(level1onboarding)
        .ENGINE_FIELD(level2onboarding)
        .ENGINE_FIELD(alllevelsonboarding)
        .ENGINE_FIELD(Levelno)
        .ENGINE_FIELD(SecondArm)
        .ENGINE_FIELD(StorePanel)
        .ENGINE_FIELD(SettingsPane)
        .ENGINE_FIELD(highlighter)
        .ENGINE_FIELD(ModeselectionPanel)
        .ENGINE_FIELD(rewardedButton)
        .ENGINE_FIELD(storeButton)
        .ENGINE_FIELD(newgununlocked)
        .ENGINE_FIELD(arms)
        .method("Restart", &UIManager::Restart)
        .method("OnSettingPanel", &UIManager::OnSettingPanel)
        .method("OpenStorePanel", &UIManager::OpenStorePanel)
        .method("CloseStorePanel", &UIManager::CloseStorePanel)
        .method("OffSounds", &UIManager::OffSounds)
        .method("OnSounds", &UIManager::OnSounds)
        .method("SecondArmOnReward", &UIManager::SecondArmOnReward)
        .method("cannonhighterr", &UIManager::cannonhighterr)
        .processReset([] { pinnedLevel.clear(); });
}

} // namespace game
