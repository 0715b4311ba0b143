#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A burst and a stream of short-lived particles, simulated in world space from its object's
// position so that they stay where they were emitted when the object moves. The simulation runs
// in the frame tick in game time; the renderer draws `particles()` as it finds them.
//
// Playing emits `burst` particles at once and then `rate` per second for `duration` seconds (again
// and again when `loop` is set). Stopping ends the emission and lets the live particles fade out;
// clearing removes them too. Deactivating the object clears the effect.
class ParticleEffect : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
    };

    float duration = 1.0f; // seconds of emission per cycle
    bool loop = false;
    bool playOnActivation = true;
    int burst = 10;               // particles emitted when play starts
    float rate = 0.0f;            // particles per second while emitting
    float lifetime = 1.0f;        // seconds each particle lives
    float speed = 2.0f;           // start speed, metres per second
    float spreadDegrees = 180.0f; // half angle of the emission cone around the object's +z (180: every way)
    float size = 0.1f;            // start size, metres
    float gravity = 0.0f;         // share of the world's gravity pulling on the particles
    int maxParticles = 200;       // at most particleLimit, whatever the data asks
    bool additive =
        false; // glows: adds its light over the scene (flash, charge) instead of covering it (dust)
    Material material;

    /// The most particles one effect keeps: each is simulated and drawn every frame.
    static constexpr int particleLimit = 10000;

    void onActivated() override;
    void onDeactivated() override;
    void onFrameTick() override;

    /// Starts (or restarts) a cycle of emission.
    void play();
    /// Ends the emission; live particles finish their lifetimes.
    void stop();
    /// Ends the emission and removes every live particle.
    void clear();
    /// Emits `count` particles now, up to `maxParticles` (and `particleLimit`) in all.
    void emit(int count);
    /// Whether the effect is emitting.
    bool emitting() const { return emitting_; }
    /// Whether it is emitting or any particle is alive.
    bool alive() const { return emitting_ || !particles_.empty(); }
    /// The live particles.
    const std::vector<Particle>& particles() const { return particles_; }

private:
    int capacity() const;
    void advanceEmission(float seconds);
    void advanceParticles(float seconds);

    std::vector<Particle> particles_;
    float emissionTime_ = 0.0f;
    float emissionDebt_ = 0.0f;
    bool emitting_ = false;
};

} // namespace engine
