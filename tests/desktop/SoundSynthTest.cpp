#include "desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using desktop::SoundSynth;

float seconds(const std::vector<float>& samples) { return static_cast<float>(samples.size()) / SoundSynth::sampleRate; }

float rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float sample : samples)
        sum += sample * sample;
    return static_cast<float>(std::sqrt(sum / std::max<size_t>(samples.size(), 1)));
}

float largestStep(const std::vector<float>& samples) {
    float largest = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

struct Sound {
    std::string name;
    bool loop;
};

void PrintTo(const Sound& value, std::ostream* out) { *out << value.name; }

class SoundSynthClipTest : public ::testing::TestWithParam<Sound> {};

TEST_P(SoundSynthClipTest, IsAudibleInRangeAndTheSameEveryTime) {
    std::vector<float> samples = SoundSynth::synthesise(GetParam().name);
    EXPECT_TRUE(SoundSynth::knows(GetParam().name));
    ASSERT_GT(seconds(samples), 0.03f);
    EXPECT_GT(rms(samples), 0.02f);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s) && std::abs(s) <= 1.0f; }));
    EXPECT_EQ(samples, SoundSynth::synthesise(GetParam().name));
}

// A loop must join without a click: the step from its last sample back to its first is no larger
// than the steps inside it. A one-shot must end near silence for the same reason.
TEST_P(SoundSynthClipTest, JoinsOrEndsWithoutAClick) {
    std::vector<float> samples = SoundSynth::synthesise(GetParam().name);
    if (GetParam().loop) {
        EXPECT_GT(seconds(samples), 0.9f);
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep(samples) + 1e-6f);
    } else {
        EXPECT_LT(std::abs(samples.back()), 0.02f);
        EXPECT_LT(std::abs(samples.front()), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameSounds, SoundSynthClipTest,
    ::testing::Values(Sound{"pistol", false}, Sound{"shotgun", false}, Sound{"ak47one", false}, Sound{"m416one", false},
                      Sound{"cannon", false}, Sound{"bow", false}, Sound{"ak47", true}, Sound{"m4", true},
                      Sound{"die1", false}, Sound{"knockout", false}, Sound{"GenericHurdle", false},
                      Sound{"Explosion", false}, Sound{"GlassBreak", false}, Sound{"sword", false}, Sound{"web", false},
                      Sound{"click", false}, Sound{"backgroundmusic", true}, Sound{"DancingMusic", true},
                      Sound{"SantaClauth", true}, Sound{"DirtBikeSound", true}, Sound{"ComputerTyping", true}),
    [](const ::testing::TestParamInfo<Sound>& info) { return info.param.name; });

TEST(SoundSynthTest, NamesIgnoreCaseAndTrailingDigitsPickVariants) {
    EXPECT_EQ(SoundSynth::synthesise("Pistol"), SoundSynth::synthesise("pistol"));
    EXPECT_TRUE(SoundSynth::knows("die5"));
    EXPECT_NE(SoundSynth::synthesise("die1"), SoundSynth::synthesise("die2"));
    // The digits of "ak47" and "m4" are their names, not variants of "ak" and "m".
    EXPECT_FALSE(SoundSynth::knows("ak"));
    EXPECT_NE(SoundSynth::synthesise("ak47"), SoundSynth::synthesise("ak47one"));
}

TEST(SoundSynthTest, UnknownNamesGetAShortAudibleBlip) {
    for (std::string name : {"", "nosuchsound", "42", "\xff\xfe"}) {
        EXPECT_FALSE(SoundSynth::knows(name)) << name;
        std::vector<float> blip = SoundSynth::synthesise(name);
        EXPECT_GT(seconds(blip), 0.05f) << name;
        EXPECT_LT(seconds(blip), 0.3f) << name;
        EXPECT_GT(rms(blip), 0.02f) << name;
    }
}

} // namespace
