// Background music: slow generative pieces in a minor mode, each with its own instrument set, so
// the tracks differ while sharing one bleak mood. The track names come from the content.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content.h"
#include "registry.h"

namespace assetgen {

namespace {

// Registers a render task for each track plus one that writes the track list. When a track's task
// runs, compose gets tempo, root and layer switches from piece_for, then mixes the tonal layers
// and drums bar by bar into one buffer. Noise and blips are laid over the finished bars, and
// reverb, trimming, fades and levelling come last. One generator is passed through it all, so an
// added or moved draw changes what is drawn after it.
constexpr int kRate = 44100;
constexpr float kPi = std::numbers::pi_v<float>;

// Fractional notes are allowed, which pad_chord relies on for detuning; note 45 gives 440 * 2^-2 =
// 110 Hz.
float midi_hz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

struct Piece {
  float length = 80;
  float bpm = 66;
  int root = 45;           // A2
  bool pad = true, pluck = true, bells = false, drums = false, rain = false, wind = false, radio = false;
  float pad_cutoff = 900;
};

// The name tests stack and a later one overwrites an earlier: a name with both lullaby and rain
// ends with cutoff 600.
Piece piece_for(const std::string& name, Rng& rng) {
  Piece p;
  p.root = 40 + rng.irange(0, 7);
  p.bpm = rng.range(56, 74);
  if (name.find("wire") != std::string::npos || name.find("wind") != std::string::npos) p.wind = true;
  if (name.find("lullaby") != std::string::npos) p.bells = true, p.pluck = false, p.pad_cutoff = 700;
  if (name.find("road") != std::string::npos) p.drums = true, p.bpm = rng.range(72, 84);
  if (name.find("rain") != std::string::npos || name.find("static") != std::string::npos) p.rain = true, p.radio = true, p.pad_cutoff = 600;
  if (name.find("menu") != std::string::npos) p.length = 70, p.bells = true, p.wind = true;
  return p;
}

// A soft pad voice: three detuned saws through a gentle low-pass, slow swell.
void pad_chord(Wave& w, float start, float dur, const std::vector<float>& notes, float cutoff, float gain) {
  // The extra half second lets the tail overlap the next chord, which compose starts dur seconds
  // later.
  Wave v(kRate, dur + 0.5f);
  for (float n : notes)
    for (float detune : {-0.08f, 0.0f, 0.07f}) add_tone(v, 0, dur + 0.5f, midi_hz(n + detune), midi_hz(n + detune), gain, Osc::Saw, dur * 0.35f, 0);
  lowpass(v, cutoff, 0.6f);
  lowpass(v, cutoff * 1.5f, 0.6f);
  fade(v, 0.0f, dur * 0.4f);
  w.mix(v, start, 1.0f);
}

Wave compose(const std::string& name, uint64_t seed) {
  Rng rng(seed);
  Piece p = piece_for(name, rng);
  Wave w(kRate, p.length + 4);
  const float beat = 60.0f / p.bpm, bar = beat * 4;
  // Natural minor; the chords walk i - VI - III - VII or i - iv - VI - v.
  const int scale[] = {0, 2, 3, 5, 7, 8, 10};
  const int prog_a[] = {0, 5, 2, 6}, prog_b[] = {0, 3, 5, 4};
  const int* prog = rng.chance(0.5f) ? prog_a : prog_b;
  int bars = static_cast<int>(p.length / bar);
  // Degrees past 6 carry into the next octave: degree 9 becomes scale[2] = 3 plus 12, so 15
  // semitones above the root.
  auto degree_note = [&](int degree, int octave) {
    int d = ((degree % 7) + 7) % 7;
    return static_cast<float>(p.root + 12 * octave + scale[d] + 12 * (degree / 7));
  };
  for (int b = 0; b < bars; ++b) {
    // A chord holds for two bars, so pad and drone start on even bars and the progression repeats
    // after eight.
    int chord = prog[(b / 2) % 4];
    float t = b * bar;
    if (b % 2 == 0 && p.pad) {
      std::vector<float> notes{degree_note(chord, 1), degree_note(chord + 2, 1), degree_note(chord + 4, 1)};
      pad_chord(w, t, bar * 2, notes, p.pad_cutoff, 0.05f);
    }
    // Bass drone on the chord root.
    if (b % 2 == 0) add_tone(w, t, bar * 2, midi_hz(degree_note(chord, 0)), midi_hz(degree_note(chord, 0)), 0.18f, Osc::Triangle, 0.6f, 0.25f);
    if (p.pluck) {
      // Sparse plucked melody over a pentatonic subset, rests more likely than notes.
      for (int s = 0; s < 8; ++s) {
        if (!rng.chance(b < 2 ? 0.1f : 0.3f)) continue;
        // Offsets count scale degrees from the chord, not semitones, so the melody stays in the
        // key.
        static const int penta[] = {0, 2, 3, 4, 6};
        int deg = chord + penta[rng.irange(0, 4)];
        Wave k = karplus_strong(kRate, midi_hz(degree_note(deg, 2)), 2.5f, 0.35f, rng);
        w.mix(k, t + s * beat / 2, 0.22f);
      }
    }
    if (p.bells && b % 2 == 1) {
      for (int s = 0; s < 2; ++s) {
        float f = midi_hz(degree_note(chord + 2 * rng.irange(0, 3), 3));
        Wave bell(kRate, 3.0f);
        add_tone(bell, 0, 3.0f, f, f, 0.12f, Osc::Sine, 0.003f, 1.6f);
        add_tone(bell, 0, 2.0f, f * 2.76f, f * 2.76f, 0.04f, Osc::Sine, 0.003f, 3.0f);
        w.mix(bell, t + s * bar / 2 + rng.range(0, beat), 1.0f);
      }
    }
    // Drums enter after four bars and rest for the last two: with 20 bars they play in bars 4 to
    // 17, counted from 0.
    if (p.drums && b >= 4 && b < bars - 2) {
      for (int s = 0; s < 4; ++s) {
        float bt = t + s * beat;
        if (s % 2 == 0) {
          Wave kick(kRate, 0.4f);
          add_tone(kick, 0, 0.4f, 110, 40, 0.5f, Osc::Sine, 0.002f, 9);
          w.mix(kick, bt, 1.0f);
        }
        Wave hat = white_noise(kRate, 0.08f, rng);
        highpass(hat, 6000);
        env_ad(hat, 0.001f, 50);
        w.mix(hat, bt + beat / 2, 0.06f);
      }
    }
  }
  if (p.wind || p.rain) {
    Wave n = white_noise(kRate, w.seconds(), rng);
    if (p.rain) {
      highpass(n, 2500);
      lowpass(n, 8000);
    } else {
      bandpass(n, 500, 0.7f);
    }
    for (size_t i = 0; i < n.s.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      // The swell moves between 0.2 and 1.0 over about 20 s; the inner sine shifts its phase so
      // the cycles vary.
      n.s[i] *= (p.rain ? 0.05f : 0.18f) * (0.6f + 0.4f * std::sin(2 * kPi * 0.05f * t + std::sin(t * 0.13f)));
    }
    w.mix(n, 0, 1.0f);
  }
  if (p.radio) {
    // Numbers-station blips far away.
    for (int i = 0; i < static_cast<int>(p.length / 7); ++i) {
      float t = rng.range(4, p.length - 4);
      for (int j = 0; j < 3; ++j) add_tone(w, t + j * 0.18f, 0.09f, 1000, 1000, 0.02f, Osc::Sine, 0.005f, 0);
    }
  }
  reverb(w, 0.4f, 2.2f, 0.5f, 2.5f);
  // Trim before fading, or the end of the fade-out would be cut off. Levelling comes after both,
  // since reverb and fades change the peak.
  w.s.resize(static_cast<size_t>((p.length + 3) * kRate));
  fade(w, 3.0f, 5.0f);
  normalize_peak(w, 0.7f);
  return w;
}

}  // namespace

void add_music_tasks(const Context& ctx, TaskList& tasks) {
  std::vector<std::string> names;
  for (const auto& m : ctx.content.interface.value("music", Json::array())) names.push_back(m.get<std::string>());
  // At least three background tracks, whatever the content lists.
  for (int i = static_cast<int>(names.size()); i < 3; ++i) names.push_back("music/track_" + std::to_string(i));
  std::vector<std::string> all = names;
  // Added to all and not to names, so the menu piece is rendered without this entry joining the
  // Music_Back list.
  all.push_back("music/menu");
  // Mixing the name's hash into the seed keeps a track the same whatever else is listed. The
  // lambda copies n because the stored task outlives the loop.
  for (const auto& n : all)
    tasks.push_back({n, 12.0f, [n](const Context& c, Sink& sink) { sink.sound(n, compose(n, c.seed ^ fnv1a(n))); }});
  tasks.push_back({"lists/music", 0.01f, [names](const Context&, Sink& sink) { sink.list("Music_Back", names); }});
}

}  // namespace assetgen
