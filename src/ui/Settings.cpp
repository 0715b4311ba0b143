/*
 * Keeps three views of each toggle in step: the pair of on and off objects, a bool in this
 * component and the stored setting. Activation copies the stored value into the first two; a press
 * flips the bool and carries the result to all three.
 */
#include "ui/Settings.h"

#include "engine/Audio.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/Browser.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/ServiceDirectory.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"

namespace game {
namespace {

// With both references set, exactly one of the two objects is active afterwards; an empty
// reference is skipped.
void showLooks(const engine::Ref<engine::SceneObject>& on, const engine::Ref<engine::SceneObject>& off,
               bool isOn) {
    if (on)
        on->setActive(isOn);
    if (off)
        off->setActive(!isOn);
}

} // namespace

// Only a stored 1 counts as on. This replaces whatever the two flags held before, including values
// loaded through the registered fields.
void Settings::onActivated() {
    showSound(GlobalThread::IsSoundOn() == 1);
    showVibration(GlobalThread::IsVibrationOn() == 1);
}

void Settings::showSound(bool on) {
    showLooks(SoundOn, Soundoff, on);
    onceforsound = on;
}

void Settings::showVibration(bool on) {
    showLooks(VibrationOn, Vibrationoff, on);
    onceforVibraiton = on;
}

void Settings::SoundONOFf() {
    // The flag decides the direction, not the stored value, so it must match the setting before a
    // press; onActivated() sees to that.
    const bool on = !onceforsound;
    showSound(on);
    GlobalThread::IsSoundOn(on ? 1 : 0);
    world().audio().setMasterVolume(on ? 1.0f : 0.0f);
}

void Settings::VibrationOnOFF() {
    const bool on = !onceforVibraiton;
    showVibration(on);
    GlobalThread::IsVibrationOn(on ? 1 : 0);
}

void Settings::PrivacyPolicy() {
    engine::services::ServiceDirectory& services = world().services();
    services.browser().openPage(services.settings().privacyPolicyUrl);
}

void Settings::OffSettingPanel() {
    // Without a manager or its UI manager the press has no effect.
    GamePlayManager* manager = GamePlayManager::Instance.get();
    if (manager && manager->_uiManager)
        manager->_uiManager->Restart();
}

void Settings::registerType() {
    engine::TypeRegistry::instance()
        .add<Settings>("Settings")
        .ENGINE_FIELD(SoundOn)
        .ENGINE_FIELD(Soundoff)
        .ENGINE_FIELD(onceforsound)
        .ENGINE_FIELD(VibrationOn)
        .ENGINE_FIELD(Vibrationoff)
        .ENGINE_FIELD(onceforVibraiton)
        .method("SoundONOFf", &Settings::SoundONOFf)
        .method("VibrationOnOFF", &Settings::VibrationOnOFF)
        .method("PrivacyPolicy", &Settings::PrivacyPolicy)
        .method("OffSettingPanel", &Settings::OffSettingPanel);
}

} // namespace game
