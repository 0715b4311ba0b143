/*
 * Gathers the registrations of the UI components into one call, in which each class adds itself to
 * the type registry; a new component needs its line here.
 */
#include "ui/UiTypes.h"

#include "ui/FPSCounterr.h"
#include "ui/ModeHint.h"
#include "ui/PanelSwitch.h"
#include "ui/Rateus.h"
#include "ui/Settings.h"
#include "ui/onboarding.h"
#include "ui/onboardingnew.h"
#include "ui/rmanger.h"

namespace game {

void registerUiTypes() {
    Rateus::registerType();
    rmanger::registerType();
    PanelSwitch::registerType();
    Settings::registerType();
    onboarding::registerType();
    onboardingnew::registerType();
    FPSCounterr::registerType();
    ModeHint::registerType();
}

} // namespace game
