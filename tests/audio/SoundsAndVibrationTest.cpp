/*
 * Starts the real game scene in a GameWorld, triggers sounds or vibrations, and compares what the
 * engine recorded with what was expected. Sound tests read the list of plays kept by the audio
 * engine and pick out those of one source. Vibration tests read the calls logged by two separate
 * services, one for the vibration manager and one for the knock-out pulse. Settings go through the
 * world's store, and where the scene must start with a given value, it is written before the start
 * call.
 */
#include "audio/SoundToPlay.h"
#include "audio/SoundsManager.h"
#include "audio/VibrationManager.h"
#include "audio/playswordsound.h"
#include "audio/soundscript.h"
#include "engine/Audio.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Audio;
using game::SoundType;
using game::SpecialVibrationTypes;
using game::VibrationManager;
using nlohmann::json;
using testing_support::GameWorld;

// The game scene with its sound manager, keeping every play from the level's start on.
class SoundsTest : public ::testing::Test {
protected:
    // Recording has to be switched on first, or plays made while the scene starts would be missing
    // from the list.
    void start() {
        audio().keepPlays(true);
        game.startGameScene();
    }
    Audio& audio() { return game.world().audio(); }
    game::SoundsManager& sounds() { return *game.levelManager()._soundManager; }
    // Sources are told apart by address, and the clips come back in the order they were played. A
    // source that played nothing gives an empty list.
    std::vector<std::string> clipsPlayedBy(const void* source) {
        std::vector<std::string> clips;
        for (const Audio::Play& play : audio().plays())
            if (play.start.source == source)
                clips.push_back(play.start.clip);
        return clips;
    }

    GameWorld game;
};

class SoundSettingTest : public SoundsTest, public ::testing::WithParamInterface<int> {};

// The setting only moves the master volume: the channels are called alike, and heard or not.
TEST_P(SoundSettingTest, HitsPlayOnTheirChannelsAndAreHeardOnlyWithSoundOn) {
    // Written before the scene starts, so the value is already in place for whatever reads it
    // during the start.
    game.store().write("isSoundon", GetParam());
    start();
    sounds().RagdollAudioClipMethod(static_cast<int>(SoundType::RagdollDie));
    sounds().RagdollAudioClipMethod(static_cast<int>(SoundType::RagdollDie));
    sounds().HurdleAudioClipMethod(static_cast<int>(SoundType::GlassBreak));
    EXPECT_EQ(clipsPlayedBy(sounds().RagdollAudioSource.get()),
              (std::vector<std::string>{"RagdollDie", "RagdollDie"}))
        << "overlapping one-shots both play";
    EXPECT_EQ(clipsPlayedBy(sounds().HurdleAudioSource.get()), (std::vector<std::string>{"GlassBreak"}));
    // Goes through every recorded play, including any the scene made itself, so a sound that
    // ignored the setting would fail here too.
    for (const Audio::Play& play : audio().plays())
        EXPECT_EQ(play.audible(), GetParam() == 1) << play.start.clip;
}

INSTANTIATE_TEST_SUITE_P(Setting, SoundSettingTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "SoundOn" : "SoundOff"; });

TEST_F(SoundsTest, EverySoundKindHasAClipAndNoOtherIndexPlays) {
    start();
    ASSERT_GE(sounds().SoundClips.size(), 9u);
    for (const engine::AudioClip& clip : sounds().SoundClips)
        EXPECT_TRUE(clip);
    // The scene may already have played something, so the test compares the count before and after
    // instead of expecting zero.
    size_t before = audio().plays().size();
    engine::LogCapture log;
    // Index 9 lies just past the nine clips required above, and -1 lies before the first. Each
    // must be logged once and play nothing.
    sounds().RagdollAudioClipMethod(9);
    sounds().HurdleAudioClipMethod(-1);
    EXPECT_EQ(audio().plays().size(), before);
    EXPECT_EQ(log.count("has no clip"), 2);
}

