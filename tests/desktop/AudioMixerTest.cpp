/*
 * Posts starts, stops and volume changes to an engine::Audio, applies them to the mixer as one
 * frame, then pulls samples and measures them. The mixer keeps its voices and their playback
 * positions from one pull to the next, so the order and length of the pulls matter. Expected
 * samples come from synthesising the clip again, which needs SoundSynth to give equal samples for
 * equal names.
 */
#include "desktop/AudioMixer.h"
#include "desktop/SoundSynth.h"
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using desktop::AudioMixer;
using desktop::SoundSynth;

class AudioMixerTest : public ::testing::Test {
protected:
    // Posts what `post` does as one frame and hands it to the mixer.
    template <class Post> void frame(Post post) {
        post(audio);
        mixer.apply(audio);
        // Draining comes after apply, so the posts reach the mixer once and are not handed over
        // again with the next frame.
        audio.drain();
    }

    std::vector<float> pull(size_t count) {
        // The 99 shows up samples that mix leaves unwritten or merely adds to, since silence would
        // then not peak at 0.
        std::vector<float> out(count, 99.0f);
        mixer.mix(out.data(), out.size());
        return out;
    }

    static float peak(const std::vector<float>& samples) {
        float loudest = 0.0f;
        for (float sample : samples)
            loudest = std::max(loudest, std::abs(sample));
        return loudest;
    }

    engine::Audio audio;
    AudioMixer mixer;
    // Both hold 0, since a source is told apart by its address and not by its value.
    const int sourceA = 0, sourceB = 0;
};

TEST_F(AudioMixerTest, AOneShotPlaysItsClipOnceAtItsVolume) {
    const std::vector<float> clip = SoundSynth::synthesise("pistol");
    frame([&](engine::Audio& a) { a.start({"pistol", 0.5f, false, &sourceA}); });
    std::vector<float> heard = pull(clip.size() + 100);
    for (size_t i = 0; i < clip.size(); i += 997)
        ASSERT_FLOAT_EQ(heard[i], clip[i] * 0.5f) << i;
    EXPECT_EQ(peak({heard.begin() + static_cast<long>(clip.size()), heard.end()}), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(AudioMixerTest, ALoopPlaysUntilItsOwnSourceStops) {
    const size_t length = SoundSynth::synthesise("m4").size();
    frame([&](engine::Audio& a) {
        a.start({"m4", 1.0f, true, &sourceA});
        a.start({"pistol", 1.0f, false, &sourceB});
    });
    // Two lengths and 10 samples take the loop past its end twice and must outlast the pistol
    // shot, leaving one voice.
    pull(length * 2 + 10);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_GT(peak(pull(length)), 0.1f);

    frame([&](engine::Audio& a) { a.stopSource(&sourceB); });
    EXPECT_EQ(mixer.voiceCount(), 1u);
    frame([&](engine::Audio& a) { a.stopSource(&sourceA); });
    EXPECT_EQ(peak(pull(1000)), 0.0f);
}

// AudioSource::play posts a stop for its source and then the start: the restart must survive.
TEST_F(AudioMixerTest, AStopAndAStartInOneFrameRestartTheSource) {
    frame([&](engine::Audio& a) { a.start({"backgroundmusic", 1.0f, true, &sourceA}); });
    frame([&](engine::Audio& a) {
        a.stopSource(&sourceA);
        a.start({"backgroundmusic", 1.0f, true, &sourceA});
    });
    // A stop handled after the start would leave 0 voices, an ignored stop 2.
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST_F(AudioMixerTest, TheMasterVolumeScalesWhatIsAlreadyPlaying) {
    AudioMixer reference;
    engine::Audio referencePosts;
    referencePosts.start({"backgroundmusic", 0.8f, true, &sourceA});
    reference.apply(referencePosts);
    frame([&](engine::Audio& a) { a.start({"backgroundmusic", 0.8f, true, &sourceA}); });
    // Both mixers advance by the same 5000 samples, or the later comparison would set different
    // parts of the loop side by side.
    std::vector<float> ignored(5000);
    reference.mix(ignored.data(), ignored.size());
    pull(ignored.size());

    frame([&](engine::Audio& a) { a.setMasterVolume(0.25f); });
    std::vector<float> quiet = pull(20000), loud(20000);
    reference.mix(loud.data(), loud.size());
    ASSERT_GT(peak(loud), 0.1f);
    for (size_t i = 0; i < loud.size(); i += 101)
        ASSERT_FLOAT_EQ(quiet[i], loud[i] * 0.25f) << i;

    frame([&](engine::Audio& a) { a.setMasterVolume(0.0f); });
    EXPECT_EQ(peak(pull(20000)), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 1u) << "silenced, not stopped";
}

TEST_F(AudioMixerTest, ManyShotsAtOnceStayWithinRangeAndBounded) {
    frame([&](engine::Audio& a) {
        a.start({"ak47", 1.0f, true, &sourceA});
        for (size_t i = 0; i < AudioMixer::maxVoices * 2; ++i)
            a.start({"shotgun", 1.0f, false, &sourceB});
    });
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::maxVoices);
    std::vector<float> heard = pull(4096);
    EXPECT_LE(peak(heard), 1.0f);
    EXPECT_GT(peak(heard), 0.5f);
    // The shots share one source, so a single stop ends them all and the loop alone is left.
    frame([&](engine::Audio& a) { a.stopSource(&sourceB); });
    EXPECT_EQ(mixer.voiceCount(), 1u) << "the loop kept its place";
}

} // namespace
