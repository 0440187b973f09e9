// Sound effects synthesised from noise and oscillators: shots per projectile class, distant fire,
// mutant attack and death cries, the blowout's siren, blast and rumble, interface and item-use
// sounds, jingles and the day and night ambience.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "content.h"
#include "registry.h"

namespace assetgen {

namespace {

// Synthesises sound effects and ambience from filtered noise and oscillators, and registers one
// task per sound name. Small builders such as noise_burst, thump, bell and cry make raw layers;
// the larger functions mix them, then usually saturate, add reverb and set the final level. A
// single random generator is passed by reference through all layers of a sound, so adding or
// moving a draw changes what follows it. The helper add seeds each sound from the run's seed and
// its name, and a separate task publishes the lists of names that group the variants.
constexpr int kRate = 44100;
constexpr float kPi = std::numbers::pi_v<float>;

// Matches anywhere in the text, so a path such as "sfx/shot_bullet_rifle" is recognised by "rifle"
// alone.
bool has(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s.find(w) != std::string::npos) return true;
  return false;
}

// A filter frequency of 0 switches that filter off. The envelope comes after the filters, so it
// shapes the finished noise and the burst starts sharply within a millisecond.
Wave noise_burst(float seconds, float decay, float lp, float hp, Rng& rng) {
  Wave w = white_noise(kRate, seconds, rng);
  if (hp > 0) highpass(w, hp);
  if (lp > 0) lowpass(w, lp);
  env_ad(w, 0.001f, decay);
  return w;
}

// A sine that slides from f0 to f1 while it decays, used as the low punch beneath noise layers.
Wave thump(float seconds, float f0, float f1, float decay) {
  Wave w(kRate, seconds);
  add_tone(w, 0, seconds, f0, f1, 1.0f, Osc::Sine, 0.001f, decay);
  return w;
}

// The last step for most short sounds: cut the silent tail, fade the end and set the peak level.
void finish(Wave& w, float peak = 0.9f, float fade_out = 0.05f) {
  // Raising the peak to 1 first makes the silence threshold of 0.003 relative to the sound's own
  // loudness, so quiet and loud mixes are trimmed alike.
  normalize_peak(w, 1.0f);
  // Only the tail is trimmed: a shot or a click must start on its first sample.
  size_t n = w.s.size();
  while (n > 0 && std::abs(w.s[n - 1]) < 0.003f) --n;
  // About 1323 samples, or 30 ms, are kept after the last audible one. The minimum stops the
  // resize from lengthening a wave that is loud up to its end.
  w.s.resize(std::min(w.s.size(), n + static_cast<size_t>(0.03f * kRate)));
  // The fade takes at most half of the sound, so a very short click keeps its attack.
  fade(w, 0.0f, std::min(fade_out, w.seconds() * 0.5f));
  // Trimming and fading can remove or lower the loudest sample, so the level is set again at the
  // end.
  normalize_peak(w, peak);
}

// ---------------------------------------------------------------- shots

struct ShotSound {
  // Filled by position in shot_sound, so the order of these fields must match the rows there.
  // Frequencies are in Hz and length in seconds; larger decay values die away faster.
  float crack_hp, crack_decay, body_lp, body_decay, thump_f0, thump_f1, thump_decay, reverb_wet, length, drive;
};

// The first match wins. Heavier classes are longer, darker and slower to die away: heavy has its
// body cut at 650 Hz over 1.6 s, light at 1900 Hz over 0.7 s.
ShotSound shot_sound(const std::string& name) {
  if (has(name, {"heavy"})) return {900, 70, 650, 9, 90, 28, 9, 0.45f, 1.6f, 2.2f};
  if (has(name, {"pellet", "shotgun"})) return {1200, 45, 2200, 13, 120, 40, 14, 0.35f, 1.2f, 1.8f};
  if (has(name, {"light", "pistol"})) return {1800, 110, 1900, 26, 150, 60, 28, 0.25f, 0.7f, 1.4f};
  return {1300, 85, 1250, 17, 110, 38, 16, 0.35f, 1.1f, 1.8f};  // rifle and anything new
}

Wave shot(const std::string& name, uint64_t seed) {
  Rng rng(seed);
  // Coil weapons have no powder crack or thump, so they are built separately and return before the
  // profile lookup.
  if (has(name, {"coil", "gauss", "rail"})) {
    Wave w(kRate, 1.2f);
    // Capacitor whine, the discharge sweep, a crackle of sparks.
    add_tone(w, 0.0f, 0.08f, 3000, 6000, 0.15f, Osc::Sine, 0.06f, 0);
    // The falling sweep begins at 0.07 s, just before the rising whine ends at 0.08 s, so the two
    // join without a hole.
    add_tone(w, 0.07f, 0.45f, 2400, 90, 0.8f, Osc::Saw, 0.001f, 7);
    Wave z = noise_burst(0.5f, 14, 6000, 1500, rng);
    w.mix(z, 0.07f, 0.6f);
    // Twelve very short sparks are scattered between 0.08 and 0.38 s, each with its own loudness.
    for (int i = 0; i < 12; ++i) w.mix(noise_burst(0.02f, 300, 9000, 3000, rng), 0.08f + rng.range(0, 0.3f), rng.range(0.2f, 0.5f));
    saturate(w, 1.5f);
    reverb(w, 0.3f, 1.0f, 0.3f, 0.5f);
    finish(w);
    return w;
  }
  ShotSound s = shot_sound(name);
  Wave w(kRate, s.length);
  // Crack, body and thump all begin at time 0 so that they are heard as one shot. The crack passes
  // 0 as its low-pass value and keeps its full treble. Body and thump fill only 60% of the length.
  w.mix(noise_burst(0.12f, s.crack_decay, 0, s.crack_hp, rng), 0.0f, 1.0f);
  w.mix(noise_burst(s.length * 0.6f, s.body_decay, s.body_lp, 60, rng), 0.0f, 1.3f);
  w.mix(thump(s.length * 0.6f, s.thump_f0, s.thump_f1, s.thump_decay), 0.0f, 1.4f);
  // Six small clicks within the first 30 ms spread the shot out. This needs "pellet" in the name;
  // "shotgun" alone selects the same profile without them.
  if (has(name, {"pellet"}))
    for (int i = 0; i < 6; ++i) w.mix(noise_burst(0.03f, 150, 5000, 1500, rng), rng.range(0.003f, 0.03f), 0.4f);
  // A faint, bright click 0.18 to 0.22 s after the shot, at a gain of 0.12, so it stays behind the
  // report.
  if (has(name, {"rifle", "heavy"})) w.mix(noise_burst(0.03f, 250, 4000, 1500, rng), 0.18f + rng.range(0, 0.04f), 0.12f);
  // Distortion is applied before the reverb, so it thickens the shot itself and the echo remains
  // smooth.
  saturate(w, s.drive);
  reverb(w, s.reverb_wet, 1.3f, 0.4f, 0.6f);
  finish(w, 0.92f, 0.2f);
  return w;
}

Wave distant_fire(int variant, uint64_t seed) {
  Rng rng(seed);
  Wave w(kRate, 3.0f);
  // Variants 0 to 3 give 1, 2, 4 and 7 shots. The last is a burst of the heavy sound with a fixed
  // gap of 0.09 s; the others use the rifle sound and draw one gap that holds for the whole group.
  int shots = variant == 0 ? 1 : variant == 1 ? 2 : variant == 2 ? 4 : 7;
  float gap = variant == 3 ? 0.09f : rng.range(0.12f, 0.3f);
  for (int i = 0; i < shots; ++i) {
    // Each shot gets its own seed, so the shots of a group differ slightly and do not sound like
    // one sample repeated.
    Wave s = shot(variant == 3 ? "sfx/heavy" : "sfx/rifle", seed + static_cast<uint64_t>(i));
    w.mix(s, 0.05f + i * gap + rng.range(0, 0.02f), rng.range(0.7f, 1.0f));
  }
  // Two low-pass filters in a row cut the treble more steeply than one, which takes away the crack
  // that marks a near shot. The strong reverb and a peak of 0.45 complete the distance.
  lowpass(w, 700);
  lowpass(w, 900);
  reverb(w, 0.7f, 1.8f, 0.5f, 1.2f);
  finish(w, 0.45f, 0.5f);
  return w;
}

// ---------------------------------------------------------------- mutants

struct Voice {
  float f0;        // fundamental, Hz
  float rough;     // amplitude flutter depth
  float formant;   // main resonance
  float noise;     // breath share
  // These flags choose the branch and timing in mutant_sound. Whisper is tested first and chitter
  // second, so a voice with both set would whisper.
  bool squeak = false, whisper = false, chitter = false, howl = false;
};

Voice mutant_voice(const std::string& key, float size) {
  // Size runs from 0 to 1 and lowers both pitch and resonance. At 0.5 the fundamental is 245 Hz
  // and the formant 1150 Hz.
  Voice v{std::lerp(420.0f, 70.0f, size), 0.6f, std::lerp(1800.0f, 500.0f, size), 0.35f};
  // The named kinds below replace values derived from size, so a rat stays at 900 Hz wherever it
  // stands in the catalogue. The tests are not exclusive; when two match, the later one
  // overwrites.
  if (has(key, {"rat"})) v.squeak = true, v.f0 = 900, v.formant = 2600;
  if (has(key, {"shade", "ghost"})) v.whisper = true;
  if (has(key, {"crawler", "spider"})) v.chitter = true;
  if (has(key, {"howl"})) v.howl = true, v.f0 = 260;
  if (has(key, {"husk", "zombie"})) v.f0 = 110, v.formant = 700, v.rough = 0.8f;
  return v;
}

// A cry: a rough buzzing source through a vocal-tract resonance, with a pitch contour.
Wave cry(const Voice& v, float seconds, float pitch_from, float pitch_to, Rng& rng, float amp_rate = 38) {
  // Returns a raw cry without envelope or level control, so each caller applies its own attack and
  // decay.
  Wave w(kRate, seconds);
  // Phase is summed sample by sample because the pitch keeps changing; computing it as frequency
  // times time would make it jump. A double keeps the small steps accurate over tens of thousands
  // of samples.
  double phase = 0;
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / kRate, u = t / seconds;
    // The pitch moves in a straight line from pitch_from to pitch_to, both multiples of f0, with a
    // vibrato of 3% at 5.5 Hz on top.
    float f = v.f0 * std::lerp(pitch_from, pitch_to, u) * (1 + 0.03f * std::sin(2 * kPi * 5.5f * t));
    phase += f / kRate;
    // The factor swings between 1 and 1 - rough, so a roughness of 0.6 lets the level fall to 0.4.
    // The inner sine shifts the rhythm back and forth, which keeps the growl from sounding like a
    // steady motor.
    float flutter = 1 - v.rough * 0.5f * (1 + std::sin(2 * kPi * amp_rate * t + std::sin(t * 13) * 2));
    float src = osc_value(Osc::Saw, static_cast<float>(phase)) * flutter + rng.signed_unit() * v.noise;
    w.s[i] = src;
  }
  // Two resonances imitate a throat, the second at 2.3 times the first. A formant of 500 Hz
  // therefore puts it at 1150 Hz.
  Biquad f1 = Biquad::peak(kRate, v.formant, 2.5f, 14), f2 = Biquad::peak(kRate, v.formant * 2.3f, 3, 8);
  f1.run(w);
  f2.run(w);
  // The treble limit follows the voice but is held to 9000 Hz: a formant of 700 gives 2800, while
  // a rat's 2600 would give 10400 and is capped.
  lowpass(w, std::min(9000.0f, v.formant * 4));
  highpass(w, 60);
  return w;
}

