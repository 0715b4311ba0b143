/*
 * Gathers the registration of the prop components behind one call, which runs the static
 * registerType of each class in turn. Those functions add their type to the engine's registry
 * under a string name, together with the fields and methods it exposes. A new prop component needs
 * both its header and a line in this list, or this call leaves it out.
 */
#include "props/PropTypes.h"

#include "engine/animation/AnimationController.h"
#include "engine/path/SplineFollower.h"
#include "props/AppleManager.h"
#include "props/AutoObjectPlacement.h"
#include "props/AutoRotater.h"
#include "props/GeneralScript.h"
#include "props/GizmoShow.h"
#include "props/MeshDeformer.h"
#include "props/ObjectFollower.h"
#include "props/OndisableOnSomething.h"
#include "props/ResetSpline.h"
#include "props/SeaSaw.h"
#include "props/SphereCastForce.h"
#include "props/TestScript.h"
#include "props/addforceoneneable.h"
#include "props/animatorson.h"
#include "props/animfalse.h"
#include "props/brickallrb.h"
#include "props/clearchild.h"
#include "props/deformablemesh.h"
#include "props/demomeshdeformer.h"
#include "props/disableshadow.h"
#include "props/gameobjectoff.h"
#include "props/level13.h"
#include "props/meshdeform.h"
#include "props/onglow.h"
#include "props/pointerPos.h"
#include "props/renderrotation.h"
#include "props/resetinsectpos.h"
#include "props/toiletoff.h"

namespace game {

void registerPropTypes() {
    meshdeform::registerType();
    MeshDeformer::registerType();
    // These two work as a pair: demomeshdeformer looks for a deformablemesh on the struck object
    // and calls its Deform.
    deformablemesh::registerType();
    demomeshdeformer::registerType();
    animatorson::registerType();
    clearchild::registerType();
    level13::registerType();
    brickallrb::registerType();
    toiletoff::registerType();
    GeneralScript::registerType();
    AppleManager::registerType();
    SeaSaw::registerType();
    resetinsectpos::registerType();
    // ObjectFollowerData has no line of its own, since it is a record read through its FieldCodec
    // and not a component.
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