TEST_F(SoundsTest, TheLastObjectToStartALevelSoundIsHeardOnTheLoopChannel) {
    start();
    // Both props are created before the step below, so they start within it, in order of creation.
    // They share one loop source, so the second replaces the first: DancingMusic is played, then
    // DirtBikeSound, which remains as the source's clip.
    for (SoundType sound : {SoundType::DancingMusic, SoundType::DirtBikeSound}) {
        auto* settings = game.world().createObject("Prop").addComponent<game::SoundToPlay>();
        settings->ShouldPlayATstart = true;
        settings->WhichSoundtoPlayAtStart = sound;
    }
    // This prop names a sound but leaves ShouldPlayATstart alone, so Explosion must not turn up
    // among the loop channel's clips.
    game.world().createObject("Quiet").addComponent<game::SoundToPlay>()->WhichSoundtoPlayAtStart =
        SoundType::Explosion;
    game.test().step();
    engine::AudioSource& loop = *sounds().LoopAudioSource_1;
    EXPECT_EQ(clipsPlayedBy(&loop),
              (std::vector<std::string>{"backgroundmusic", "DancingMusic", "DirtBikeSound"}))
        << "the stage's music, then the two props";
    EXPECT_EQ(loop.clip.name, "DirtBikeSound");
    EXPECT_TRUE(loop.playing());
    EXPECT_TRUE(loop.loop);
}

TEST_F(SoundsTest, TheLevelsStageStartsItsMusicOnTheLoopChannel) {
    start();
    game.test().step();
    engine::AudioSource& loop = *sounds().LoopAudioSource_1;
    EXPECT_EQ(loop.clip.name, "backgroundmusic");
    EXPECT_TRUE(loop.playing());
    EXPECT_TRUE(loop.loop);
}

// One source on the canvas clicks every button of the scene, whichever panel it sits in.
TEST_F(SoundsTest, EveryButtonSoundsTheClickWhenTapped) {
    start();
    std::vector<engine::Button*> buttons;
    game.world().forEachRoot([&](engine::SceneObject* root) {
        for (engine::Button* button : root->findAllInChildren<engine::Button>(true))
            buttons.push_back(button);
    });
    // Without a minimum, the loop below would pass even if the search had found no buttons.
    ASSERT_GE(buttons.size(), 20u);
    for (engine::Button* button : buttons) {
        // The source is looked up through the button's parents, which is how buttons in different
        // panels can share one. The null check must stop the test, because the next line
        // dereferences the result.
        engine::AudioSource* source = button->object().findInParents<engine::AudioSource>();
        ASSERT_NE(source, nullptr) << button->object().name;
        EXPECT_EQ(source->clip.name, "click") << button->object().name;
    }
    engine::Button& settings = *game.world()
                                    .findRoot("Canvas")
                                    ->findChild("Gameplay")
                                    ->findChild("Settings Button")
                                    ->find<engine::Button>();
    // One real tap is enough here, since the loop has already checked the source and clip of the
    // others.
    settings.click();
    EXPECT_EQ(clipsPlayedBy(settings.object().findInParents<engine::AudioSource>()),
              (std::vector<std::string>{"click"}));
}

TEST_F(SoundsTest, APropSoundStartsAtTheFirstBulletContactOnly) {
    start();
    engine::SceneObject& prop = game.world().createObject("Radio");
    auto* source = prop.addComponent<engine::AudioSource>();
    source->clip = {"ComputerTyping"};
    source->playOnActivation = true;
    // The source is set to play on activation but is disabled before the first step, so it stays
    // silent until the trigger enables it.
    source->setEnabled(false);
    auto* trigger = prop.addComponent<game::soundscript>();
    game.test().step();
    ASSERT_EQ(trigger->auSource.get(), source);

    engine::SceneObject& hand = game.world().createObject("Hand");
    engine::SceneObject& bullet = game.world().createObject("Bullet");
    bullet.tag = "bullets";
    // The hand must leave the source disabled, the first bullet enables it, and the second finds
    // it enabled already. The enabled states are therefore false, true, true, with a single play
    // at the end.
    for (engine::SceneObject* other : {&hand, &bullet, &bullet}) {
        game.world().queueContact(*trigger, {engine::Ref<engine::SceneObject>(other)});
        game.test().stepSeconds(0.05f);
        EXPECT_EQ(source->enabled(), other == &bullet) << other->name;
    }
    EXPECT_EQ(clipsPlayedBy(source), (std::vector<std::string>{"ComputerTyping"}));
}

TEST_F(SoundsTest, TheSwordSoundPlaysOnceOnItsSource) {
    start();
    engine::SceneObject& knife = game.world().createObject("Knife");
    auto* sword = knife.addComponent<game::playswordsound>();
    // The clip and the source are assigned by hand because this object is built in the test and
    // not loaded with the scene.
    sword->swordSound = {"sword"};
    sword->newswordSound = knife.addComponent<engine::AudioSource>();
    sword->newswordSound1();
    EXPECT_EQ(clipsPlayedBy(sword->newswordSound.get()), (std::vector<std::string>{"sword"}));
}