// Picks one of four builds, whisper, chitter, death cry or attack cry, and then runs them all
// through the same saturation and final levelling.
Wave mutant_sound(const std::string& key, float size, bool death, int variant, uint64_t seed) {
  Rng rng(seed);
  Voice v = mutant_voice(key, size);
  Wave w;
  if (v.whisper) {
    w = white_noise(kRate, death ? 2.0f : 1.2f, rng);
    Wave tone(kRate, w.seconds());
    // The tone under the breath rises from 300 to 700 Hz for an attack and sinks from 500 to 120
    // Hz for a death.
    add_tone(tone, 0, w.seconds(), death ? 500 : 300, death ? 120 : 700, 0.3f, Osc::Sine, 0.2f, 0);
    bandpass(w, death ? 900 : 1500, 2.0f);
    w.mix(tone, 0, 1);
    env_ad(w, 0.25f, death ? 1.2f : 1.8f);
    reverb(w, 0.6f, 1.6f, 0.3f, 1.0f);
  } else if (v.chitter) {
    w = Wave(kRate, death ? 1.4f : 0.8f);
    // A death uses 24 clicks. An attack uses 14 plus 4 for each variant, so variant 1 has 18, and
    // higher variants also sound brighter through the high-pass value below.
    int clicks = death ? 24 : 14 + variant * 4;
    for (int i = 0; i < clicks; ++i) {
      float t = i * (death ? 0.05f : 0.04f) + rng.range(0, 0.01f);
      // In a death the clicks grow weaker in a straight line: number 12 of 24 is mixed at half
      // strength. Attack clicks keep full gain.
      w.mix(noise_burst(0.03f, 160, 7000, 2000 + variant * 500.0f, rng), t, death ? 1.0f - i / static_cast<float>(clicks) : 1.0f);
    }
    Wave hiss = cry(v, w.seconds(), 1.2f, death ? 0.4f : 1.4f, rng);
    env_ad(hiss, 0.05f, 3);
    w.mix(hiss, 0, 0.5f);
  } else if (death) {
    // The pitch sinks from 1.3 to 0.45 times the fundamental, so a 420 Hz voice falls from 546 to
    // 189 Hz. The slower flutter of 24 makes it rattle.
    w = cry(v, v.howl ? 2.2f : 1.4f, 1.3f, 0.45f, rng, 24);
    env_ad(w, 0.02f, 1.8f);
    Wave gurgle = noise_burst(1.2f, 2.5f, 500, 80, rng);
    w.mix(gurgle, 0.3f, 0.4f);
  } else {
    float len = v.howl ? 1.6f : (v.squeak ? 0.35f : 0.7f);
    // Variant 0 rises in pitch and the others fall, so repeated attacks do not sound the same. A
    // howler ignores the variant and sweeps up from 0.8 to 1.6.
    float from = variant == 0 ? 0.9f : 1.15f, to = variant == 0 ? 1.25f : 0.8f;
    if (v.howl) from = 0.8f, to = 1.6f;
    w = cry(v, len, from, to, rng, v.squeak ? 60 : 38);
    env_ad(w, 0.015f, v.howl ? 1.2f : 3.5f);
    // The snap of the bite itself.
    w.mix(noise_burst(0.05f, 90, 3500, 600, rng), len * 0.55f, 0.5f);
  }
  saturate(w, 1.6f);
  // Whispers already received a longer reverb in their own branch and skip this one.
  if (!v.whisper) reverb(w, 0.2f, 0.9f, 0.4f, 0.3f);
  finish(w, 0.85f, 0.1f);
  return w;
}

