#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"
#include "game_flow/LevelCheck.h"
#include "game_flow/LevelData.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class Text;
} // namespace engine

namespace game {

// The game scene's user-interface manager: builds the level chosen by the stored level index,
// sets up its camera, light, label and onboarding, and reloads the scene to move on.
class UIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> WinPanel;
    engine::Ref<engine::SceneObject> WinPanelBtn;
    engine::Ref<engine::SceneObject> Gameplay;
    std::vector<engine::TemplateRef> Levels;
    engine::Ref<engine::SceneObject> level1onboarding;
    engine::Ref<engine::SceneObject> level2onboarding;
    engine::Ref<engine::SceneObject> alllevelsonboarding;
    engine::Ref<LevelData> _leveldata;
    engine::Ref<engine::SceneObject> _templevel;
    engine::Ref<engine::Text> Levelno;
    engine::Ref<engine::SceneObject> SecondArm;
    engine::Ref<engine::SceneObject> StorePanel;
    engine::Ref<engine::SceneObject> SettingsPane;
    engine::Ref<engine::SceneObject> highlighter;
    engine::Ref<engine::SceneObject> ModeselectionPanel;
    engine::Ref<engine::SceneObject> rewardedButton;
    engine::Ref<engine::SceneObject> storeButton;
    engine::Ref<engine::SceneObject> newgununlocked;
    engine::Ref<engine::SceneObject> arms;

    void onCreated() override { repairStoredLevelIndex(); }
    void onFirstFrame() override;
    void onPause(bool paused) override;

    /// Loads the game scene again, which plays the level the stored index names.
    void Restart();
    /// Shows the settings panel.
    void OnSettingPanel();
    /// Shows the gun store, silencing the game while it is open.
    void OpenStorePanel();
    /// Hides the gun store and gives the sound back as the stored setting has it.
    void CloseStorePanel();
    /// Sets the master volume to 0, or to 1, without touching the stored setting.
    void OffSounds();
    void OnSounds();
    /// Shows the second arm (the level's own when it brings a camera).
    void SecondArmOnReward();
    /// Dismisses the store highlight.
    void cannonhighterr();

    /// When set, every load of the game scene plays the level of this name instead of the stored
    /// index: its file ("levels/level7" or "level7") or its root object's name.
    static inline std::string pinnedLevel;
    /// The index in `Levels` of the level `name` names as pinnedLevel does, or -1.
    int levelIndexNamed(const std::string& name) const;
    /// Builds level `index` and checks that it can be played; when it cannot, the instance is
    /// taken down again and its problems are returned, one line each.
    std::vector<std::string> tryLevel(int index, LevelCheck::Purpose purpose = LevelCheck::Purpose::Play);

    static void registerType();

private:
    void repairStoredLevelIndex() const;
    void buildLevel();
    void buildPinnedLevel();
    const engine::Camera* levelCamera(const engine::SceneObject& level) const;
    void showOnboarding();
    void takeLevelCamera();

    void sendLevelStartReports();

    void applyStoreArrowRule();
    void applyStoreHighlights();
    void restoreStoredVolume();
};

} // namespace game
