/*
 * Registers the selection components by calling the registerType of each class in turn. Nothing
 * here discovers types by itself: a component added to this group needs its header included above
 * and its own call in registerSelectionTypes.
 */
#include "selection/SelectionTypes.h"

#include "selection/ABTesting_Guns.h"
#include "selection/CoinsManager.h"
#include "selection/ModeManagerUI.h"
#include "selection/buttonhandler.h"
#include "selection/gunselection.h"
#include "selection/gunselectionpanel.h"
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
    gunselection::registerType();
    gunselectionpanel::registerType();
    buttonhandler::registerType();
    ABTesting_Guns::registerType();
    CoinsManager::registerType();
}

} // namespace game