// ---------------------------------------------------------------- blowout

Wave siren(uint64_t seed) {
  Rng rng(seed);
  Wave w(kRate, 12.0f);
  double phase = 0;
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // One cycle lasts 6 s: 2.5 s rising, 1.5 s held and 2 s falling. The 12 s wave holds exactly
    // two of them.
    float cycle = std::fmod(t, 6.0f);
    float rise = cycle < 2.5f ? cycle / 2.5f : (cycle < 4.0f ? 1.0f : 1.0f - (cycle - 4.0f) / 2.0f);
    // The square root makes the pitch climb quickly at first and then level off: a rise of 0.25
    // already gives 440 Hz in the range from 180 to 700. The maximum keeps rounding from passing a
    // negative number to it.
    float f = 180 + 520 * std::sqrt(std::max(0.0f, rise));
    phase += f / kRate;
    float p = static_cast<float>(phase);
    // The three weights add up to 1. The third oscillator lies slightly above the octave at 2.01,
    // so it drifts against the first and makes the tone waver.
    w.s[i] = 0.6f * osc_value(Osc::Sine, p) + 0.25f * osc_value(Osc::Square, p) + 0.15f * osc_value(Osc::Sine, p * 2.01f);
  }
  lowpass(w, 2500);
  saturate(w, 2.0f);
  reverb(w, 0.55f, 2.2f, 0.4f, 2.0f);
  // finish is not used here because it has no fade-in and would trim the tail. The siren needs to
  // swell over 0.8 s and keep its length.
  fade(w, 0.8f, 1.5f);
  normalize_peak(w, 0.8f);
  return w;
}

