#include "props/PropTypes.h"

#include "props/AppleManager.h"
#include "props/AutoObjectPlacement.h"
#include "props/AutoRotater.h"
#include "props/GizmoShow.h"
#include "props/ObjectFollower.h"
#include "props/OndisableOnSomething.h"
#include "props/ResetSpline.h"
#include "props/SeaSaw.h"
#include "props/SphereCastForce.h"
#include "props/TestScript.h"
#include "props/addforceoneneable.h"
#include "props/animfalse.h"
#include "props/disableshadow.h"
#include "props/gameobjectoff.h"
#include "props/onglow.h"
#include "props/pointerPos.h"
#include "props/renderrotation.h"
#include "props/resetinsectpos.h"

namespace game {

void registerPropTypes() {
    AppleManager::registerType();
    SeaSaw::registerType();
    resetinsectpos::registerType();
    ObjectFollower::registerType();
    animfalse::registerType();
    gameobjectoff::registerType();
    onglow::registerType();
    OndisableOnSomething::registerType();
    renderrotation::registerType();
    AutoRotater::registerType();
    addforceoneneable::registerType();
    SphereCastForce::registerType();
    ResetSpline::registerType();
    TestScript::registerType();
    disableshadow::registerType();
    AutoObjectPlacement::registerType();
    pointerPos::registerType();
    GizmoShow::registerType();
}

} // namespace game