// The vibration service as the game scene's vibration manager drives it.
class VibrationTest : public ::testing::Test {
protected:
    std::vector<json> calls() { return game.services().vibrationCalls().calls(); }
    // Reduces each logged call to its name, for tests where only the order and number of calls
    // matter.
    std::vector<std::string> callNames() {
        std::vector<std::string> names;
        for (const json& call : calls())
            names.push_back(call["call"]);
        return names;
    }

    GameWorld game;
};

TEST_F(VibrationTest, TheManagerPreparesTheDeviceAndCreatesTheGateOnceAsOn) {
    game.startGameScene();
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(game.store().read("Vibration", -1), 1);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"prepare"}));
    // A stored 0 has to survive the next scene load; a manager that wrote its default each time
    // would put 1 back.
    game.store().write("Vibration", 0);
    game.world().loadScene(1);
    game.test().step(2);
    EXPECT_EQ(game.store().read("Vibration", -1), 0) << "an existing gate is never changed";
}

// The type is a plain int so that a row can also hold 3, for which no call is expected.
struct SpecialCase {
    const char* name;
    int type;
    json expected; // the one call made, or null for none
};

// Googletest finds this function by argument type and uses it to print the row by name in its
// output.
void PrintTo(const SpecialCase& value, std::ostream* out) {
    *out << value.name;
}

class SpecialVibrationTest : public VibrationTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialVibrationTest, EachPresetMapsToItsDurationsWhenTheGateIsOn) {
    game.startGameScene();
    VibrationManager::SpecialVibrate(static_cast<SpecialVibrationTypes>(GetParam().type));
    std::vector<json> made = calls();
    // Starting the scene has already logged one call, prepare, at index 0. An unknown preset
    // leaves the count at 1, while a known one makes it 2 and puts its own call at index 1. The
    // assertion also protects that index below.
    ASSERT_EQ(made.size(), GetParam().expected.is_null() ? 1u : 2u);
    if (GetParam().expected.is_null())
        return;
    // Only the keys listed in the row are compared, so a call may carry others without failing.
    for (const auto& [key, value] : GetParam().expected.items())
        EXPECT_EQ(made[1][key], value) << key;
}

// The last argument turns each row's name into the end of the test name, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Presets, SpecialVibrationTest,
    ::testing::Values(
        SpecialCase{"Peek", 0, {{"call", "vibrate"}, {"milliseconds", 100}}},
        SpecialCase{"Nope", 1, {{"call", "vibratePattern"}, {"pattern", {0, 50, 50, 50}}, {"repeat", -1}}},
        SpecialCase{"Pop", 2, {{"call", "vibrate"}, {"milliseconds", 50}}},
        SpecialCase{"Unknown", 3, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(VibrationTest, WithTheGateOffOnlyTheVibratorQuestionReachesTheDevice) {
    // Stored before the start, so the manager finds an existing gate and keeps it at 0.
    game.store().write("Vibration", 0);
    game.startGameScene();
    const std::int64_t pattern[] = {0, 30};
    const int amplitudes[] = {0, 200};
    VibrationManager::Vibrate();
    VibrationManager::Vibrate(std::int64_t{40});
    VibrationManager::Vibrate(pattern, 0);
    VibrationManager::Vibrate(pattern, amplitudes, -1);
    VibrationManager::StopVibration();
    VibrationManager::SpecialVibrate(SpecialVibrationTypes::Nope);
    EXPECT_TRUE(VibrationManager::HasVibrator());
    EXPECT_EQ(callNames(), (std::vector<std::string>{"prepare", "hasVibrator"}));
}

TEST_F(VibrationTest, TheKnockOutPulseFollowsTheVibrationSettingNotTheGate) {
    game.startGameScene();
    engine::LogCapture log;
    // The gate is off for all three pulses. The first call finds isvibrationon unwritten and logs
    // it as 1, so it pulses; the values 0 and 2 are logged but give no pulse, which leaves one in
    // total.
    game.store().write("Vibration", 0);
    game.levelManager().Vibrate();
    game.store().write("isvibrationon", 0);
    game.levelManager().Vibrate();
    game.store().write("isvibrationon", 2); // only 1 is on
    game.levelManager().Vibrate();
    std::vector<json> pulses = game.services().hapticsCalls().calls();
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0]["type"], "HeavyImpact");
    EXPECT_EQ(log.count("vibration 1"), 1);
    EXPECT_EQ(log.count("vibration 0"), 1);
    EXPECT_EQ(log.count("vibration 2"), 1);
}

} // namespace