// Stacks a sinking thump, a long low roar, a short sharp front and thirty debris crackles spread
// between 0.1 and 3 s. Strong saturation then presses the layers into one mass.
Wave blast(uint64_t seed) {
  Rng rng(seed);
  Wave w(kRate, 7.0f);
  w.mix(thump(6.0f, 55, 18, 0.7f), 0, 1.5f);
  w.mix(noise_burst(6.0f, 0.9f, 320, 20, rng), 0, 1.6f);
  w.mix(noise_burst(0.5f, 12, 3000, 200, rng), 0, 0.8f);
  for (int i = 0; i < 30; ++i) w.mix(noise_burst(0.05f, 80, 6000, 1500, rng), rng.range(0.1f, 3.0f), rng.range(0.05f, 0.25f));
  saturate(w, 2.5f);
  reverb(w, 0.6f, 2.5f, 0.5f, 2.0f);
  finish(w, 0.95f, 1.5f);
  return w;
}

// Intensity controls wind level and the number of sparks and thunder rolls. Thunder starts up to 2
// s before the end, so seconds has to be greater than 2.
Wave rumble(float seconds, float intensity, bool fading, uint64_t seed) {
  Rng rng(seed);
  Wave w = white_noise(kRate, seconds, rng);
  lowpass(w, 140);
  lowpass(w, 180);
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // A slow swell between 0.2 and 1.0 whose speed itself wanders. The factor 6 on the next line
    // makes up for the level lost in the two low-pass filters.
    float am = 0.6f + 0.4f * std::sin(2 * kPi * 0.23f * t + std::sin(t * 0.7f) * 2);
    w.s[i] *= am * 6.0f;
  }
  Wave wind = white_noise(kRate, seconds, rng);
  // Wind is separate noise in a band around 700 Hz, moving between gains of 0.1 and 0.7 at its own
  // pace, so it does not pulse together with the ground rumble.
  bandpass(wind, 700, 0.8f);
  for (size_t i = 0; i < wind.s.size(); ++i) wind.s[i] *= 0.4f + 0.3f * std::sin(static_cast<float>(i) / kRate * 0.9f);
  w.mix(wind, 0, 0.6f * intensity);
  // Nine seconds at intensity 1 give 54 sparks and, below, 3 thunder rolls. Fractions are dropped.
  int sparks = static_cast<int>(seconds * 6 * intensity);
  for (int i = 0; i < sparks; ++i) w.mix(noise_burst(0.04f, 120, 8000, 2500, rng), rng.range(0, seconds - 0.1f), rng.range(0.1f, 0.4f) * intensity);
  int thunder = static_cast<int>(seconds / 3 * intensity);
  for (int i = 0; i < thunder; ++i) w.mix(noise_burst(2.0f, 2.2f, 260, 30, rng), rng.range(0, seconds - 2), 1.2f);
  // The power of 1.5 falls faster than a straight line: halfway through the level is about 0.35.
  // It is applied before the reverb, so the echo dies away with it.
  if (fading)
    for (size_t i = 0; i < w.s.size(); ++i) w.s[i] *= std::pow(1.0f - static_cast<float>(i) / w.s.size(), 1.5f);
  reverb(w, 0.4f, 2.0f, 0.5f, 1.0f);
  fade(w, 0.5f, 1.0f);
  normalize_peak(w, 0.8f);
  return w;
}

