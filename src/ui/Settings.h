#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// The settings panel: sound and vibration toggles that persist at once, the privacy-policy link and
// the close button, which restarts the level in progress with the same stored numbers.
//
//   onActivated  shows each toggle as the stored setting has it.
class Settings : public engine::Component {
public:
    engine::Ref<engine::SceneObject> SoundOn;
    engine::Ref<engine::SceneObject> Soundoff;
    bool onceforsound = true;
    engine::Ref<engine::SceneObject> VibrationOn;
    engine::Ref<engine::SceneObject> Vibrationoff;
    bool onceforVibraiton = true;

    void onActivated() override;

    /// Turns the sound off when on, on when off, with the master volume.
    void SoundONOFf();
    /// Turns the vibration setting off when on, on when off.
    void VibrationOnOFF();
    /// Opens the privacy-policy page of the deployment in the system browser.
    void PrivacyPolicy();
    /// Closes the panel by reloading the game scene.
    void OffSettingPanel();

    static void registerType();

private:
    void showSound(bool on);
    void showVibration(bool on);
};

} // namespace game
