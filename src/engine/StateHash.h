#pragma once

#include <cstdint>
#include <string>

namespace engine {

class World;

// A fingerprint of a world's state: every object's name, active flag and local pose, roots in
// creation order and children in order. Two runs that end in the same scene with every object in
// the same place, to the bit, give the same hash.
std::uint64_t stateHash(const World& world);
/// The hash as 16 hexadecimal digits.
std::string stateHashText(const World& world);

} // namespace engine