// ---------------------------------------------------------------- interface and items

Wave bell(float f, float seconds, float gain_v) {
  // The upper two partials are not whole multiples of the note, which gives a metallic ring. Decay
  // goes 4, 7, 10, 13, so higher partials vanish first, as in a struck bell.
  Wave w(kRate, seconds);
  const float partials[] = {1.0f, 2.0f, 2.76f, 5.4f};
  const float amps[] = {1.0f, 0.45f, 0.3f, 0.12f};
  for (int i = 0; i < 4; ++i) add_tone(w, 0, seconds, f * partials[i], f * partials[i], gain_v * amps[i], Osc::Sine, 0.002f, 4.0f + i * 3);
  return w;
}

// Each branch builds its own wave and finishes it. An id that matches none of them gets the
// unfilled 0.1 s wave made here, so a new id in add_sound_tasks also needs a branch.
Wave interface_sound(const std::string& id, uint64_t seed) {
  Rng rng(seed);
  Wave w(kRate, 0.1f);
  if (id == "click") {
    w.mix(noise_burst(0.02f, 400, 8000, 2500, rng), 0, 0.6f);
    add_tone(w, 0, 0.05f, 2200, 1800, 0.5f, Osc::Sine, 0.0005f, 90);
    finish(w, 0.7f, 0.01f);
  } else if (id == "fast_message") {
    w = Wave(kRate, 0.9f);
    w.mix(bell(880, 0.6f, 0.6f), 0, 1);
    // The second bell enters 0.12 s later and a fifth higher, while the first is still ringing.
    w.mix(bell(1318.5f, 0.7f, 0.6f), 0.12f, 1);
    reverb(w, 0.25f, 0.8f, 0.3f, 0.3f);
    finish(w, 0.6f, 0.1f);
  } else if (id == "top_message" || id == "level_up") {
    w = Wave(kRate, 1.4f);
    // A rising C major chord, from C5 to the C above it. This branch draws no random numbers, so
    // both ids sound the same.
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    for (int i = 0; i < 4; ++i) w.mix(bell(notes[i], 0.8f, 0.5f), i * 0.11f, 1);
    reverb(w, 0.3f, 1.0f, 0.3f, 0.4f);
    finish(w, 0.65f, 0.2f);
  } else if (id == "quick_message") {
    w = Wave(kRate, 0.5f);
    w.mix(bell(1174.7f, 0.4f, 0.5f), 0, 1);
    finish(w, 0.5f, 0.1f);
  } else if (id == "panel_open" || id == "panel_close") {
    bool open = id == "panel_open";
    w = white_noise(kRate, 0.28f, rng);
    // The sweep callback below captures nothing and so can be passed as a plain function pointer;
    // its setting travels through the untyped pointer instead. The object must live until
    // swept_lowpass returns, which it does as a local of this block.
    struct Sweep {
      bool open;
    } sw{open};
    swept_lowpass(w, [](float t, const void* c) {
      bool o = static_cast<const Sweep*>(c)->open;
      float u = std::clamp(t / 0.28f, 0.0f, 1.0f);
      // Opening moves the cutoff from 400 up to 4000 Hz and closing runs it back down.
      return o ? 400 + 3600 * u : 4000 - 3600 * u;
    }, &sw, 1.2f);
    env_ad(w, 0.08f, 9);
    // The latch click falls near the end of opening, at 0.2 s, and at the very start of closing.
    w.mix(noise_burst(0.02f, 300, 6000, 2000, rng), open ? 0.2f : 0.0f, 0.5f);
    finish(w, 0.5f, 0.03f);
  } else if (id == "weapon_change") {
    w = Wave(kRate, 0.5f);
    for (int i = 0; i < 2; ++i) {
      // Two clacks 0.17 s apart, the first ringing at 2600 Hz and the second an octave lower.
      Wave c = noise_burst(0.08f, 60, 9000, 800, rng);
      Biquad::peak(kRate, i ? 1300.0f : 2600.0f, 8, 18).run(c);
      w.mix(c, i * 0.17f, 1);
    }
    w.mix(noise_burst(0.2f, 25, 5000, 2000, rng), 0.05f, 0.15f);
    finish(w, 0.75f, 0.05f);
  } else if (id == "medkit_eat") {
    w = white_noise(kRate, 0.9f, rng);
    bandpass(w, 3200, 0.8f);
    for (size_t i = 0; i < w.s.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      // For the first 0.35 s a fast 90 Hz flutter sounds like tearing. After that a 7 Hz pulse at
      // a quarter of the strength dies away as chewing.
      float rip = t < 0.35f ? (0.5f + 0.5f * std::sin(2 * kPi * 90 * t)) : 0.25f * (0.5f + 0.5f * std::sin(2 * kPi * 7 * t));
      w.s[i] *= rip * (t < 0.35f ? 1.0f : std::exp(-(t - 0.35f) * 4));
    }
    finish(w, 0.6f, 0.05f);
  } else if (id == "conserv_eat") {
    w = Wave(kRate, 1.4f);
    Wave pop = noise_burst(0.25f, 14, 9000, 3000, rng);
    w.mix(pop, 0, 0.8f);
    for (int i = 0; i < 4; ++i) {
      // Four dull chews at 0.4, 0.64, 0.88 and 1.12 s, well after the bright opening pop.
      Wave chew = noise_burst(0.16f, 18, 700, 100, rng);
      w.mix(chew, 0.4f + i * 0.24f, 0.9f);
    }
    finish(w, 0.6f, 0.05f);
  } else if (id == "antirad" || id == "tablet") {
    bool rattle = id == "antirad";
    w = Wave(kRate, 1.0f);
    // Antirad shakes 14 clicks at random times within 0.35 s; a tablet has two, 0.06 s apart. The
    // swallow below starts later for antirad so that it follows the rattle.
    int n = rattle ? 14 : 2;
    for (int i = 0; i < n; ++i) {
      Wave c = noise_burst(0.02f, 250, 9000, 3500, rng);
      w.mix(c, rattle ? rng.range(0.0f, 0.35f) : i * 0.06f, rng.range(0.4f, 0.9f));
    }
    // Swallow.
    add_tone(w, rattle ? 0.55f : 0.3f, 0.18f, 220, 90, 0.7f, Osc::Sine, 0.02f, 14);
    finish(w, 0.6f, 0.05f);
  } else if (id == "invent_click") {
    add_tone(w, 0, 0.08f, 420, 180, 0.8f, Osc::Sine, 0.001f, 45);
    w.mix(noise_burst(0.02f, 300, 3000, 300, rng), 0, 0.3f);
    finish(w, 0.6f, 0.01f);
  } else if (id == "detector_open") {
    w = Wave(kRate, 0.6f);
    const float f[] = {1200, 1500, 1800};
    for (int i = 0; i < 3; ++i) add_tone(w, i * 0.09f, 0.06f, f[i], f[i], 0.35f, Osc::Square, 0.002f, 0);
    add_tone(w, 0.3f, 0.25f, 2400, 3600, 0.12f, Osc::Sine, 0.01f, 8);
    lowpass(w, 6000);
    finish(w, 0.55f, 0.03f);
  } else if (id == "end_game") {
    w = Wave(kRate, 4.0f);
    const float melody[] = {220.0f, 261.6f, 329.6f, 293.7f, 392.0f, 440.0f};
    // The last note starts at 1.5 s and is held for 2.4 s, exactly like the soft chord below it.
    // Both end at 3.9 s, inside the 4 s wave; changing one means changing the other.
    const float times[] = {0, 0.28f, 0.56f, 0.84f, 1.12f, 1.5f};
    for (int i = 0; i < 6; ++i) w.mix(karplus_strong(kRate, melody[i], i == 5 ? 2.4f : 1.0f, 0.6f, rng), times[i], i == 5 ? 1.0f : 0.7f);
    for (float f : {220.0f, 277.2f, 329.6f}) add_tone(w, 1.5f, 2.4f, f, f, 0.12f, Osc::Triangle, 0.4f, 1.2f);
    reverb(w, 0.35f, 1.4f, 0.3f, 0.8f);
    finish(w, 0.7f, 0.5f);
  } else if (id == "survival_alarm") {
    w = Wave(kRate, 2.6f);
    // Tones of 1020 and 760 Hz alternate every 0.3 s. Each lasts 0.2 s, which leaves a short
    // silence between them.
    for (int i = 0; i < 8; ++i) add_tone(w, i * 0.3f, 0.2f, i % 2 ? 760.0f : 1020.0f, i % 2 ? 760.0f : 1020.0f, 0.4f, Osc::Square, 0.003f, 0);
    lowpass(w, 4000);
    reverb(w, 0.2f, 0.8f, 0.3f, 0.3f);
    finish(w, 0.6f, 0.1f);
  } else if (id == "survival_wave") {
    w = Wave(kRate, 4.0f);
    add_tone(w, 0, 3.5f, 55, 52, 0.5f, Osc::Saw, 1.2f, 0.4f);
    // This tone starts 0.6 Hz above the octave of the first, so the pair beats slowly. Both slide
    // down to an exact octave, 52 and 104 Hz, where the beating stops.
    add_tone(w, 0, 3.5f, 110.6f, 104, 0.3f, Osc::Saw, 1.2f, 0.4f);
    lowpass(w, 600);
    w.mix(thump(1.2f, 70, 30, 4), 0.1f, 1.2f);
    w.mix(thump(1.2f, 70, 30, 4), 1.3f, 1.0f);
    saturate(w, 1.8f);
    reverb(w, 0.4f, 1.8f, 0.4f, 1.0f);
    finish(w, 0.8f, 0.6f);
  }
  return w;
}

