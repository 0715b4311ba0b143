#include "ui/UiTypes.h"

#include "ui/PanelSwitch.h"
#include "ui/Rateus.h"
#include "ui/rmanger.h"

namespace game {

void registerUiTypes() {
    Rateus::registerType();
    rmanger::registerType();
    PanelSwitch::registerType();
}

} // namespace game
