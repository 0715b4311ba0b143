/*
 * Checks that each sound name gives usable samples: audible, finite, within full scale,
 * repeatable, and free of clicks where a clip starts, ends or loops. A parameterised suite applies
 * two checks to a fixed list of names, each flagged as loop or one-shot. Plain tests then cover
 * how names are matched, the blip given to unknown names, and the game's own data. For the data,
 * the JSON files are walked, the names found in known component fields are gathered in a set, and
 * each must give a clip of its own.
 */
#include "desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

namespace {

using desktop::SoundSynth;

// Takes the samples as one channel; interleaved stereo would read as twice its playing time.
float seconds(const std::vector<float>& samples) {
    // The cast comes before the division, so a clip shorter than a second does not round down to
    // 0.
    return static_cast<float>(samples.size()) / SoundSynth::sampleRate;
}

// Loudness as the root of the mean square: {0.5, -0.5} sums to 0.5, has the mean 0.25 and gives
// 0.5. A plain mean would cancel to 0.
float rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float sample : samples)
        sum += sample * sample;
    // The lower bound of 1 makes an empty clip 0, which fails the loudness checks, instead of 0/0.
    return static_cast<float>(std::sqrt(sum / std::max<size_t>(samples.size(), 1)));
}

// The steepest jump between neighbours, so {0, 0.3, -0.1} gives 0.4. With fewer than two samples
// it is 0.
float largestStep(const std::vector<float>& samples) {
    float largest = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

struct Sound {
    std::string name;
    // Picks the rule for the clip's ends: a seam no steeper than its inside for a loop, near
    // silence for a one-shot.
    bool loop;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Sound.
// Without it a failure prints the struct's raw bytes.
void PrintTo(const Sound& value, std::ostream* out) {
    *out << value.name;
}

class SoundSynthClipTest : public ::testing::TestWithParam<Sound> {};

TEST_P(SoundSynthClipTest, IsAudibleInRangeAndTheSameEveryTime) {
    std::vector<float> samples = SoundSynth::synthesise(GetParam().name);
    EXPECT_TRUE(SoundSynth::knows(GetParam().name));
    // Stops the test here when the clip is too short for the later figures to mean anything.
    ASSERT_GT(seconds(samples), 0.03f);
    EXPECT_GT(rms(samples), 0.02f);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(),
                            [](float s) { return std::isfinite(s) && std::abs(s) <= 1.0f; }));
    // Compares sample by sample, so noise drawn from a clock or from state carried between calls
    // would fail.
    EXPECT_EQ(samples, SoundSynth::synthesise(GetParam().name));
}

// A loop must join without a click: the step from its last sample back to its first is no larger
// than the steps inside it. A one-shot must end near silence for the same reason.
TEST_P(SoundSynthClipTest, JoinsOrEndsWithoutAClick) {
    std::vector<float> samples = SoundSynth::synthesise(GetParam().name);
    if (GetParam().loop) {
        EXPECT_GT(seconds(samples), 0.9f);
        // The jump over the seam counts as one more step of the wave; the small margin absorbs
        // float rounding.
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep(samples) + 1e-6f);
    } else {
        EXPECT_LT(std::abs(samples.back()), 0.02f);
        // The start is checked too, because playback goes from silence to the first sample in one
        // step.
        EXPECT_LT(std::abs(samples.front()), 0.02f);
    }
}

// Each sound's name becomes part of its test's name, so an entry must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    GameSounds, SoundSynthClipTest,
    ::testing::Values(Sound{"pistol", false}, Sound{"shotgun", false}, Sound{"ak47one", false},
                      Sound{"m416one", false}, Sound{"cannon", false}, Sound{"bow", false},
                      Sound{"ak47", true}, Sound{"m4", true}, Sound{"die1", false}, Sound{"knockout", false},
                      Sound{"GenericHurdle", false}, Sound{"Explosion", false}, Sound{"GlassBreak", false},
                      Sound{"sword", false}, Sound{"web", false}, Sound{"click", false},
                      Sound{"impact_body", false}, Sound{"impact_wood", false}, Sound{"impact_metal", false},
                      Sound{"impact_glass", false}, Sound{"impact_wall", false}, Sound{"win", false},
                      Sound{"backgroundmusic", true}, Sound{"DancingMusic", true}, Sound{"SantaClauth", true},
                      Sound{"DirtBikeSound", true}, Sound{"ComputerTyping", true}),
    [](const ::testing::TestParamInfo<Sound>& info) { return info.param.name; });

