/*
 * Computes sound effects and music loops from names, as one float per sample. synthesise() has
 * parse() split a name into a base and a Variation, looks the base up in the `recipes` table and
 * calls the maker found there; an unknown name gets a short blip instead. Makers build on shared
 * parts: silence() sizes a buffer, tone(), ring() and Noise fill it, LowPass shapes it and
 * mixInto() layers it. They need not mind their level, since normalise() scales the result to the
 * recipe's peak afterwards. Nothing is kept between calls, and noise is seeded, so a recipe
 * repeats exactly for the same name.
 */
#include "desktop/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace desktop {
namespace {

constexpr float rate = static_cast<float>(SoundSynth::sampleRate);
constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

// What the trailing digits of a name change: the pitch a little, and the noise entirely.
struct Variation {
    // A factor on the maker's frequencies; 1 leaves them as written.
    float pitch = 1.0f;
    std::uint32_t seed = 1;
};

// A linear congruential generator: the same seed gives the same sequence, so the order in which a
// maker draws values is part of its sound.
class Noise {
public:
    // Multiplying spreads neighbouring seeds apart, since variants of a name differ by only 1; the
    // unsigned arithmetic is meant to wrap.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    /// A uniform sample in -1..1.
    float next() {
        // The upper 24 bits, 0 to 2^24 - 1, are divided by 2^23 and shifted down by 1, so -1 can
        // occur and 1 cannot. The low bits of such a generator repeat quickly and are left out.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    /// A uniform value in 0..1.
    float unit() { return 0.5f * (next() + 1.0f); }

private:
    std::uint32_t state_;
};

// A one-pole filter: each output moves the fraction alpha_ of the way towards the input. A higher
// cutoff brings alpha_ nearer to 1, which lets more of the input through.
class LowPass {
public:
    explicit LowPass(float cutoffHz) { setCutoff(cutoffHz); }
    // Leaves value_ alone, so the cutoff can change on every sample, as swish() does, without a
    // jump in the output.
    void setCutoff(float cutoffHz) { alpha_ = 1.0f - std::exp(-twoPi * cutoffHz / rate); }
    float process(float input) { return value_ += alpha_ * (input - value_); }

private:
    float alpha_ = 1.0f;
    float value_ = 0.0f;
};

using Samples = std::vector<float>;

Samples silence(float seconds) {
    return Samples(static_cast<size_t>(seconds * rate), 0.0f);
}

float seconds(size_t index) {
    return static_cast<float>(index) / rate;
}

// Adds `sound` into `mix` from `start`, wrapping past the end so that loops stay seamless.
void mixInto(Samples& mix, const Samples& sound, size_t start, float gain) {
    // `mix` must not be empty, as its size is the divisor. One-shot makers have to keep their
    // sounds short enough, or the tail would be heard at the start.
    for (size_t i = 0; i < sound.size(); ++i)
        mix[(start + i) % mix.size()] += sound[i] * gain;
}

void normalise(Samples& samples, float peak) {
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    // A silent buffer stays as it is, which avoids dividing by zero. Quiet sounds are raised as
    // well as loud ones lowered.
    if (loudest > 0.0f)
        for (float& sample : samples)
            sample *= peak / loudest;
}

// A short fade in and out so that one-shots start and end without a click.
void softenEdges(Samples& samples) {
    // At most a quarter of the sound at each end, so the two fades never overlap; under 4 samples
    // there is no fade. The gain starts at 0, which makes the first and last samples exactly zero.
    const size_t fade = std::min<size_t>(samples.size() / 4, 64);
    for (size_t i = 0; i < fade; ++i) {
        float gain = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

// A tone whose partials decay on their own: bells, strings, mallets.
Samples tone(float frequency, float duration, float decay, std::initializer_list<float> partials) {
    // `partials` holds the levels of the 1st, 2nd, 3rd harmonic and so on, a 0 leaving one out:
    // {1, 0, 0.5} sounds only the 1st and 3rd. Harmonic n dies n times as fast as the first, so
    // the tone grows duller as it fades.
    Samples out = silence(duration);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i);
        float harmonic = 1.0f, sum = 0.0f;
        for (float level : partials) {
            sum += level * std::sin(twoPi * frequency * harmonic * t) * std::exp(-t * harmonic / decay);
            harmonic += 1.0f;
        }
        out[i] = sum;
    }
    return out;
}

// What tells one gun from another; bodyHz is the pitch the low thump starts from.
struct ShotShape {
    float duration;
    float brightness; // 0 dull to 1 sharp
    float bodyHz;
};

// Three layers: a crack gone within some 25 ms, a sine thump and a longer tail that scales with
// the duration. Brightness opens both noise filters: at 0.5 they sit at 4400 and 1100 Hz.
Samples gunshot(ShotShape shape, const Variation& variation) {
    Samples out = silence(shape.duration);
    Noise noise(variation.seed);
    LowPass crackFilter(900.0f + shape.brightness * 7000.0f), tailFilter(500.0f + shape.brightness * 1200.0f);
    float body = shape.bodyHz * variation.pitch;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i), white = noise.next();
        float crack = crackFilter.process(white) * std::exp(-t / 0.025f);
        // The t inside the phase makes the pitch fall as 1 - 1.2t: 140 Hz is down to about 81 Hz
        // after 0.35 s.
        float thump = std::sin(twoPi * body * t * (1.0f - 0.6f * t)) * std::exp(-t / 0.07f);
        float tail = tailFilter.process(white) * std::exp(-t / (shape.duration * 0.3f));
        out[i] = 1.2f * crack + 0.8f * thump + 0.6f * tail;
    }
    return out;
}

