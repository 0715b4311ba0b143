#include "game_flow/GamePlayManager.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "audio/SoundsManager.h"
#include "audio/VibrationManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "game_flow/GlobalConstant.h"
#include "game_flow/GlobalThread.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "ragdoll/characterscript.h"

#include <string>

namespace game {

void GamePlayManager::onCreated() {
    if (!Instance)
        Instance = this;
}

void GamePlayManager::onActivated() { ActivateSelectedModeAtStart(); }

void GamePlayManager::onFirstFrame() {
    world().time().setTargetFrameRate(60);
    invoke("AssignRagdollsData", 0.1f);
    StoreInitialLookAt = MainCamera;
    invoke("ControllerrOn", 0.5f);
    runModeUnlockChecks();
    engine::Log::info("Level Number " + std::to_string(GlobalThread::LevelIndexToShow()));
    showNewModePanelOrHighlighter();
}

void GamePlayManager::onFrameTick() {
    advanceInterstitialTimer();
    checkFloat = Interstitial_TimeCount;
    if (increaseValue)
        runBlendStep();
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
    if (featured && !featured->blendStep(world().time().deltaTime()))
        increaseValue = false;
}

LevelData* GamePlayManager::levelData() const { return _uiManager ? _uiManager->_leveldata.get() : nullptr; }

bool GamePlayManager::levelComplete() const { return PlayLevel && RagDollsData && RagDollsData->empty() && once; }

void GamePlayManager::startCompletion() {
    sendLevelCompleteReports();
    invoke("AddDelaytoCompletetheLevel", 0.0f);
    once = false;
    LevelData* level = levelData();
    if (level && level->AnyParticlestooff)
        for (const auto& particles : level->ParticlestoOFF)
            if (particles)
                particles->setActive(false);
    int next = GlobalThread::LevelIndex() + 1;
    int levelCount = _uiManager ? static_cast<int>(_uiManager->Levels.size()) : 0;
    GlobalThread::LevelIndex(next >= levelCount ? 0 : next);
}

// Sent before the stored index advances, so the design event names the level just played.
void GamePlayManager::sendLevelCompleteReports() {
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get()) {
        analytics->ProgressionEvent(AnalyticsManager::eventType::LevelComplete, GlobalConstant::LevelsMode,
                                    GlobalThread::LevelIndexToShow());
        AnalyticsManager::SentNewDesignEvent("level" + std::to_string(GlobalThread::LevelIndex() + 1) + "_complete");
    }
}

void GamePlayManager::AssignRagdollsData() {
    LevelData* level = levelData();
    if (level)
        RagDollsData = level->Ragdolls;
    PlayLevel = true;
}

void GamePlayManager::ControllerrOn() {
    if (_webControllerr)
        _webControllerr->setEnabled(true);
    if (_ropeController)
        _ropeController->setEnabled(true);
}

void GamePlayManager::AddDelaytoCompletetheLevel() {
    LevelData* level = levelData();
    if (level && level->isHaveCam)
        ConfettiParent = level->LevelCompleteConfetti;
    if (_uiManager && _uiManager->Gameplay)
        _uiManager->Gameplay->setActive(false);
    if (Pointer_2D)
        Pointer_2D->object().setActive(false);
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
    if (_playerController)
        _playerController->IsGameOver = true;
    engine::Log::info("Level Number is = " + std::to_string(GlobalThread::LevelIndex()));
    runLevelEndInterstitialStep();
    GlobalThread::LevelIndexToShow(GlobalThread::LevelIndexToShow() + 1);
    if (_uiManager)
        _uiManager->Restart();
}

void GamePlayManager::ChangeLookAtUsingIK(glm::vec3 position) { Targethead = position; }

void GamePlayManager::playOneShot(const engine::AudioClip& clip) {
    if (mainAudio)
        mainAudio->playOneShot(clip);
}

void GamePlayManager::PlaypistolSound() { playOneShot(pistol); }
void GamePlayManager::PlayshotgunSound() { playOneShot(shotgun); }
void GamePlayManager::PlayakoneSound() { playOneShot(ak47one); }
void GamePlayManager::Playm4oneSound() { playOneShot(m416one); }
void GamePlayManager::PlaycannnoSound() { playOneShot(cannon); }
void GamePlayManager::PlaybowSound() { playOneShot(bow); }

void GamePlayManager::registerType() {
    engine::TypeRegistry::instance()
        .add<GamePlayManager>("GamePlayManager")
        .field("MainCamera", &GamePlayManager::MainCamera)
        .field("once", &GamePlayManager::once)
        .field("_uiManager", &GamePlayManager::_uiManager)
        .field("_playerController", &GamePlayManager::_playerController)
        .field("PlayLevel", &GamePlayManager::PlayLevel)
        .field("Pointer", &GamePlayManager::Pointer)
        .field("Pointer_2D", &GamePlayManager::Pointer_2D)
        .field("_greyMat", &GamePlayManager::_greyMat)
        .field("directionalight", &GamePlayManager::directionalight)
        .field("RagDollLookatList", &GamePlayManager::RagDollLookatList)
        .field("_tempHead", &GamePlayManager::_tempHead)
        .field("Targethead", &GamePlayManager::Targethead)
        .field("HitParticles", &GamePlayManager::HitParticles)
        .field("HitPartilcesBullet", &GamePlayManager::HitPartilcesBullet)
        .field("HitPartilcesCannon", &GamePlayManager::HitPartilcesCannon)
        .field("_vibrationManager", &GamePlayManager::_vibrationManager)
        .field("_soundManager", &GamePlayManager::_soundManager)
        .field("CameraAnim", &GamePlayManager::CameraAnim)
        .field("CameraShake", &GamePlayManager::CameraShake)
        .field("IsCollapsable", &GamePlayManager::IsCollapsable)
        .field("AnimValue", &GamePlayManager::AnimValue)
        .field("legHit", &GamePlayManager::legHit)
        .field("SurfaceDirt", &GamePlayManager::SurfaceDirt)
        .field("increaseValue", &GamePlayManager::increaseValue)
        .field("targetValue", &GamePlayManager::targetValue)
        .field("currentValue", &GamePlayManager::currentValue)
        .field("duration", &GamePlayManager::duration)
        .field("elapsedTime", &GamePlayManager::elapsedTime)
        .field("pistol", &GamePlayManager::pistol)
        .field("shotgun", &GamePlayManager::shotgun)
        .field("ak47one", &GamePlayManager::ak47one)
        .field("m416one", &GamePlayManager::m416one)
        .field("cannon", &GamePlayManager::cannon)
        .field("bow", &GamePlayManager::bow)
        .field("m4", &GamePlayManager::m4)
        .field("ak47", &GamePlayManager::ak47)
        .field("ragdollDie", &GamePlayManager::ragdollDie)
        .field("mainAudio", &GamePlayManager::mainAudio)
        .field("diesound", &GamePlayManager::diesound)
        .field("_webControllerr", &GamePlayManager::_webControllerr)
        .field("_ropeController", &GamePlayManager::_ropeController)
        .field("zpos", &GamePlayManager::zpos)
        .field("offsetforstomach", &GamePlayManager::offsetforstomach)
        .field("offsetforleg", &GamePlayManager::offsetforleg)
        .field("offsetforhand", &GamePlayManager::offsetforhand)
        .field("newScale", &GamePlayManager::newScale)
        .field("cannonplane", &GamePlayManager::cannonplane)
        .field("rateUspanel", &GamePlayManager::rateUspanel)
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
        .method("PlaybowSound", &GamePlayManager::PlaybowSound);
}

} // namespace game
