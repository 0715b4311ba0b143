#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "game_core/LevelFlow.h"
#include "game_flow/LevelData.h"
#include "selection/ModeSlot.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationController;
class AudioSource;
class Image;
} // namespace engine

namespace game {

class PlayerController;
class recttransform;
class UIManager;
class VibrationManager;
class WebHandInputManager;

// The level manager: takes over the level's character list shortly after the start, watches it
// after every frame, and runs the completion sequence when it is empty: win panel, interstitial
// step, counters, reload. Components of the game scene reach the scene through its Instance;
// those of the folders below the level flow reach it as the LevelFlow it registers.
// It also holds the weapon modes: the stored selection is applied when it activates, and modes
// unlock at the first frame as the displayed level number passes their thresholds.
class GamePlayManager : public LevelFlow {
public:
    using Mode = ModeSlot;

    engine::Ref<engine::SceneObject> MainCamera;
    static inline engine::Ref<GamePlayManager> Instance;
    engine::Ref<engine::SceneObject> StoreInitialLookAt;
    bool once = true;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<PlayerController> _playerController;
    bool PlayLevel = true;
    engine::Ref<engine::SceneObject> directionalight;
    engine::Ref<engine::SceneObject> _tempHead;
    glm::vec3 Targethead{0.0f};
    engine::Ref<VibrationManager> _vibrationManager;
    engine::Ref<engine::SceneObject> ConfettiParent;
    engine::Ref<engine::AnimationController> CameraAnim;
    bool CameraShake = false;
    bool IsCollapsable = false;
    float AnimValue = 0.0f;
    bool legHit = false;
    bool increaseValue = false;
    float targetValue = 0.3f;
    float currentValue = 0.0f;
    float duration = 1.0f;
    float elapsedTime = 0.0f;
    engine::AudioClip pistol, shotgun, ak47one, m416one, cannon, bow, m4, ak47;
    std::vector<engine::AudioClip> ragdollDie;
    engine::Ref<engine::AudioSource> mainAudio;
    int diesound = 0;
    engine::Ref<WebHandInputManager> _webControllerr;
    engine::Ref<WebHandInputManager> _ropeController;
    float zpos = 0.0f;
    float offsetforstomach = 0.0f;
    float offsetforleg = 0.0f;
    float offsetforhand = 0.0f;
    glm::vec3 newScale{0.003078962f};
    engine::Material cannonplane;
    engine::Ref<engine::SceneObject> rateUspanel;
    std::vector<engine::Ref<engine::SceneObject>> modeSelection; // the mode objects, by mode index
    engine::Ref<engine::SceneObject> modeselectionpanel;
    std::vector<engine::Ref<PlayerController>> _newplayerController;
    engine::Ref<recttransform> pointerr;
    engine::Ref<engine::SceneObject> gunSelection;
    engine::Ref<engine::SceneObject> arrowforGun;
    engine::Ref<engine::SceneObject> cannonhighter;
    engine::Ref<engine::SceneObject> NewModeUnlockPanel;
    std::vector<std::string> ModeSImages; // icon names, by mode index
    engine::Ref<engine::Image> Modetoshow;
    std::vector<Mode> modes;
    int valuetoSwap = 0;
    int index = 0;
    bool showPanel = false;
    float checkFloat = 0.0f;

    void onCreated() override;
    void onActivated() override;
    void onFirstFrame() override;
    void onFrameTick() override;
    void onLateFrameTick() override;

    /// Takes over the level's character list and starts watching it.
    void AssignRagdollsData();
    /// Enables the web-shooter and rope input.
    void ControllerrOn();
    /// Hides the play controls and shows a win panel.
    void AddDelaytoCompletetheLevel();
    /// Shows the win panel that waits for the player.
    void panelOn();
    /// Ends the level: game over, interstitial step, next displayed number, reload.
    void Delay();
    /// Whether the pacing rule asks for an interstitial at a level end with stored level index
    /// `levelIndex` and `secondsSinceLast` on the interstitial timer.
    static bool interstitialDue(int levelIndex, double secondsSinceLast);
    /// Remembers where the characters should look.
    void ChangeLookAtUsingIK(glm::vec3 position);

    void PlaypistolSound() override;
    void PlayshotgunSound() override;
    void PlayakoneSound() override;
    void Playm4oneSound() override;
    void PlaycannnoSound() override;
    void PlaybowSound() override;
    void dieRagdoll() override;
    void Vibrate() override;
    PlayerArm* playerArm() const override;
    LevelContent* levelContent() const override;

    void modeSelectionpanel() override;
    /// Moves mode `indexToSwap`'s button into the panel's first slot.
    void SwapWithFirst(int indexToSwap);
    /// Activates mode `value` alone, without an event: the scene-load path of the remote first mode.
    void ActivateSelectedModeAtStart(int value);
    /// The new-mode panel's button: selects the mode unlocked at this level start.
    void NewModeUnLock();
    /// Dismisses the highlighter on the mode button.
    void cannonhighterr();

    static void registerType();
    /// Forgets the singleton and restarts the interstitial timer, as the program starts.
    static void resetStatics();

private:
    // Steps of the level that later subsystems fill; each runs at its place in the sequence.
    void selectModeAtSceneLoad();
    void applyModeActivation(int mode);
    void deactivateModeObjects();
    void runModeUnlockChecks();
    void showNewModePanelOrHighlighter();
    void advanceInterstitialTimer();
    void runLevelEndInterstitialStep();
    void runBlendStep(); // character: the "animChange" blend

    LevelData* levelData() const;
    bool levelComplete() const;
    void sendLevelCompleteReports();
    void startCompletion();
    void playOneShot(const engine::AudioClip& clip);
};

} // namespace game