// ---------------------------------------------------------------- ambience

void birds(Wave& w, int count, Rng& rng) {
  for (int i = 0; i < count; ++i) {
    // Stopping one second before the end leaves room for the longest song: six chirps at most 0.16
    // s apart end within 0.87 s. The wave must be longer than a second.
    float t = rng.range(0, w.seconds() - 1);
    float f = rng.range(2500, 5000);
    int chirps = rng.irange(2, 6);
    for (int j = 0; j < chirps; ++j) add_tone(w, t + j * rng.range(0.08f, 0.16f), 0.07f, f, f * rng.range(0.7f, 1.4f), 0.08f, Osc::Sine, 0.005f, 20);
  }
}

void crow(Wave& w, float t, Rng& rng) {
  Voice v{520, 0.7f, 1400, 0.3f};
  // The limit is drawn again on every pass and still gives two or three calls: passes 0 and 1 go
  // through in any case, and pass 2 only when a 3 comes up. Moving the draw out of the loop would
  // shift the random sequence.
  for (int i = 0; i < rng.irange(2, 3); ++i) {
    Wave c = cry(v, 0.28f, 1.0f, 0.8f, rng, 45);
    env_ad(c, 0.02f, 6);
    w.mix(c, t + i * 0.42f, 0.18f);
  }
}

