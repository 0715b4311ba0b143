#include "selection/SelectionTypes.h"

#include "selection/ModeManagerUI.h"
#include "selection/lockedpanel.h"
#include "selection/modeselection.h"
#include "selection/modeselectionbuttonhandleer.h"
#include "selection/recttransform.h"

namespace game {

void registerSelectionTypes() {
    modeselection::registerType();
    modeselectionbuttonhandleer::registerType();
    ModeManagerUI::registerType();
    lockedpanel::registerType();
    recttransform::registerType();
}

} // namespace game
