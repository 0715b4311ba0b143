/*
 * Copies the positions of two scene objects into points 0 and 1 of a line on each late frame tick,
 * and leaves the line untouched while any of its three references is unset.
 */
#include "player/LineRenderPointFollow.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

namespace game {

void LineRenderPointFollow::onLateFrameTick() {
    if (!lineRenderer || !StartPos || !EndPos)
        return;
    lineRenderer->setPoint(0, StartPos->pose.position());
    lineRenderer->setPoint(1, EndPos->pose.position());
}

void LineRenderPointFollow::registerType() {
    engine::TypeRegistry::instance()
        .add<LineRenderPointFollow>("LineRenderPointFollow")
        .ENGINE_FIELD(lineRenderer)
        .ENGINE_FIELD(StartPos)
        .ENGINE_FIELD(EndPos);
}

} // namespace game