// One second of shots at even spacing, so the rate must be at least 1 and its fraction is dropped.
// At 10 a second, the 0.25 s shot begun at 0.9 s wraps its last 0.15 s onto the start, as it would
// sound in a running loop.
Samples automaticFire(ShotShape shape, float shotsPerSecond, const Variation& variation) {
    Samples loop = silence(1.0f);
    const int shots = static_cast<int>(shotsPerSecond);
    for (int shot = 0; shot < shots; ++shot) {
        // Pitch steps through +0, +2 and +4 percent and each shot gets its own noise, so the burst
        // does not sound like one sample repeated.
        Variation each{variation.pitch * (1.0f + 0.02f * static_cast<float>(shot % 3)),
                       variation.seed + shot};
        // Multiplying before dividing keeps the starts evenly spread when the size is not a
        // multiple of the shots.
        mixInto(loop, gunshot(shape, each), loop.size() * shot / shots, 1.0f);
    }
    return loop;
}

// A falling low sine, a roar and a short crack; `rumble` scales the roar alone. Both noise layers
// filter the same white sample.
Samples boom(float duration, float rumble, const Variation& variation) {
    Samples out = silence(duration);
    Noise noise(variation.seed);
    LowPass rumbleFilter(380.0f), crackFilter(3000.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i), white = noise.next();
        // The clamp holds the factor at 35 from one second on, instead of letting it sink further
        // through longer booms.
        float frequency = (60.0f - 25.0f * std::min(t, 1.0f)) * variation.pitch;
        float low = std::sin(twoPi * frequency * t) * std::exp(-t / 0.35f);
        float roar = rumbleFilter.process(white) * std::exp(-t / (duration * 0.35f)) * 3.0f;
        float crack = crackFilter.process(white) * std::exp(-t / 0.04f);
        out[i] = low + rumble * roar + crack;
    }
    return out;
}

// A plucked string (Karplus-Strong) with a little air for the arrow leaving.
Samples twang(const Variation& variation) {
    Samples out = silence(0.7f);
    Noise noise(variation.seed);
    // The buffer length sets the pitch: one pass over it is one cycle, so a higher pitch means a
    // shorter string.
    const size_t period = static_cast<size_t>(rate / (180.0f * variation.pitch));
    Samples string(period);
    for (float& sample : string)
        sample = noise.next();
    LowPass air(2500.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        size_t at = i % period;
        float next = string[(at + 1) % period];
        // Averaging each sample with its neighbour wears away the high partials first, and 0.996
        // takes a little off everything on each pass. The result is written back, as the next pass
        // starts from it.
        string[at] = 0.996f * 0.5f * (string[at] + next);
        // Half a sine over 0.25 s; the clamp then holds it at sin(pi), practically zero, so the
        // air does not come back.
        float whoosh = air.process(noise.next()) *
                       std::sin(std::numbers::pi_v<float> * std::min(seconds(i) / 0.25f, 1.0f));
        out[i] = string[at] + 0.3f * whoosh;
    }
    return out;
}