TEST(SoundSynthTest, NamesIgnoreCaseAndSeparatorsAndTrailingDigitsPickVariants) {
    EXPECT_EQ(SoundSynth::synthesise("Pistol"), SoundSynth::synthesise("pistol"));
    EXPECT_EQ(SoundSynth::synthesise("ragdoll_die_3"), SoundSynth::synthesise("Ragdoll Die-3"));
    // The fixed list has only "die1"; other trailing digits must be accepted as variants as well.
    EXPECT_TRUE(SoundSynth::knows("die5"));
    EXPECT_NE(SoundSynth::synthesise("die1"), SoundSynth::synthesise("die2"));
    // The digits of "ak47" and "m4" are their names, not variants of "ak" and "m".
    EXPECT_FALSE(SoundSynth::knows("ak"));
    EXPECT_NE(SoundSynth::synthesise("ak47"), SoundSynth::synthesise("ak47one"));
}

// The component fields that name sounds, as the data files set them.
const std::map<std::string, std::set<std::string>> soundFields{
    {"GamePlayManager",
     {"pistol", "shotgun", "ak47one", "m416one", "cannon", "bow", "m4", "ak47", "ragdollDie"}},
    {"SoundsManager", {"SoundClips", "ImpactClips"}},
    {"AudioSource", {"clip"}},
    {"playswordsound", {"swordSound"}},
};

void addSoundNames(const std::string& type, const nlohmann::json& fields, std::set<std::string>& names) {
    // A bracketed suffix is cut off before the lookup: "AudioSource[1]" becomes "AudioSource".
    // With no bracket, find gives npos and substr keeps the whole string.
    const auto found = soundFields.find(type.substr(0, type.find('[')));
    if (found == soundFields.end() || !fields.is_object())
        return;
    // A lone value is wrapped in an array so that one loop serves both forms; entries that are not
    // strings, such as null, are passed over.
    for (const auto& [field, value] : fields.items())
        if (found->second.contains(field))
            for (const nlohmann::json& name : value.is_array() ? value : nlohmann::json::array({value}))
                if (name.is_string())
                    names.insert(name.get<std::string>());
}

// Every sound named anywhere in a data file: in components and in the overrides of nested templates.
void collectSoundNames(const nlohmann::json& node, std::set<std::string>& names) {
    if (node.is_object()) {
        if (node.contains("type") && node["type"].is_string() && node.contains("fields"))
            addSoundNames(node["type"].get<std::string>(), node["fields"], names);
        // Here the component type is the key of an entry, not the value of a "type" member, so the
        // check before this one does not see it.
        if (node.contains("overrides") && node["overrides"].is_object())
            for (const auto& [path, change] : node["overrides"].items())
                if (change.contains("components") && change["components"].is_object())
                    for (const auto& [type, fields] : change["components"].items())
                        addSoundNames(type, fields, names);
    }
    // Iterating a JSON number or string visits that value itself once, so without this test the
    // recursion would not end.
    if (node.is_structured())
        for (const nlohmann::json& child : node)
            collectSoundNames(child, names);
}

std::set<std::string> soundsTheGameNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KNOCKABOUT_CONTENT_DIR))
        if (entry.path().extension() == ".json") {
            std::ifstream file(entry.path());
            // Parsing throws on malformed JSON, so a broken data file fails the test instead of
            // dropping its names.
            collectSoundNames(nlohmann::json::parse(file), names);
        }
    return names;
}

// The weapon shots, the five knock-out sounds, hits, breaks and the sound manager's loops: none
// falls back to the blip, and no two names the game uses sound the same.
TEST(SoundSynthTest, EverySoundTheDataNamesIsASoundOfItsOwn) {
    const std::set<std::string> names = soundsTheGameNames();
    // Guards against an empty pass: if a field were renamed and few names were found, the loop
    // below would prove little.
    ASSERT_GT(names.size(), 20u) << "the weapons, the knock-outs and the sound manager's list";
    std::map<std::vector<float>, std::string> heard;
    for (const std::string& name : names) {
        EXPECT_TRUE(SoundSynth::knows(name)) << name << " falls back to the blip";
        // The samples are the key, so emplace refuses a clip already heard and returns the earlier
        // entry, whose name the message prints.
        const auto [same, fresh] = heard.emplace(SoundSynth::synthesise(name), name);
        EXPECT_TRUE(fresh) << name << " sounds exactly like " << same->second;
    }
}

TEST(SoundSynthTest, UnknownNamesGetAShortAudibleBlip) {
    // Digits alone and bytes that are not valid UTF-8 must reach the same fallback as an unknown
    // word.
    for (std::string name : {"", "nosuchsound", "42", "\xff\xfe"}) {
        EXPECT_FALSE(SoundSynth::knows(name)) << name;
        std::vector<float> blip = SoundSynth::synthesise(name);
        EXPECT_GT(seconds(blip), 0.05f) << name;
        EXPECT_LT(seconds(blip), 0.3f) << name;
        EXPECT_GT(rms(blip), 0.02f) << name;
    }
}

} // namespace
