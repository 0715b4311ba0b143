#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "props/ObjectFollowerData.h"

#include <vector>

namespace engine {
class MeshRenderer;
} // namespace engine

namespace game {

// The look of the punch arm for the stored arm skin: that skin's face, kept at its followed point
// after every frame tick, the forearm's material, and which forearm model shows.
class ObjectFollower : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Face;
    std::vector<ObjectFollowerData> ObjectToFollow;
    engine::Ref<engine::MeshRenderer> ForeArmMesh;
    std::vector<engine::Material> ForeArmMat;
    std::vector<engine::Ref<engine::SceneObject>> ForeArms;
    engine::Ref<engine::SceneObject> Punch_1;

    void onFirstFrame() override;
    void onLateFrameTick() override;

    static void registerType();

private:
    void showOnlyForeArm(size_t shown);

    size_t skin_ = 0;
};

} // namespace game