Samples thud(const Variation& variation) {
    Samples out = silence(0.45f);
    Noise noise(variation.seed);
    LowPass body(250.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i);
        // The factor slides from 95 to 57 over the first 0.2 s and then stays there.
        float frequency = 95.0f * variation.pitch * (1.0f - 0.4f * std::min(t / 0.2f, 1.0f));
        out[i] = std::sin(twoPi * frequency * t) * std::exp(-t / 0.11f) +
                 1.5f * body.process(noise.next()) * std::exp(-t / 0.04f);
    }
    return out;
}

// Fundamental and third harmonic with an 8 ms burst of noise for the contact.
Samples knock(const Variation& variation) {
    Samples out = tone(310.0f * variation.pitch, 0.25f, 0.05f, {1.0f, 0.0f, 0.5f});
    Noise noise(variation.seed);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += 0.5f * noise.next() * std::exp(-seconds(i) / 0.008f);
    return out;
}

Samples glassBreak(const Variation& variation) {
    Samples out = silence(0.9f);
    Noise noise(variation.seed);
    LowPass body(2500.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float white = noise.next();
        // Noise minus its low-passed self leaves the high part, the hiss of the break.
        out[i] = 0.6f * (white - body.process(white)) * std::exp(-seconds(i) / 0.12f);
    }
    // Nine shards ring at 2200 to 6200 Hz, starting within the first 0.15 s.
    for (int ping = 0; ping < 9; ++ping) {
        float frequency = (2200.0f + 4000.0f * noise.unit()) * variation.pitch;
        size_t start = static_cast<size_t>(noise.unit() * 0.15f * rate);
        Samples shard = tone(frequency, 0.5f, 0.12f + 0.2f * noise.unit(), {1.0f});
        // Cut to what is left of `out`, or mixInto() would wrap the tail to the front. A 0.5 s
        // shard fits the present 0.9 s anyway; the cut matters if the lengths change.
        shard.resize(std::min(shard.size(), out.size() - start));
        mixInto(out, shard, start, 0.25f);
    }
    return out;
}

Samples click(const Variation& variation) {
    Samples out = tone(1800.0f * variation.pitch, 0.05f, 0.008f, {1.0f, 0.3f});
    Noise noise(variation.seed);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += 0.3f * noise.next() * std::exp(-seconds(i) / 0.003f);
    return out;
}

// Equal temperament: 0 is 440 Hz, 12 is 880 Hz and 3 is the C above, about 523 Hz.
float noteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Inharmonic partials, each {ratio to the fundamental, level, decay in seconds}: struck metal, glass.
Samples ring(float frequency, float duration, std::initializer_list<std::array<float, 3>> partials) {
    Samples out = silence(duration);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i), sum = 0.0f;
        for (const auto& [ratio, level, decay] : partials)
            sum += level * std::sin(twoPi * frequency * ratio * t) * std::exp(-t / decay);
        out[i] = sum;
    }
    return out;
}

// The blow of a strike: noise through a low pass, dying away within about `decay` seconds.
struct Blow {
    float cutoffHz;
    float decay;
    float level;
};

// What was struck sounding, under the blow that struck it.
Samples struck(Samples sounding, Blow blow, const Variation& variation) {
    Noise noise(variation.seed);
    LowPass filter(blow.cutoffHz);
    for (size_t i = 0; i < sounding.size(); ++i)
        sounding[i] += blow.level * filter.process(noise.next()) * std::exp(-seconds(i) / blow.decay);
    return sounding;
}

