#pragma once

namespace game {

/// Registers the component types of the characters, ragdoll bodies, hit resolution, knock-outs and decals.
void registerRagdollTypes();

} // namespace game
