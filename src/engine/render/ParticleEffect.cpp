/*
 * Simulates particles in world space and emits them as a burst followed by a timed stream. play()
 * resets the cycle, and each frame tick then moves the live particles before it adds new ones, so
 * a newborn particle does not age in its first tick. Both burst and stream go through emit(),
 * which enforces the capacity.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/Random.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr glm::vec3 worldGravity{0.0f, -9.81f, 0.0f};

// A unit vector within `halfAngleDegrees` of +z, spread evenly over the cap of the sphere.
glm::vec3 directionInCone(Random& random, float halfAngleDegrees) {
    float cosLimit = std::cos(glm::radians(std::clamp(halfAngleDegrees, 0.0f, 180.0f)));
    // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions evenly; a
    // uniform angle would crowd them around the axis.
    float z = random.range(cosLimit, 1.0f);
    float around = random.range(0.0f, glm::two_pi<float>());
    float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {radius * std::cos(around), radius * std::sin(around), z};
}

} // namespace

void ParticleEffect::onActivated() {
    if (playOnActivation)
        play();
}

void ParticleEffect::onDeactivated() {
    clear();
}

void ParticleEffect::play() {
    emitting_ = true;
    emissionTime_ = 0.0f;
    emissionDebt_ = 0.0f;
    particles_.reserve(static_cast<size_t>(capacity()));
    emit(burst);
}

void ParticleEffect::stop() {
    emitting_ = false;
}

void ParticleEffect::clear() {
    emitting_ = false;
    particles_.clear();
}

void ParticleEffect::emit(int count) {
    const Pose& pose = object().pose;
    glm::vec3 origin = pose.position();
    glm::quat facing = pose.rotation();
    Random& random = world().random();
    // Speed, lifetime and size are copied at birth, so later changes to the fields affect new
    // particles only.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < capacity(); ++i)
        particles_.push_back(
            {origin, facing * directionInCone(random, spreadDegrees) * speed, 0.0f, lifetime, size});
}

int ParticleEffect::capacity() const {
    return std::clamp(maxParticles, 0, particleLimit);
}

void ParticleEffect::onFrameTick() {
    float seconds = world().time().deltaTime();
    advanceParticles(seconds);
    if (emitting_)
        advanceEmission(seconds);
}

void ParticleEffect::advanceParticles(float seconds) {
    for (Particle& particle : particles_) {
        particle.velocity += worldGravity * gravity * seconds;
        particle.position += particle.velocity * seconds;
        particle.age += seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

// The rate is kept as a debt of fractional particles, so a low rate still emits on time. The debt
// never exceeds the room left, as particles beyond it would be dropped anyway.
void ParticleEffect::advanceEmission(float seconds) {
    // Counts only the part of the frame inside the cycle: with 0.1 s left, a 0.25 s frame emits
    // for 0.1 s.
    float emitting = std::min(seconds, std::max(duration - emissionTime_, 0.0f));
    emissionTime_ += seconds;
    const float room = static_cast<float>(capacity() - static_cast<int>(particles_.size()));
    // Lowering maxParticles can make the room negative; the inner max keeps the clamp's bounds in
    // order.
    emissionDebt_ = std::clamp(emissionDebt_ + rate * emitting, 0.0f, std::max(room, 0.0f));
    int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    emit(due);
    if (emissionTime_ < duration)
        return;
    if (loop)
        play();
    else
        emitting_ = false;
}

} // namespace engine
