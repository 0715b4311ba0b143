/*
 * Drives a particle effect through simulated time and counts the particles left alive, covering
 * bursts, steady emission, looping, restarts and limits. Each test calls makeEffect(), sets the
 * fields, then calls activate(), which starts the effect with those values. Lifetimes are chosen
 * against the stepped time so that a count has one cause: long ones rule out expiry, and the short
 * one in the first test makes it visible.
 */
#include "engine/render/ParticleEffect.h"
#include "engine/Host.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::ParticleEffect;
using testing_support::TestWorld;

class ParticleEffectTest : public ::testing::Test {
protected:
    // An effect built inactive, so each test sets it up before it plays.
    ParticleEffect& makeEffect() {
        holder_ = &test_.world().createObject("Effect");
        // Goes inactive before the component is added, so activate() is the first activation the
        // effect sees.
        holder_->setActive(false);
        return *holder_->addComponent<ParticleEffect>();
    }
    // The burst is emitted inside this call: tests read the particles straight after it, with no
    // step between.
    void activate() { holder_->setActive(true); }

    TestWorld test_;
    engine::SceneObject* holder_ = nullptr;
};

TEST_F(ParticleEffectTest, ABurstPlaysOnActivationAndFadesAfterItsLifetime) {
    ParticleEffect& effect = makeEffect();
    effect.burst = 12;
    effect.lifetime = 0.5f;
    effect.duration = 0.1f;
    holder_->pose.setLocalPosition({1.0f, 2.0f, 3.0f});
    activate();
    ASSERT_EQ(effect.particles().size(), 12u);
    EXPECT_EQ(effect.particles()[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
    // At 0.45 s the 0.1 s of emission is over but the particles are younger than 0.5 s; the next
    // step takes them to 0.55 s, past their lifetime.
    test_.stepSeconds(0.45f);
    EXPECT_EQ(effect.particles().size(), 12u);
    EXPECT_FALSE(effect.emitting());
    test_.stepSeconds(0.1f);
    EXPECT_TRUE(effect.particles().empty());
    EXPECT_FALSE(effect.alive());
}

TEST_F(ParticleEffectTest, TheRateEmitsForTheDurationOnlyAndStopLetsLiveParticlesFinish) {
    ParticleEffect& effect = makeEffect();
    effect.burst = 0;
    effect.rate = 60.0f;
    effect.duration = 0.5f;
    effect.lifetime = 10.0f;
    activate();
    test_.stepSeconds(1.0f);
    // 60 a second for 0.5 s gives 30, though a whole second has passed. The tolerance of 1 allows
    // for how the steps fall at the end of the duration.
    EXPECT_NEAR(static_cast<int>(effect.particles().size()), 30, 1);
    effect.play();
    // Half the duration, so stop() cuts off an emission that would otherwise go on through the
    // next step.
    test_.stepSeconds(0.25f);
    effect.stop();
    size_t live = effect.particles().size();
    test_.stepSeconds(0.25f);
    EXPECT_EQ(effect.particles().size(), live) << "no emission after stop, and no particle removed early";
}

TEST_F(ParticleEffectTest, ALoopingEffectEmitsAgainEachCycleUpToItsCap) {
    ParticleEffect& effect = makeEffect();
    effect.burst = 5;
    effect.duration = 0.2f;
    effect.loop = true;
    effect.lifetime = 5.0f;
    effect.maxParticles = 12;
    activate();
    test_.stepSeconds(0.25f);
    // Bursts at 0 s and 0.2 s give 5 + 5.
    EXPECT_EQ(effect.particles().size(), 10u);
    test_.stepSeconds(1.0f);
    // The third burst would make 15 and is cut at the cap of 12. Nothing has expired by 1.25 s, as
    // the lifetime is 5 s.
    EXPECT_EQ(effect.particles().size(), 12u);
    // A full effect still counts as emitting, because the loop goes on whatever the number of
    // particles.
    EXPECT_TRUE(effect.emitting());
}

TEST_F(ParticleEffectTest, DeactivatingAndActivatingPlaysTheEffectAgainFromTheStart) {
    ParticleEffect& effect = makeEffect();
    effect.burst = 4;
    effect.lifetime = 2.0f;
    effect.speed = 3.0f;
    activate();
    test_.stepSeconds(0.5f);
    holder_->setActive(false);
    // Deactivation drops the live particles at once, here at 0.5 s of their 2 s. Were they kept,
    // the count after the second activation would be 8, not 4.
    EXPECT_FALSE(effect.alive());
    activate();
    ASSERT_EQ(effect.particles().size(), 4u);
    EXPECT_EQ(effect.particles()[0].age, 0.0f);
}

TEST_F(ParticleEffectTest, ParticlesFlyWithinTheConeAndFallWithGravity) {
    ParticleEffect& effect = makeEffect();
    effect.burst = 50;
    effect.spreadDegrees = 10.0f;
    effect.speed = 2.0f;
    effect.gravity = 1.0f;
    effect.lifetime = 5.0f;
    holder_->pose.setLocalEulerDegrees({-90.0f, 0.0f, 0.0f}); // +z turned to point up
    activate();
    // At the rim of the cone the upward part is 2 x cos 10 degrees, about 1.970, just above the
    // bound of 1.96.
    for (const auto& particle : effect.particles())
        EXPECT_GT(particle.velocity.y, 2.0f * 0.98f) << "every start velocity within 10 degrees of up";
    // Start speeds are 2, so a gravity of 1 must take away more than 2 units per second within the
    // second: the field is a factor on a stronger acceleration, not the acceleration itself.
    test_.stepSeconds(1.0f);
    for (const auto& particle : effect.particles())
        EXPECT_LT(particle.velocity.y, 0.0f) << "a second of gravity outweighs the start speed";
}

// Counts a careless or hostile data file may give an effect: it keeps to its cap and to the
// engine's limit, and emits nothing for a rate below zero.
struct HostileCounts {
    const char* name;
    int burst;
    float rate;
    int maxParticles;
    size_t alive; // after two looping seconds
};

class ParticleEffectCountsTest : public ParticleEffectTest,
                                 public ::testing::WithParamInterface<HostileCounts> {};

TEST_P(ParticleEffectCountsTest, StayWithinTheCapAndTheLimit) {
    ParticleEffect& effect = makeEffect();
    effect.burst = GetParam().burst;
    effect.rate = GetParam().rate;
    effect.maxParticles = GetParam().maxParticles;
    effect.loop = true;
    // Far longer than the two seconds stepped, so the number alive is the number emitted.
    effect.lifetime = 60.0f;
    activate();
    test_.stepSeconds(2.0f);
    EXPECT_EQ(effect.particles().size(), GetParam().alive);
}

// The largest float rate times any usual step is far beyond an int, so the amount has to be
// limited before it becomes a whole number. A cap of -5 acts as zero, even with a burst of 50
// waiting.
INSTANTIATE_TEST_SUITE_P(
    Data, ParticleEffectCountsTest,
    ::testing::Values(HostileCounts{"LargestCapAndBurst", std::numeric_limits<int>::max(), 0.0f,
                                    std::numeric_limits<int>::max(), size_t{ParticleEffect::particleLimit}},
                      HostileCounts{"LargestRate", 0, std::numeric_limits<float>::max(), 200, 200},
                      HostileCounts{"LargestRateAndCap", 0, std::numeric_limits<float>::max(),
                                    std::numeric_limits<int>::max(), size_t{ParticleEffect::particleLimit}},
                      HostileCounts{"MostNegativeRate", 0, -std::numeric_limits<float>::max(), 200, 0},
                      HostileCounts{"NegativeCap", 50, 100.0f, -5, 0}),
    [](const ::testing::TestParamInfo<HostileCounts>& info) { return info.param.name; });

} // namespace
