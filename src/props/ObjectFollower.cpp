/*
 * Chooses one skin index on the first frame, sets up the arm's look from it, and then uses the
 * same index on late ticks to place that skin's face.
 */
#include "props/ObjectFollower.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game_core/GlobalThread.h"

namespace game {

void ObjectFollower::onFirstFrame() {
    // A stored index beyond the skins the arm has would pick nothing; such a skin keeps skin 0.
    int stored = GlobalThread::PunchIndex();
    // With six faces, a stored 5 stays 5, while 6 or -1 becomes 0. An empty Face also gives 0, so
    // later uses still check the range.
    skin_ = stored >= 0 && size_t(stored) < Face.size() ? size_t(stored) : 0;
    if (skin_ < Face.size() && Face[skin_])
        Face[skin_]->setActive(true);
    if (ForeArmMesh && skin_ < ForeArmMat.size())
        ForeArmMesh->material = ForeArmMat[skin_];
    // Skins 1 to 3 and those above 5 leave the forearm models as they were.
    if (skin_ == 0 && Punch_1)
        Punch_1->setActive(true);
    else if (skin_ == 4)
        showOnlyForeArm(1);
    else if (skin_ == 5)
        showOnlyForeArm(2);
}

void ObjectFollower::showOnlyForeArm(size_t shown) {
    for (size_t i = 0; i < ForeArms.size(); ++i)
        if (ForeArms[i])
            ForeArms[i]->setActive(i == shown);
}

void ObjectFollower::onLateFrameTick() {
    if (skin_ >= Face.size() || skin_ >= ObjectToFollow.size() || !Face[skin_])
        return;
    const ObjectFollowerData& followed = ObjectToFollow[skin_];
    // Only the position is written, and Offset does not turn with the point.
    if (followed.Point)
        Face[skin_]->pose.setPosition(followed.Point->pose.position() + followed.Offset);
}

void ObjectFollower::registerType() {
    engine::TypeRegistry::instance()
        .add<ObjectFollower>("ObjectFollower")
        .ENGINE_FIELD(Face)
        .ENGINE_FIELD(ObjectToFollow)
        .ENGINE_FIELD(ForeArmMesh)
        .ENGINE_FIELD(ForeArmMat)
        .ENGINE_FIELD(ForeArms)
        .ENGINE_FIELD(Punch_1);
}

} // namespace game
