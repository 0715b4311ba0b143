/*
 * Runs a level from the choice of weapon mode to the move to the next level. Activation picks the
 * mode, and the first frame checks for new modes and schedules the hand-over of the character
 * list. Each late tick then watches that list; once it is empty, the reports go out, the stored
 * index advances and a chain of delayed calls shows the win screen. Delay ends the chain with a
 * possible interstitial, a higher displayed number and a restart. The index and the displayed
 * number advance at different moments, so the names built from them depend on the order of these
 * steps.
 */
#include "game_flow/GamePlayManager.h"

#include "ads/AdsManager_Max.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "audio/SoundsManager.h"
#include "audio/VibrationManager.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/ParticleEffect.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceDirectory.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game_core/GlobalConstant.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "ragdoll/characterscript.h"
#include "selection/ModeRoster.h"
#include "selection/modeselection.h"
#include "selection/modeselectionbuttonhandleer.h"
#include "selection/recttransform.h"

#include <string>

namespace game {

void GamePlayManager::onCreated() {
    // The first manager to register keeps the place: a later one leaves both references pointing
    // at it.
    if (!Instance)
        Instance = this;
    current = Instance;
}

void GamePlayManager::onActivated() {
    selectModeAtSceneLoad();
}

void GamePlayManager::onFirstFrame() {
    world().time().setTargetFrameRate(60);
    // The delayed calls name their methods by string, and these strings must match the names given
    // in registerType.
    invoke("AssignRagdollsData", 0.1f);
    StoreInitialLookAt = MainCamera;
    invoke("ControllerrOn", 0.5f);
    // Must come before showNewModePanelOrHighlighter, which reads the index and showPanel set by
    // these checks.
    runModeUnlockChecks();
    engine::Log::info("Level Number " + std::to_string(GlobalThread::LevelIndexToShow()));
    showNewModePanelOrHighlighter();
}

void GamePlayManager::onFrameTick() {
    advanceInterstitialTimer();
    checkFloat = Interstitial_TimeCount;
    if (increaseValue)
        runBlendStep();
    // Both impact effects follow the aim pointer each frame, so they are already in place when a
    // shot sets them off.
    if (Pointer) {
        glm::vec3 aim = Pointer->pose.position();
        if (HitPartilcesBullet)
            HitPartilcesBullet->pose.setPosition(aim);
        if (HitPartilcesCannon)
            HitPartilcesCannon->pose.setPosition(aim);
    }
}

void GamePlayManager::onLateFrameTick() {
    if (levelComplete())
        startCompletion();
}

// The featured character's blend runs until it finishes; then the flag waits to be set again.
void GamePlayManager::runBlendStep() {
    LevelData* level = levelData();
    characterscript* featured = level ? level->charScript.get() : nullptr;
    // Without a featured character the flag stays set, so the blend is tried again on the next
    // frame.
    if (featured && !featured->blendStep(world().time().deltaTime()))
        increaseValue = false;
}

LevelData* GamePlayManager::levelData() const {
    // Looked up on each call and not cached, so callers get the level the UI manager holds at that
    // moment. It is null without a manager or a level, and callers check for that.
    return _uiManager ? _uiManager->_leveldata.get() : nullptr;
}

LevelContent* GamePlayManager::levelContent() const {
    return levelData();
}

PlayerArm* GamePlayManager::playerArm() const {
    return _playerController.get();
}

bool GamePlayManager::levelComplete() const {
    // PlayLevel and the null test hold completion back until AssignRagdollsData has handed over
    // the list. The once flag lets it pass a single time, as the list stays empty afterwards.
    return PlayLevel && RagDollsData && RagDollsData->empty() && once;
}

void GamePlayManager::startCompletion() {
    // The order matters: the reports read the stored index, which the end of this method advances.
    sendLevelCompleteReports();
    invoke("AddDelaytoCompletetheLevel", 0.0f);
    // Without this, the next late tick would find the list still empty, send the reports again and
    // skip a level.
    once = false;
    LevelData* level = levelData();
    if (level && level->AnyParticlestooff)
        for (const auto& particles : level->ParticlestoOFF)
            if (particles)
                particles->setActive(false);
    // The index wraps to the first level after the last: with 30 levels, winning index 29 gives
    // 30, which is stored as 0. Without a UI manager the count is 0, so the index also goes to 0.
    int next = GlobalThread::LevelIndex() + 1;
    int levelCount = _uiManager ? static_cast<int>(_uiManager->Levels.size()) : 0;
    GlobalThread::LevelIndex(next >= levelCount ? 0 : next);
}

// Sent before the stored index advances, so the design event names the level just played.
void GamePlayManager::sendLevelCompleteReports() {
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get()) {
        analytics->ProgressionEvent(AnalyticsManager::eventType::LevelComplete, GlobalConstant::LevelsMode,
                                    GlobalThread::LevelIndexToShow());
        // The index counts from 0, so index 4 is reported as "level5_complete". Once the index has
        // wrapped, this name starts again from level 1, while the displayed number in the
        // progression event keeps growing.
        AnalyticsManager::SentNewDesignEvent("level" + std::to_string(GlobalThread::LevelIndex() + 1) +
                                             "_complete");
    }
}