// A low pitch that falls as it dies, as a blow into something soft or heavy.
Samples dullThump(float duration, float frequency, float decay) {
    Samples out = silence(duration);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i);
        // With t / duration in the phase, the pitch falls in a straight line to zero at the end:
        // 130 Hz over 0.22 s has reached 65 Hz at 0.11 s.
        out[i] = std::sin(twoPi * frequency * t * (1.0f - 0.5f * std::min(t / duration, 1.0f))) *
                 std::exp(-t / decay);
    }
    return out;
}

Samples bodyImpact(const Variation& v) {
    return struck(dullThump(0.22f, 130.0f * v.pitch, 0.05f), {700.0f, 0.025f, 2.0f}, v);
}
Samples woodImpact(const Variation& v) {
    return struck(tone(520.0f * v.pitch, 0.2f, 0.035f, {1.0f, 0.0f, 0.35f, 0.0f, 0.1f}),
                  {3500.0f, 0.004f, 0.6f}, v);
}
Samples metalImpact(const Variation& v) {
    return struck(ring(740.0f * v.pitch, 0.8f,
                       {{1.0f, 1.0f, 0.5f}, {2.76f, 0.6f, 0.3f}, {5.4f, 0.4f, 0.18f}, {8.93f, 0.25f, 0.1f}}),
                  {6000.0f, 0.003f, 0.5f}, v);
}
Samples glassImpact(const Variation& v) {
    return struck(
        ring(2600.0f * v.pitch, 0.35f, {{1.0f, 1.0f, 0.12f}, {2.32f, 0.5f, 0.07f}, {4.25f, 0.3f, 0.04f}}),
        {9000.0f, 0.002f, 0.3f}, v);
}
Samples wallImpact(const Variation& v) {
    return struck(dullThump(0.3f, 70.0f * v.pitch, 0.04f), {1800.0f, 0.06f, 2.5f}, v);
}

// C, E, G rising to the octave, the last held over the chord.
Samples fanfare(const Variation& v) {
    Samples out = silence(1.6f);
    // Semitones from A4, as noteHz() takes them: C5, E5, G5 and C6.
    const std::array<int, 4> notes{3, 7, 10, 15};
    for (size_t step = 0; step < notes.size(); ++step) {
        bool last = step + 1 == notes.size();
        size_t start = static_cast<size_t>(static_cast<float>(step) * 0.13f * rate);
        Samples note = tone(noteHz(notes[step]) * v.pitch, last ? 1.2f : 0.4f, last ? 0.45f : 0.15f,
                            {1.0f, 0.5f, 0.3f, 0.15f});
        note.resize(std::min(note.size(), out.size() - start));
        mixInto(out, note, start, last ? 0.5f : 0.4f);
        // The chord is G4, C5 and E5. It is not cut to length: from 0.39 s it lasts 1.2 s and ends
        // at 1.59 s, just inside the 1.6 s buffer, and a longer one would wrap onto the first
        // note.
        if (last)
            for (int chordNote : {-2, 3, 7})
                mixInto(out, tone(noteHz(chordNote) * v.pitch, 1.2f, 0.5f, {1.0f, 0.3f}), start, 0.2f);
    }
    return out;
}

// Band-passed noise whose centre sweeps, shaped as one swing.
Samples swish(float duration, float fromHz, float toHz, const Variation& variation) {
    Samples out = silence(duration);
    Noise noise(variation.seed);
    LowPass upper(fromHz), lower(fromHz * 0.5f);
    for (size_t i = 0; i < out.size(); ++i) {
        float progress = static_cast<float>(i) / static_cast<float>(out.size());
        float centre = (fromHz + (toHz - fromHz) * progress) * variation.pitch;
        // The difference of the two low passes is the band between 0.6 and 1.5 times the centre.
        // Halfway from 900 to 3500 Hz the centre is 2200 Hz, the band 1320 to 3300 Hz.
        upper.setCutoff(centre * 1.5f);
        lower.setCutoff(centre * 0.6f);
        float white = noise.next();
        out[i] =
            (upper.process(white) - lower.process(white)) * std::sin(std::numbers::pi_v<float> * progress);
    }
    return out;
}

