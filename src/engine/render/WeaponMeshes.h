#pragma once

#include "engine/render/Mesh.h"

namespace engine::meshes {

// The player's weapons and hands, held at their grip on the origin and pointing along +z, so a
// weapon object's spawn points sit just past the muzzle at z 0.6 to 0.65. Each carries its own
// palette in vertex colours (steel, wood, grip, cloth), which a white material shows as built and
// a coloured one tints; the pistol's slide and the shotgun's pump, stock and grip are near white,
// so their material gives them its colour (the colour variants of those two guns). Seen from behind and
// above, as the weapon appears at the foot of the view.
Mesh pistol();
Mesh shotgun();
Mesh ak47();
Mesh m416();
Mesh cannon();
Mesh bow();
Mesh slingshot();
Mesh shuriken();
Mesh knife();
/// A right hand closed round an upright grip at the origin, its sleeved forearm reaching back.
Mesh grippingHand();
/// A suited forearm and hand with a web shooter on the wrist, two fingers folded to fire.
Mesh webHand();
/// A bare forearm whose fist holds the end of a coiled rope.
Mesh ropeHand();

} // namespace engine::meshes