void GamePlayManager::AssignRagdollsData() {
    LevelData* level = levelData();
    // The pointer is shared, not the entries copied, so characters removed from the level's list
    // also vanish from the one levelComplete tests. Without a level, RagDollsData keeps what it
    // held.
    if (level)
        RagDollsData = level->Ragdolls;
    PlayLevel = true;
}

void GamePlayManager::ControllerrOn() {
    // The web and rope controllers are switched on half a second after the first frame, as
    // onFirstFrame schedules it.
    if (_webControllerr)
        _webControllerr->setEnabled(true);
    if (_ropeController)
        _ropeController->setEnabled(true);
}

void GamePlayManager::AddDelaytoCompletetheLevel() {
    LevelData* level = levelData();
    // A level with its own camera also brings its own confetti, which replaces the default parent.
    if (level && level->isHaveCam)
        ConfettiParent = level->LevelCompleteConfetti;
    if (_uiManager && _uiManager->Gameplay)
        _uiManager->Gameplay->setActive(false);
    if (Pointer_2D)
        Pointer_2D->object().setActive(false);
    // Two ways to end the level. With the remote switch on and a stored index of 11 or more, the
    // win panel button appears after 2 s and no Delay is scheduled here. Otherwise the win panel
    // shows at once and Delay moves on after 2 s.
    if (GlobalThread::LevelIndex() > 10 && firebasecall::complete_panel) {
        invoke("panelOn", 2.0f);
        return;
    }
    invoke("Delay", 2.0f);
    if (_uiManager && _uiManager->WinPanel)
        _uiManager->WinPanel->setActive(true);
}

void GamePlayManager::panelOn() {
    if (_uiManager && _uiManager->WinPanelBtn)
        _uiManager->WinPanelBtn->setActive(true);
}

void GamePlayManager::Delay() {
    // Marks the game as over for the player controller before the ad and the restart.
    if (_playerController)
        _playerController->IsGameOver = true;
    engine::Log::info("Level Number is = " + std::to_string(GlobalThread::LevelIndex()));
    runLevelEndInterstitialStep();
    // Raised only after the interstitial step, whose placement name still needs the number of the
    // level just won. Unlike the index, this number does not wrap at the last level.
    GlobalThread::LevelIndexToShow(GlobalThread::LevelIndexToShow() + 1);
    if (_uiManager)
        _uiManager->Restart();
}

// The timer stops growing at 100 s, so a required interval above 100 is never met.
void GamePlayManager::advanceInterstitialTimer() {
    // The count is static, so it carries over when a new manager replaces this one, and the time
    // between ads spans several levels.
    if (Interstitial_TimeCount < 100.0f)
        Interstitial_TimeCount += world().time().deltaTime();
}

