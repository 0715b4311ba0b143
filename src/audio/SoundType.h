#pragma once

#include <cstdint>

namespace game {

// The sound kinds; each value is an index into the sound manager's clip list.
enum class SoundType : std::int32_t {
    RagdollDie = 0,
    GenericHurdle = 1,
    Explosion = 2,
    DancingMusic = 3,
    SantaClauth = 4,
    DirtBikeSound = 5,
    ComputerTyping = 6,
    GlassBreak = 7,
    backgroundmusic = 8,
};

} // namespace game
