#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The role of a collider in hit resolution. An object takes a role by carrying the member's name,
// spelled exactly, as its tag; any other tag ("Untagged" among them) has no role.
enum class Tagtype : std::int32_t {
    didnotcollide = 0,
    Ragdoll = 1,
    rightforearm = 2,
    head = 3,
    wall = 4,
    newwall = 5,
    offBullet = 6,
    helmet = 7,
    righthand = 8,
    toilet = 9,
    leftforearm = 10,
    bricks = 11,
    addforce = 12,
    button = 13,
    baloon = 14,
    stomach = 15,
    leg = 16,
    lefthand = 17,
    rightknee = 18,
    rightfoot = 19,
    horse = 20,
    leftknee = 21,
    leftfoot = 22,
    hurdle = 23,
    Hand = 24,
    Explosion = 25,
    sheesha = 26,
    general = 27,
};

/// The tag that gives `role`.
std::string_view tagOf(Tagtype role);
/// The role a tag gives, or none for a tag that names no role.
std::optional<Tagtype> roleOf(std::string_view tag);

} // namespace game
