#pragma once

#include <string_view>
#include <vector>

namespace desktop {

// Makes the game's sounds from oscillators and noise, so no audio files ship. Names match without
// regard to case or to '_', '-' and spaces, and trailing digits pick a variation of the same sound
// ("ragdoll_die_3" is another knock-out thud than "RagdollDie1"), so scene data may name as many
// variants as it likes.
//
// Weapons: "pistol", "shotgun", "ak47one", "m416one", "cannon", "bow", and the automatic-fire loops
// "ak47" and "m4". Hits: "die" / "ragdolldie" / "knockout" / "thud" (knock-out thuds),
// "generichurdle" / "hit" / "punch", "explosion", "glassbreak", "sword" / "swish" / "shuriken" /
// "knife", "web" / "rope". Strikes on a surface: "impact_body", "impact_wood", "impact_metal",
// "impact_glass", "impact_wall". UI: "click" / "uiclick" / "button", "win" / "fanfare". Loops:
// "backgroundmusic" / "music", "dancingmusic", "santaclauth", "dirtbikesound", "computertyping".
class SoundSynth {
public:
    static constexpr int sampleRate = 44100;

    /// The mono samples (-1 to 1) of the sound called `name`; an unknown name gets a short blip.
    static std::vector<float> synthesise(std::string_view name);
    /// Whether `name`, without its trailing digits, has a sound of its own rather than the blip.
    static bool knows(std::string_view name);
};

} // namespace desktop
