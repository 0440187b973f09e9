// Mono sample buffers, the few synthesis and filter building blocks the sound generators share,
// 16-bit WAV reading and writing (espeak-ng speaks WAV) and Ogg Vorbis, what the game ships.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rng.h"

namespace assetgen {

struct Wave {
  int rate = 22050;
  std::vector<float> s;

  Wave() = default;
  Wave(int sample_rate, float seconds) : rate(sample_rate), s(static_cast<size_t>(seconds * sample_rate), 0.0f) {}
  float seconds() const { return static_cast<float>(s.size()) / rate; }
  size_t at_time(float t) const { return static_cast<size_t>(t * rate); }
  // Adds `other` starting at time t (seconds), scaled by gain; grows the buffer when needed.
  void mix(const Wave& other, float t, float gain = 1.0f);
};

// Second-order filter section (the usual cookbook forms), run in place over a buffer.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;
  static Biquad lowpass(float rate, float freq, float q = 0.707f);
  static Biquad highpass(float rate, float freq, float q = 0.707f);
  static Biquad bandpass(float rate, float freq, float q);
  static Biquad peak(float rate, float freq, float q, float gain_db);
  float step(float x) {
    float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  void run(Wave& w) {
    for (float& v : w.s) v = step(v);
  }
};

void lowpass(Wave& w, float freq, float q = 0.707f);
void highpass(Wave& w, float freq, float q = 0.707f);
void bandpass(Wave& w, float freq, float q);
// Filter whose cutoff follows a function of time (seconds); recomputed every 32 samples.
void swept_lowpass(Wave& w, float (*cutoff)(float t, const void* ctx), const void* ctx, float q = 0.707f);

Wave white_noise(int rate, float seconds, Rng& rng);
// Sum of harmonics of a (possibly varying) pitch; `pitch` gives Hz at time t.
enum class Osc { Sine, Saw, Square, Triangle };
float osc_value(Osc kind, float phase);  // phase in cycles
void add_tone(Wave& w, float start, float dur, float freq0, float freq1, float gain, Osc kind = Osc::Sine,
              float attack = 0.005f, float decay_rate = 0.0f);

// Envelopes applied in place.
void env_ad(Wave& w, float attack, float decay_rate, float start = 0.0f);  // exp(-rate t) after attack
void fade(Wave& w, float fade_in, float fade_out);
void gain(Wave& w, float g);
void saturate(Wave& w, float drive);
void normalize_peak(Wave& w, float peak);
float rms(const Wave& w);
// Cuts near-silence (below `threshold` of full scale) off both ends, keeping a little margin.
void trim_silence(Wave& w, float threshold = 0.002f, float keep = 0.02f);
// Schroeder room: four combs and two all-passes; wet mix in 0..1, size scales the delays.
void reverb(Wave& w, float wet, float size = 1.0f, float damping = 0.3f, float tail = 1.0f);
Wave resample(const Wave& w, int new_rate);
Wave karplus_strong(int rate, float freq, float seconds, float brightness, Rng& rng);

std::vector<uint8_t> encode_wav(const Wave& w);
bool decode_wav(const std::vector<uint8_t>& bytes, Wave& out);
// Mono Ogg Vorbis at a fixed quality. The stream's serial number is the only free choice in the
// file and comes from the caller (the asset name), so the same wave gives the same bytes.
std::vector<uint8_t> encode_ogg(const Wave& w, uint32_t serial);
bool decode_ogg(const std::vector<uint8_t>& bytes, Wave& out);
// WAV or Ogg Vorbis, told apart by the first bytes.
bool decode_sound(const std::vector<uint8_t>& bytes, Wave& out);

}  // namespace assetgen