// The interval each band of stored level index asks for. An index of exactly 40, 60 or 80 belongs
// to the band below it: "after N" means above N, as 21 to 39 is "after 20". From 100 on, after100.
bool GamePlayManager::interstitialDue(int levelIndex, double secondsSinceLast) {
    const double L = levelIndex;
    if (L >= 100)
        return secondsSinceLast >= firebasecall::inter_frequencyvalue_after100;
    if (L > 80)
        return secondsSinceLast >= firebasecall::inter_frequencyvalue_after80;
    if (L > 60)
        return secondsSinceLast >= firebasecall::inter_frequencyvalue_after60;
    if (L > 40)
        return secondsSinceLast >= firebasecall::inter_frequencyvalue_after40;
    if (L > 20)
        return secondsSinceLast >= firebasecall::inter_frequencyvalue_after20;
    // Only this lowest band also asks for a minimum index. If int_first_ad were 3, index 2 would
    // get no interstitial however long the wait, and index 3 would get one as soon as the interval
    // had passed.
    return secondsSinceLast >= firebasecall::int_frequencyvalue_before20 && L >= firebasecall::int_first_ad;
}

// Runs after the stored index has advanced, while the displayed number is still the level just won.
void GamePlayManager::runLevelEndInterstitialStep() {
    // The index has already moved on. After winning index 4, displayed as 5, it reads 5: the band
    // is chosen for 5, the placement is "LevelComplete5" and the event is "int_level6".
    const int levelIndex = GlobalThread::LevelIndex();
    if (!interstitialDue(levelIndex, Interstitial_TimeCount))
        return;
    if (AdsManager_Max* ads = AdsManager_Max::Instance.get())
        ads->ShowInterstitial("LevelComplete" + std::to_string(GlobalThread::LevelIndexToShow()));
    // Sent whenever an interstitial is due, even if there is no ads manager to show it.
    AnalyticsManager::SentNewDesignEvent("int_level" + std::to_string(levelIndex + 1));
}

void GamePlayManager::ChangeLookAtUsingIK(glm::vec3 position) {
    Targethead = position;
}

void GamePlayManager::playOneShot(const engine::AudioClip& clip) {
    // The weapon and die sounds all pass through here, so without a main audio source they are
    // skipped and nothing fails.
    if (mainAudio)
        mainAudio->playOneShot(clip);
}

void GamePlayManager::PlaypistolSound() {
    playOneShot(pistol);
}
void GamePlayManager::PlayshotgunSound() {
    playOneShot(shotgun);
}
void GamePlayManager::PlayakoneSound() {
    playOneShot(ak47one);
}
void GamePlayManager::Playm4oneSound() {
    playOneShot(m416one);
}
void GamePlayManager::PlaycannnoSound() {
    playOneShot(cannon);
}
void GamePlayManager::PlaybowSound() {
    playOneShot(bow);
}

void GamePlayManager::dieRagdoll() {
    diesound = world().random().range(0, 4);
    // A pick beyond the end of a shorter list plays nothing.
    if (diesound < static_cast<int>(ragdollDie.size()))
        playOneShot(ragdollDie[static_cast<size_t>(diesound)]);
}

void GamePlayManager::Vibrate() {
    int setting = GlobalThread::IsVibrationOn();
    engine::Log::info("vibration " + std::to_string(setting));
    // Only an exact 1 counts as on. The key is read as stored, without repair, so a damaged value
    // such as 2 leaves the haptics off.
    if (setting == 1)
        world().services().haptics().pulse(engine::services::HapticPulse::HeavyImpact);
}