// A cricket sings in groups of four 15 ms pulses, all at one pitch. Density divides the pause
// between groups, so it must be above zero, and larger values give more groups.
void crickets(Wave& w, Rng& rng, float density) {
  float f = rng.range(4200, 5200);
  for (float t = 0; t < w.seconds() - 0.1f; t += rng.range(0.25f, 0.6f) / density)
    for (int p = 0; p < 4; ++p) add_tone(w, t + p * 0.025f, 0.015f, f, f, 0.03f, Osc::Sine, 0.002f, 0);
}

// Starts from low-passed wind and adds sounds by variant, so each of the four day and night files
// has its own events over a similar base.
Wave ambience(bool night, int variant, uint64_t seed) {
  Rng rng(seed);
  const float len = 14.0f;
  Wave w = white_noise(kRate, len, rng);
  lowpass(w, night ? 300.0f : 450.0f);
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The wind swells between 44% and 100% of its gain. The rate rises with the variant, from 0.07
    // to 0.13 Hz.
    w.s[i] *= 1.6f * (0.72f + 0.28f * std::sin(2 * kPi * (0.07f + variant * 0.02f) * t + std::sin(t * 0.31f) * 1.5f));
  }
  if (!night) {
    birds(w, 2 + variant * 2, rng);
    // Variants 1 and 3 get a crow. It starts between 2 and 9 s, so its calls end well before the
    // closing fade.
    if (variant % 2 == 1) crow(w, rng.range(2, 9), rng);
    if (variant == 2) {
      // A loose sheet of metal knocking in the wind.
      for (int i = 0; i < 5; ++i) {
        Wave c = noise_burst(0.3f, 12, 2000, 300, rng);
        // The narrow, strong peak at 480 Hz is what turns a plain noise burst into a metallic
        // knock.
        Biquad::peak(kRate, 480, 12, 20).run(c);
        w.mix(c, 3 + i * rng.range(0.8f, 1.6f), 0.15f);
      }
    }
  } else {
    crickets(w, rng, 1.0f + variant * 0.3f);
    if (variant == 1) {
      // An owl.
      for (int i = 0; i < 2; ++i) add_tone(w, 4 + i * 0.6f, 0.45f, 420, 380, 0.12f, Osc::Sine, 0.05f, 3);
    }
    if (variant == 2) {
      Voice v{260, 0.2f, 900, 0.2f};
      // A far-off howl: its treble is cut and it gets a heavy reverb of its own before being mixed
      // in at a gain of only 0.12.
      Wave h = cry(v, 2.5f, 0.8f, 1.5f, rng, 6);
      env_ad(h, 0.4f, 0.8f);
      lowpass(h, 1200);
      reverb(h, 0.7f, 2.0f, 0.5f, 1.5f);
      w.mix(h, 5, 0.12f);
    }
    // Forty clicks of 4 ms each, spread at random across the night, make a faint crackle.
    if (variant == 3)
      for (int i = 0; i < 40; ++i) w.mix(noise_burst(0.004f, 900, 9000, 3000, rng), rng.range(0, len - 0.1f), rng.range(0.05f, 0.15f));
  }
  reverb(w, 0.3f, 1.5f, 0.5f, 0.5f);
  // Sets the length to exactly 14 s, whatever the mixing and reverb did to it. The fade has to
  // follow, or a cut through the reverb would end in a click.
  w.s.resize(static_cast<size_t>(len * kRate));
  fade(w, 1.5f, 2.0f);
  normalize_peak(w, 0.5f);
  return w;
}

// The name serves both as the output name and as the source of the seed, so renaming a sound also
// changes its random details.
void add(TaskList& tasks, const std::string& name, float cost, std::function<Wave(uint64_t)> make) {
  tasks.push_back({name, cost, [name, make](const Context& c, Sink& sink) { sink.sound(name, make(c.seed ^ fnv1a(name))); }});
}

}  // namespace

