#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// The open and close controls of a panel that has no handler of its own.
class PanelSwitch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;

    /// Shows the panel.
    void Open();
    /// Hides the panel.
    void Close();

    static void registerType();
};

} // namespace game