// A new player starts in the remote first mode; a player who has chosen keeps the choice.
void GamePlayManager::selectModeAtSceneLoad() {
    engine::Log::info("Firebase Value for mode swap" + engine::shortestDecimal(firebasecall::mode_swap));
    valuetoSwap = ModeRoster::remoteFirstMode(firebasecall::mode_swap);
    engine::Log::info("ValuetoSwap Value for mode swap" + std::to_string(valuetoSwap));
    // Reorders the mode list so that the remote first mode takes the first slot; it happens on
    // each activation, whatever mode the player has selected.
    SwapWithFirst(valuetoSwap);
    engine::Log::info("PlayerPrefValue " + std::to_string(readStored(keys::ModeNumber)));
    // ModeNumber marks that a first mode has been set. While it is 0, the remote mode is stored as
    // the selection and the mark becomes 1, so later loads skip this and a changed remote value no
    // longer overrides the selection.
    if (readStored(keys::ModeNumber) == 0) {
        modeselection::modeselectionno(valuetoSwap);
        writeStored(keys::ModeNumber, 1);
        engine::Log::info("Mode Selection " + std::to_string(modeselection::modeselectionno()));
    }
    // Read after the block above, so a new player's selection is already the remote mode and takes
    // the first branch below.
    const int selected = modeselection::modeselectionno();
    // The first branch switches all mode objects off before activating one; the other only
    // activates, on top of the state the scene loaded with.
    if (valuetoSwap == selected)
        ActivateSelectedModeAtStart(valuetoSwap);
    else
        applyModeActivation(selected);
    engine::Log::info("Mode Selection" + std::to_string(selected));
}

void GamePlayManager::ActivateSelectedModeAtStart(int value) {
    deactivateModeObjects();
    engine::Log::info("First Mode 0");
    applyModeActivation(value);
}

void GamePlayManager::modeSelectionpanel() {
    // All mode objects go off first, because applyModeActivation only switches one on and would
    // leave the previous mode showing.
    deactivateModeObjects();
    const int mode = modeselection::modeselectionno();
    applyModeActivation(mode);
    AnalyticsManager::SentNewDesignEvent(ModeRoster::modes()[static_cast<size_t>(mode)].selectionEvent);
    if (modeselectionpanel)
        modeselectionpanel->setActive(false);
}

void GamePlayManager::SwapWithFirst(int indexToSwap) {
    swapWithFirstSlot(modes, indexToSwap, modeselectionbuttonhandleer::unlockFlagCount);
}

void GamePlayManager::deactivateModeObjects() {
    for (const auto& object : modeSelection)
        if (object)
            object->setActive(false);
}

// The marker keeps its object's state unless the mode has no player controller; once hidden it
// stays hidden until the next scene load.
void GamePlayManager::applyModeActivation(int mode) {
    // Rejected before anything changes: a mode outside the roster or beyond the scene's list
    // leaves the objects, the marker and the gun controls as they were.
    if (!ModeRoster::valid(mode) || mode >= static_cast<int>(modeSelection.size())) {
        engine::Log::error("mode " + std::to_string(mode) + " has no mode object; no mode activated");
        return;
    }
    if (modeSelection[static_cast<size_t>(mode)])
        modeSelection[static_cast<size_t>(mode)]->setActive(true);
    // A negative slot means the mode has no player controller, so the marker is hidden. Otherwise
    // the marker is handed the mode's controller, and a slot past the end of the list leaves its
    // current one in place.
    const int slot = ModeRoster::modes()[static_cast<size_t>(mode)].controllerSlot;
    if (pointerr && slot < 0)
        pointerr->object().setActive(false);
    else if (pointerr && slot < static_cast<int>(_newplayerController.size()))
        pointerr->_controller = _newplayerController[static_cast<size_t>(slot)];
    // Mode 0 is the gun mode, the only one that shows the gun selection.
    const bool guns = mode == 0;
    if (gunSelection)
        gunSelection->setActive(guns);
    // Leaving the gun mode always hides the arrow. In the gun mode it is shown only when OnStore
    // is 1; with any other value it keeps its current state.
    if (arrowforGun && (!guns || readStored(keys::OnStore) == 1))
        arrowforGun->setActive(guns);
}