Samples thwip(const Variation& variation) {
    Samples out = silence(0.18f);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i);
        // The phase is summed sample by sample, so the pitch heard is the one written here: 1600
        // Hz falling to 340 Hz at 0.18 s.
        phase += twoPi * (1600.0f - 7000.0f * t) * variation.pitch / rate;
        out[i] = std::sin(phase) * std::exp(-t / 0.06f);
    }
    Samples air = swish(0.18f, 4000.0f, 1500.0f, variation);
    mixInto(out, air, 0, 0.8f);
    return out;
}

// Tempo and density of a piece; at 2 steps per beat a bar has 8 arpeggio notes, at 4 it has 16.
struct Progression {
    float beatsPerMinute;
    int arpeggioStepsPerBeat;
};

// Four bars over I-V-vi-IV in C: a bass note per beat and an arpeggio above, wrapped into a seamless loop.
Samples music(Progression style, const Variation& variation) {
    const float beat = 60.0f / style.beatsPerMinute;
    // Four bars of four beats: at 96 beats a minute a beat is 0.625 s and the loop 10 s.
    Samples loop = silence(16.0f * beat);
    const std::array<std::array<int, 3>, 4> chords{{{-9, -5, -2}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}}};
    for (int bar = 0; bar < 4; ++bar)
        for (int step = 0; step < 4 * style.arpeggioStepsPerBeat; ++step) {
            const auto& chord = chords[bar];
            float stepSeconds = beat / static_cast<float>(style.arpeggioStepsPerBeat);
            size_t start =
                static_cast<size_t>((static_cast<float>(bar) * 4.0f * beat + step * stepSeconds) * rate);
            // Climbs the three chord notes, then the same three an octave higher, and starts over
            // every six steps and at each bar.
            int note = chord[step % 3] + 12 * (step % 6 >= 3);
            // A note lasts two steps and so overlaps the next one; the last one rings on into the
            // start of the loop.
            mixInto(loop,
                    tone(noteHz(note) * variation.pitch, stepSeconds * 2.0f, 0.25f, {1.0f, 0.25f, 0.1f}),
                    start, 0.3f);
            // The first step of each beat also gets the chord's lowest note, two octaves down.
            if (step % style.arpeggioStepsPerBeat == 0)
                mixInto(loop, tone(noteHz(chord[0] - 24) * variation.pitch, beat, 0.4f, {1.0f, 0.5f}), start,
                        0.5f);
        }
    return loop;
}

Samples jingle(const Variation& variation) {
    const float beat = 0.3f;
    // Semitones above C5, hence the + 3 below, with -100 for a rest. The 16 steps of 0.3 s make a
    // 4.8 s loop.
    const std::array<int, 16> melody{7, 7, 7, -100, 7, 7, 7, -100, 7, 10, 3, 5, 7, -100, -100, -100};
    Samples loop = silence(beat * static_cast<float>(melody.size()));
    Noise noise(variation.seed);
    for (size_t step = 0; step < melody.size(); ++step) {
        size_t start = static_cast<size_t>(static_cast<float>(step) * beat * rate);
        if (melody[step] > -100)
            mixInto(loop,
                    tone(noteHz(melody[step] + 3) * variation.pitch, beat * 2.0f, 0.2f,
                         {1.0f, 0.0f, 0.4f, 0.0f, 0.2f}),
                    start, 0.4f);
        // The shaker sounds on every step, rests included, and keeps the beat going through them.
        Samples shake = silence(0.08f);
        for (size_t i = 0; i < shake.size(); ++i)
            shake[i] = noise.next() * std::exp(-seconds(i) / 0.02f);
        mixInto(loop, shake, start, 0.15f);
    }
    return loop;
}

// Whole numbers of cycles per second, so the one-second loop joins without a seam.
Samples engineHum(const Variation& variation) {
    Samples loop = silence(1.0f);
    // A pitch of 1.06 gives 74.2, rounded to 74 Hz; the 6 Hz wobble is whole as well.
    const float fundamental = std::round(70.0f * variation.pitch);
    for (size_t i = 0; i < loop.size(); ++i) {
        float t = seconds(i), wobble = 1.0f + 0.3f * std::sin(twoPi * 6.0f * t);
        float saw = 0.0f;
        // Harmonics at 1/n of the level approach a sawtooth; stopping at 8 leaves out the harsh
        // top.
        for (int harmonic = 1; harmonic <= 8; ++harmonic)
            saw += std::sin(twoPi * fundamental * static_cast<float>(harmonic) * t) /
                   static_cast<float>(harmonic);
        loop[i] = saw * wobble;
    }
    return loop;
}