void add_sound_tasks(const Context& ctx, TaskList& tasks) {
  std::set<std::string> shots;
  // The set keeps one entry per name, so weapons that share a shot sound lead to a single task. A
  // weapon without the field uses the rifle shot.
  for (const auto& w : ctx.content.weapons) shots.insert(w.value("Shoot", "sfx/shot_bullet_rifle"));
  for (const auto& s : shots) add(tasks, s, 0.5f, [s](uint64_t seed) { return shot(s, seed); });

  std::vector<std::string> distant;
  // The names are stored while the tasks are added, so the published list matches the files. Four
  // is also the number of variants distant_fire tells apart.
  for (int i = 0; i < 4; ++i) {
    std::string name = "sfx/shot_distant_" + std::to_string(i);
    distant.push_back(name);
    add(tasks, name, 1.0f, [i](uint64_t seed) { return distant_fire(i, seed); });
  }
  // This task writes only lists of names. The names here are spelled out separately from the loops
  // further down, so the counts must agree: three mixes, two fades, and four ambiences each for
  // day and night.
  tasks.push_back({"lists/sfx", 0.01f, [distant](const Context&, Sink& sink) {
                     sink.list("ShootDistanceArray", distant);
                     sink.list("def_mix_clip", {"sfx/blowout_mix_0", "sfx/blowout_mix_1", "sfx/blowout_mix_2"});
                     sink.list("end_mix_clip", {"sfx/blowout_fade_0", "sfx/blowout_fade_1"});
                     std::vector<std::string> day, night;
                     for (int i = 0; i < 4; ++i) {
                       day.push_back("ambient/day_" + std::to_string(i));
                       night.push_back("ambient/night_" + std::to_string(i));
                     }
                     sink.list("ambientDay", day);
                     sink.list("ambientNight", night);
                   }});

  const Json& mutants = ctx.content.mutants;
  // The count spreads voice size evenly over the catalogue: with five kinds, the third gets 2 / 4
  // = 0.5. A single kind takes 0.5 directly, which avoids dividing by zero.
  size_t n = mutants.size();
  std::set<std::string> done;
  for (size_t i = 0; i < n; ++i) {
    std::string key = mutants[i].value("key", "mutant");
    // Stronger kinds come later in the catalogue; they get the bigger, lower voices.
    float size = n > 1 ? static_cast<float>(i) / (n - 1) : 0.5f;
    for (const char* field : {"AttackSound", "DeathSound"}) {
      bool death = std::string(field) == "DeathSound";
      // One branch is a temporary, so this expression yields a copy that lives until the end of
      // the loop body. The tasks therefore keep strings and numbers and no reference into it.
      const Json& list = mutants[i].contains(field) ? mutants[i][field] : Json::array();
      for (size_t v = 0; v < list.size(); ++v) {
        std::string name = list[v].get<std::string>();
        // When several kinds share a sound name, the first one in the catalogue decides its voice
        // and size.
        if (!done.insert(name).second) continue;
        int variant = static_cast<int>(v);
        add(tasks, name, 0.5f, [key, size, death, variant](uint64_t seed) { return mutant_sound(key, size, death, variant, seed); });
      }
    }
  }

  // siren and blast already take just a seed, so they are passed as they are; functions with more
  // parameters are wrapped in a lambda.
  add(tasks, "sfx/blowout_siren", 2.0f, siren);
  add(tasks, "sfx/blowout_blast", 2.0f, blast);
  // The three mixes grow in intensity, 1.0, 1.3 and 1.6, with more sparks and wind each time.
  for (int i = 0; i < 3; ++i) add(tasks, "sfx/blowout_mix_" + std::to_string(i), 2.0f, [i](uint64_t s) { return rumble(9.0f, 1.0f + i * 0.3f, false, s); });
  // The closing rumbles last 10 and 12 s at a lower intensity and die away.
  for (int i = 0; i < 2; ++i) add(tasks, "sfx/blowout_fade_" + std::to_string(i), 2.0f, [i](uint64_t s) { return rumble(10.0f + i * 2, 0.7f, true, s); });
  for (const char* id : {"click", "fast_message", "top_message", "quick_message", "level_up", "panel_open", "panel_close",
                         "weapon_change", "medkit_eat", "conserv_eat", "antirad", "tablet", "invent_click", "detector_open",
                         "end_game", "survival_alarm", "survival_wave"}) {
    // The id is copied into a string that the task owns. The "sfx/" prefix belongs to the output
    // name only, since interface_sound compares the bare id.
    std::string s = id;
    add(tasks, "sfx/" + s, 0.3f, [s](uint64_t seed) { return interface_sound(s, seed); });
  }
  for (int i = 0; i < 4; ++i) {
    add(tasks, "ambient/day_" + std::to_string(i), 2.0f, [i](uint64_t s) { return ambience(false, i, s); });
    add(tasks, "ambient/night_" + std::to_string(i), 2.0f, [i](uint64_t s) { return ambience(true, i, s); });
  }
}

}  // namespace assetgen