// Several modes may pass at one level start (a displayed number that jumped); all unlock and the
// index names the highest.
void GamePlayManager::runModeUnlockChecks() {
    const int shown = GlobalThread::LevelIndexToShow();
    // Starts at 1 because mode 0, the guns, needs no unlocking.
    for (int mode = 1; mode < ModeRoster::modeCount; ++mode) {
        const ModeEntry& entry = ModeRoster::modes()[static_cast<size_t>(mode)];
        // The threshold itself is not enough: a mode with unlockedAbove 5 opens at displayed level
        // 6. A nonzero key means it is already unlocked, so its event is sent only once.
        if (shown <= entry.unlockedAbove || readStored(*entry.unlockKey) != 0)
            continue;
        index = mode;
        writeStored(*entry.unlockKey, 1);
        if (cannonhighter)
            cannonhighter->setActive(true);
        // Stored, so the highlighter comes back on later scene loads until cannonhighterr clears
        // it. showPanel lives only in this object and covers just the modes unlocked now.
        writeStored(keys::HighlighterCannon, 1);
        AnalyticsManager::SentNewDesignEvent(entry.unlockEvent);
        showPanel = true;
    }
}

void GamePlayManager::showNewModePanelOrHighlighter() {
    const bool panelInstead = firebasecall::show_modeunlockpanel;
    if (panelInstead) {
        if (Modetoshow && index < static_cast<int>(ModeSImages.size()))
            Modetoshow->icon = ModeSImages[static_cast<size_t>(index)];
        // Also hides the panel when no mode was unlocked in this load.
        if (NewModeUnlockPanel)
            NewModeUnlockPanel->setActive(showPanel);
        showPanel = false;
    }
    if (readStored(keys::HighlighterCannon) != 1)
        return;
    // The panel replaces the highlighter: with the panel switched on, this hides the highlighter
    // that runModeUnlockChecks has just shown.
    if (cannonhighter)
        cannonhighter->setActive(!panelInstead);
    engine::Log::info("Mode index to unlock is this  --- " + std::to_string(index));
}

void GamePlayManager::NewModeUnLock() {
    // The selection must be stored first, since modeSelectionpanel reads it back to choose what to
    // activate, and changeBg then picks the background for the selected mode.
    modeselection::modeselectionno(index);
    modeSelectionpanel();
    if (LevelData* level = levelData())
        level->changeBg();
    if (NewModeUnlockPanel)
        NewModeUnlockPanel->setActive(false);
}

void GamePlayManager::cannonhighterr() {
    if (cannonhighter)
        cannonhighter->setActive(false);
    // Clearing the stored flag keeps the highlighter hidden on the next scene load, unless another
    // mode unlocks.
    writeStored(keys::HighlighterCannon, 0);
}

void GamePlayManager::resetStatics() {
    // With both references cleared, the next manager created can register itself in onCreated.
    Instance = nullptr;
    current = nullptr;
    Interstitial_TimeCount = 0.0f;
}

