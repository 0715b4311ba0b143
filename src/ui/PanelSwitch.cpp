/*
 * Switches the referenced panel's object on or off through two methods registered by name; while
 * no panel is set, both calls do nothing.
 */
#include "ui/PanelSwitch.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void PanelSwitch::Open() {
    if (panel)
        panel->setActive(true);
}

void PanelSwitch::Close() {
    if (panel)
        panel->setActive(false);
}

void PanelSwitch::registerType() {
    engine::TypeRegistry::instance()
        .add<PanelSwitch>("PanelSwitch")
        .ENGINE_FIELD(panel)
        .method("Open", &PanelSwitch::Open)
        .method("Close", &PanelSwitch::Close);
}

} // namespace game
