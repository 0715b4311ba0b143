#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class AnimationController;
} // namespace engine

namespace game {

class PlayerController;
class gunselectionpanel;

// The guns-mode rig: the stored skin, applied to the gun carried and to the controller's shot
// animation, the skin unlocks by displayed level number, and the arrow that steps through the
// unlocked skins. Its object stays active in every mode, so skins unlock whatever mode is played.
//
//   onActivated  applies the skin, unlocks skins in order, applies an arrow pick kept in memory.
class gunselection : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> guns;
    std::vector<engine::Ref<engine::AnimationController>> gunAnims;
    std::vector<engine::Ref<engine::AnimationController>> gunRenders; // store renders of skins 1 to 3
    engine::Ref<PlayerController> controller;
    engine::Ref<gunselectionpanel> selectGun;
    // The arrow's last pick, one per skin; they outlive scene loads but not the program.
    static inline bool firstgun = false;
    static inline bool secondgun = false;
    static inline bool thirdgun = false;
    static inline bool fourthgun = false;

    /// The stored selected skin, 0 to 3.
    static int characterSkin();
    static void characterSkin(int skin);
    /// The highest skin unlocked so far.
    static int gunNumber();
    static void gunNumber(int skin);

    void onActivated() override;

    /// Shows the selected skin's gun alone and gives its animation to the controller.
    void newgununlocked();
    /// Tap handler of the arrow: the next unlocked skin, after the last the pistol.
    void arrow();

    /// The four arrow booleans as one log line.
    static std::string pickLine();
    /// Clears the four arrow booleans.
    static void clearPicks();
    static void registerType();
    static void resetStatics() { clearPicks(); }

private:
    void applySkin(int skin);
    void unlockSkins();
    void applyArrowPick();
};

} // namespace game
