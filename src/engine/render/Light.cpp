/*
 * Picks the first active light in a world's walk order, and finds the direction towards a light by
 * reversing its object's turned +z axis.
 */
#include "engine/render/Light.h"

#include "engine/Host.h"

namespace engine {

Light* Light::main(const World& world) {
    Light* found = nullptr;
    Host::of(world).forEachRoot([&](SceneObject* root) {
        root->forEachInChildren<Light>([&](Light* light) {
            if (!found && light->activeAndEnabled())
                found = light;
        });
    });
    return found;
}

glm::vec3 Light::toLight() const {
    return -glm::normalize(object().pose.rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
}

} // namespace engine