Samples typing(const Variation& variation) {
    Samples loop = silence(2.0f);
    Noise noise(variation.seed);
    // Gaps of 0.06 to 0.16 s. A click lasts 0.05 s, so stopping before 1.95 s keeps the last one
    // from crossing the seam of the 2 s loop.
    for (float at = 0.0f; at < 1.95f; at += 0.06f + 0.1f * noise.unit()) {
        // Each key gets a pitch of its own, 0.8 to 1.2 times the base, and a seed from its time in
        // milliseconds.
        Variation key{variation.pitch * (0.8f + 0.4f * noise.unit()),
                      variation.seed + static_cast<std::uint32_t>(at * 1000)};
        mixInto(loop, click(key), static_cast<size_t>(at * rate), 0.5f + 0.5f * noise.unit());
    }
    return loop;
}

Samples blip(const Variation& variation) {
    // The seed picks one of seven pitches 55 Hz apart, from 660 to 990 Hz: seed 3 gives 825 Hz.
    // The variation's pitch is not used.
    return tone(660.0f + 330.0f * static_cast<float>(variation.seed % 7) / 6.0f, 0.12f, 0.04f, {1.0f, 0.2f});
}

// `peak` is the loudest sample after normalise(). `loop` marks sounds whose end joins their start;
// they skip softenEdges(), which would put a dip at each repeat.
struct Recipe {
    std::string_view name;
    Samples (*make)(const Variation&);
    float peak;
    bool loop;
};

constexpr ShotShape pistolShot{0.35f, 0.5f, 140.0f}, shotgunShot{0.6f, 0.3f, 80.0f},
    akShot{0.25f, 0.55f, 120.0f}, m4Shot{0.22f, 0.7f, 150.0f};

Samples pistol(const Variation& v) {
    return gunshot(pistolShot, v);
}
Samples shotgun(const Variation& v) {
    return gunshot(shotgunShot, v);
}
Samples akOne(const Variation& v) {
    return gunshot(akShot, v);
}
Samples m4One(const Variation& v) {
    return gunshot(m4Shot, v);
}
Samples akLoop(const Variation& v) {
    return automaticFire(akShot, 10.0f, v);
}
Samples m4Loop(const Variation& v) {
    return automaticFire(m4Shot, 12.0f, v);
}
Samples cannon(const Variation& v) {
    return boom(1.2f, 0.6f, v);
}
Samples explosion(const Variation& v) {
    return boom(1.6f, 1.0f, v);
}
Samples blade(const Variation& v) {
    return swish(0.25f, 900.0f, 3500.0f, v);
}
Samples calmMusic(const Variation& v) {
    return music({96.0f, 2}, v);
}
Samples danceMusic(const Variation& v) {
    return music({128.0f, 4}, v);
}

