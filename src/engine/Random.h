#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The world's random numbers, seeded so that a run can be repeated.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}

    /// Reseeds the generator.
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    /// A whole number from `min` to `max`, both included.
    int range(int min, int max) {
        if (max < min)
            return min;
        return std::uniform_int_distribution<int>(min, max)(engine_);
    }
    /// A number from `min` to `max`.
    float range(float min, float max) {
        if (max <= min)
            return min;
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    /// A number from 0 to 1.
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

} // namespace engine
