#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

class modeselectionbuttonhandleer;

// The mode panel: the stored selected mode and, under the remote "mode_test" flag, a tutorial hand
// shown until the player has picked from the panel once.
//
//   onFirstFrame  logs the test flag, hides every selection marker, shows the hand while pending.
class modeselection : public engine::Component {
public:
    std::vector<engine::Ref<modeselectionbuttonhandleer>> selectedbtn;
    engine::Ref<engine::SceneObject> handanimgobj;

    /// The stored selected mode, 0 to 7.
    static int modeselectionno();
    static void modeselectionno(int mode);

    void onFirstFrame() override;

    /// Dismisses the tutorial hand (once, under the test flag) and hides every selection marker.
    void offSelection();

    static void registerType();

private:
    static bool handPending();
    void hideSelectionMarkers();
};

} // namespace game