// Names must be in the form parse() produces, lower case without '_', '-' or spaces, or find()
// will not match them. Several names may share a maker and differ only in peak.
constexpr std::array recipes{
    Recipe{"pistol", pistol, 0.9f, false},
    Recipe{"shotgun", shotgun, 0.95f, false},
    Recipe{"ak47one", akOne, 0.85f, false},
    Recipe{"m416one", m4One, 0.85f, false},
    Recipe{"ak47", akLoop, 0.7f, true},
    Recipe{"m4", m4Loop, 0.7f, true},
    Recipe{"cannon", cannon, 0.95f, false},
    Recipe{"bow", twang, 0.7f, false},
    Recipe{"die", thud, 0.9f, false},
    Recipe{"ragdolldie", thud, 0.9f, false},
    Recipe{"knockout", thud, 0.9f, false},
    Recipe{"thud", thud, 0.9f, false},
    Recipe{"generichurdle", knock, 0.8f, false},
    Recipe{"hit", knock, 0.8f, false},
    Recipe{"punch", thud, 0.85f, false},
    Recipe{"explosion", explosion, 0.95f, false},
    Recipe{"glassbreak", glassBreak, 0.8f, false},
    Recipe{"sword", blade, 0.7f, false},
    Recipe{"swish", blade, 0.7f, false},
    Recipe{"shuriken", blade, 0.6f, false},
    Recipe{"knife", blade, 0.7f, false},
    Recipe{"web", thwip, 0.7f, false},
    Recipe{"rope", thwip, 0.7f, false},
    Recipe{"impactbody", bodyImpact, 0.85f, false},
    Recipe{"impactwood", woodImpact, 0.8f, false},
    Recipe{"impactmetal", metalImpact, 0.75f, false},
    Recipe{"impactglass", glassImpact, 0.7f, false},
    Recipe{"impactwall", wallImpact, 0.85f, false},
    Recipe{"win", fanfare, 0.7f, false},
    Recipe{"fanfare", fanfare, 0.7f, false},
    Recipe{"click", click, 0.6f, false},
    Recipe{"uiclick", click, 0.6f, false},
    Recipe{"button", click, 0.6f, false},
    Recipe{"backgroundmusic", calmMusic, 0.35f, true},
    Recipe{"music", calmMusic, 0.35f, true},
    Recipe{"dancingmusic", danceMusic, 0.4f, true},
    Recipe{"santaclauth", jingle, 0.45f, true},
    Recipe{"dirtbikesound", engineHum, 0.4f, true},
    Recipe{"computertyping", typing, 0.5f, true},
};

struct ParsedName {
    std::string base;
    Variation variation;
};

ParsedName parse(std::string_view name) {
    std::string lower;
    for (char c : name)
        if (c != '_' && c != '-' && c != ' ')
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For a name that is empty or all digits the search returns npos, and npos + 1 wraps to 0, so
    // the whole name counts as digits.
    size_t digits = lower.find_last_not_of("0123456789") + 1;
    unsigned number = 0;
    // Six digits at most, so the number stays below a million and cannot overflow.
    for (size_t i = digits; i < lower.size() && i < digits + 6; ++i)
        number = number * 10 + static_cast<unsigned>(lower[i] - '0');
    // "ak47" and "m4" end in digits that are part of the name, not a variant.
    for (const Recipe& recipe : recipes)
        if (recipe.name == lower)
            return {lower, {}};
    // The number modulo 5 picks a pitch of 0.88, 0.94, 1, 1.06 or 1.12. "Hit_3" becomes "hit" with
    // pitch 1.06 and seed 4, while plain "hit" has already returned above with pitch 1 and seed 1.
    // The cast to int lets the subtraction go below zero.
    ParsedName parsed{lower.substr(0, digits),
                      {1.0f + 0.06f * static_cast<float>(static_cast<int>(number % 5) - 2), number + 1}};
    // An all-digit name keeps its digits as the base.
    if (parsed.base.empty())
        parsed.base = lower;
    return parsed;
}

// Returns a pointer into the constant table, or null for a base that has no recipe.
const Recipe* find(std::string_view base) {
    for (const Recipe& recipe : recipes)
        if (recipe.name == base)
            return &recipe;
    return nullptr;
}

} // namespace

std::vector<float> SoundSynth::synthesise(std::string_view name) {
    ParsedName parsed = parse(name);
    const Recipe* recipe = find(parsed.base);
    Samples samples;
    if (recipe) {
        samples = recipe->make(parsed.variation);
        // Levels are set before the edges are faded; the fade only lowers samples, so the peak is
        // never exceeded.
        normalise(samples, recipe->peak);
        if (!recipe->loop)
            softenEdges(samples);
    } else {
        // Hashes the name as given, not the parsed one, so the same name blips alike within a run,
        // while spellings that differ in case or digits may sound different.
        samples = blip({1.0f, static_cast<std::uint32_t>(std::hash<std::string_view>{}(name))});
        normalise(samples, 0.5f);
        softenEdges(samples);
    }
    return samples;
}

// Uses the same parse() and find() as synthesise(), so true means that a recipe, not the blip,
// will be played.
bool SoundSynth::knows(std::string_view name) {
    return find(parse(name).base) != nullptr;
}

} // namespace desktop