void GamePlayManager::registerType() {
    // The method names are the strings that invoke is given, so renaming a delayed method means
    // changing its string in both places.
    engine::TypeRegistry::instance()
        .add<GamePlayManager>("GamePlayManager")
        .processReset(&GamePlayManager::resetStatics)
        .ENGINE_FIELD(MainCamera)
        .ENGINE_FIELD(once)
        .ENGINE_FIELD(_uiManager)
        .ENGINE_FIELD(_playerController)
        .ENGINE_FIELD(PlayLevel)
        .ENGINE_FIELD(Pointer)
        .ENGINE_FIELD(Pointer_2D)
        .ENGINE_FIELD(_greyMat)
        .ENGINE_FIELD(directionalight)
        .ENGINE_FIELD(RagDollLookatList)
        .ENGINE_FIELD(_tempHead)
        .ENGINE_FIELD(Targethead)
        .ENGINE_FIELD(HitParticles)
        .ENGINE_FIELD(HitPartilcesBullet)
        .ENGINE_FIELD(HitPartilcesCannon)
        .ENGINE_FIELD(_vibrationManager)
        .ENGINE_FIELD(_soundManager)
        .ENGINE_FIELD(CameraAnim)
        .ENGINE_FIELD(CameraShake)
        .ENGINE_FIELD(IsCollapsable)
        .ENGINE_FIELD(AnimValue)
        .ENGINE_FIELD(legHit)
        .ENGINE_FIELD(SurfaceDirt)
        .ENGINE_FIELD(SurfaceDirtParticlesystem)
        .ENGINE_FIELD(increaseValue)
        .ENGINE_FIELD(targetValue)
        .ENGINE_FIELD(currentValue)
        .ENGINE_FIELD(duration)
        .ENGINE_FIELD(elapsedTime)
        .ENGINE_FIELD(pistol)
        .ENGINE_FIELD(shotgun)
        .ENGINE_FIELD(ak47one)
        .ENGINE_FIELD(m416one)
        .ENGINE_FIELD(cannon)
        .ENGINE_FIELD(bow)
        .ENGINE_FIELD(m4)
        .ENGINE_FIELD(ak47)
        .ENGINE_FIELD(ragdollDie)
        .ENGINE_FIELD(mainAudio)
        .ENGINE_FIELD(diesound)
        .ENGINE_FIELD(_webControllerr)
        .ENGINE_FIELD(_ropeController)
        .ENGINE_FIELD(zpos)
        .ENGINE_FIELD(offsetforstomach)
        .ENGINE_FIELD(offsetforleg)
        .ENGINE_FIELD(offsetforhand)
        .ENGINE_FIELD(newScale)
        .ENGINE_FIELD(cannonplane)
        .ENGINE_FIELD(rateUspanel)
        .ENGINE_FIELD(modeSelection)
        .ENGINE_FIELD(modeselectionpanel)
        .ENGINE_FIELD(_newplayerController)
        .ENGINE_FIELD(pointerr)
        .ENGINE_FIELD(gunSelection)
        .ENGINE_FIELD(arrowforGun)
        .ENGINE_FIELD(cannonhighter)
        .ENGINE_FIELD(NewModeUnlockPanel)
        .ENGINE_FIELD(ModeSImages)
        .ENGINE_FIELD(Modetoshow)
        .ENGINE_FIELD(modes)
        .method("AssignRagdollsData", &GamePlayManager::AssignRagdollsData)
        .method("ControllerrOn", &GamePlayManager::ControllerrOn)
        .method("AddDelaytoCompletetheLevel", &GamePlayManager::AddDelaytoCompletetheLevel)
        .method("panelOn", &GamePlayManager::panelOn)
        .method("Delay", &GamePlayManager::Delay)
        .method("PlaypistolSound", &GamePlayManager::PlaypistolSound)
        .method("PlayshotgunSound", &GamePlayManager::PlayshotgunSound)
        .method("PlayakoneSound", &GamePlayManager::PlayakoneSound)
        .method("Playm4oneSound", &GamePlayManager::Playm4oneSound)
        .method("PlaycannnoSound", &GamePlayManager::PlaycannnoSound)
        .method("PlaybowSound", &GamePlayManager::PlaybowSound)
        .method("dieRagdoll", &GamePlayManager::dieRagdoll)
        .method("Vibrate", &GamePlayManager::Vibrate)
        .method("modeSelectionpanel", &GamePlayManager::modeSelectionpanel)
        .method("SwapWithFirst", &GamePlayManager::SwapWithFirst)
        .method("NewModeUnLock", &GamePlayManager::NewModeUnLock)
        .method("cannonhighterr", &GamePlayManager::cannonhighterr);
}

} // namespace game
