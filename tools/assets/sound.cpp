/*
 * Makes, shapes and codes mono buffers of float samples. Generators fill or add to a wave,
 * filters, envelopes and level functions then rework it in place, and the encoders turn the result
 * into bytes. Samples may pass full scale on the way, because clamping to -1..1 waits until
 * encoding. Times in seconds become sample indexes through the wave's own rate, so waves must
 * share a rate before they are mixed. Nothing mutable is shared between calls, and randomness
 * comes from the caller's generator, so the order of draws decides the noise.
 */
#include "sound.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace assetgen {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Works on sample indexes and does not convert rates: a wave at another rate would play at the
// wrong speed and pitch. The time t must not be negative, as it becomes an unsigned offset. A gap
// between the old end and t is filled with silence.
void Wave::mix(const Wave& other, float t, float g) {
  size_t off = at_time(t);
  if (off + other.s.size() > s.size()) s.resize(off + other.s.size(), 0.0f);
  for (size_t i = 0; i < other.s.size(); ++i) s[off + i] += other.s[i] * g;
}

// The cutoff is held to 0.45 of the rate, just under the half-rate limit where the design breaks
// down; at 22050 Hz that is about 9922 Hz. Dividing by a0 lets step() assume a leading coefficient
// of 1. A constant input passes with gain 1, and q must not be 0.
Biquad Biquad::lowpass(float rate, float freq, float q) {
  float w0 = kTau * std::min(freq, rate * 0.45f) / rate, alpha = std::sin(w0) / (2 * q), c = std::cos(w0);
  float a0 = 1 + alpha;
  return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}
// Differs from lowpass() in the numerator only: b0 + b1 + b2 is 0, so a constant offset is
// removed.
Biquad Biquad::highpass(float rate, float freq, float q) {
  float w0 = kTau * std::min(freq, rate * 0.45f) / rate, alpha = std::sin(w0) / (2 * q), c = std::cos(w0);
  float a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}
// The gain is 1 at the centre whatever q is; a larger q only narrows the band.
Biquad Biquad::bandpass(float rate, float freq, float q) {
  float w0 = kTau * std::min(freq, rate * 0.45f) / rate, alpha = std::sin(w0) / (2 * q), c = std::cos(w0);
  float a0 = 1 + alpha;
  return {alpha / a0, 0, -alpha / a0, -2 * c / a0, (1 - alpha) / a0};
}
// A is the square root of the wanted gain, because it counts once in the numerator and once in the
// denominator. For +6 dB, A is about 1.41 and the gain at freq about 2; 0 dB leaves the signal
// unchanged.
Biquad Biquad::peak(float rate, float freq, float q, float gain_db) {
  float A = std::pow(10.0f, gain_db / 40), w0 = kTau * std::min(freq, rate * 0.45f) / rate;
  float alpha = std::sin(w0) / (2 * q), c = std::cos(w0);
  float a0 = 1 + alpha / A;
  return {(1 + alpha * A) / a0, -2 * c / a0, (1 - alpha * A) / a0, -2 * c / a0, (1 - alpha / A) / a0};
}

void lowpass(Wave& w, float f, float q) { Biquad::lowpass(static_cast<float>(w.rate), f, q).run(w); }
void highpass(Wave& w, float f, float q) { Biquad::highpass(static_cast<float>(w.rate), f, q).run(w); }
void bandpass(Wave& w, float f, float q) { Biquad::bandpass(static_cast<float>(w.rate), f, q).run(w); }

void swept_lowpass(Wave& w, float (*cutoff)(float, const void*), const void* ctx, float q) {
  Biquad bq;
  for (size_t i = 0; i < w.s.size(); ++i) {
    if (i % 32 == 0) {
      // The cutoff is kept at 20 Hz or more, so a function that falls to zero or below still gives
      // a usable filter.
      Biquad n = Biquad::lowpass(static_cast<float>(w.rate), std::max(20.0f, cutoff(static_cast<float>(i) / w.rate, ctx)), q);
      // The new coefficients take over the running state; starting from zero every 32 samples
      // would be heard as clicks.
      n.z1 = bq.z1;
      n.z2 = bq.z2;
      bq = n;
    }
    w.s[i] = bq.step(w.s[i]);
  }
}

Wave white_noise(int rate, float seconds, Rng& rng) {
  Wave w(rate, seconds);
  for (float& v : w.s) v = rng.signed_unit();
  return w;
}

float osc_value(Osc kind, float phase) {
  // Only the fraction of a cycle counts, and floor makes this hold for negative phases too: -0.25
  // becomes 0.75.
  float p = phase - std::floor(phase);
  switch (kind) {
    case Osc::Sine: return std::sin(kTau * p);
    case Osc::Saw: return 2 * p - 1;
    case Osc::Square: return p < 0.5f ? 1.0f : -1.0f;
    case Osc::Triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
  }
  return 0;
}

// Adds to what the buffer already holds, so tones can be layered, and grows it if the tone runs
// past the end. Both frequencies must be above 0 because the glide uses their ratio: from 440 to
// 880 Hz, the halfway point is about 622 Hz.
void add_tone(Wave& w, float start, float dur, float f0, float f1, float g, Osc kind, float attack, float decay_rate) {
  size_t a = w.at_time(start), n = static_cast<size_t>(dur * w.rate);
  if (a + n > w.s.size()) w.s.resize(a + n, 0.0f);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / w.rate;
    float f = f0 * std::pow(f1 / f0, t / dur);  // exponential glide sounds natural for pitch
    // Summing small steps keeps the waveform continuous while the pitch moves; computing the phase
    // as f * t would give the wrong pitch during a glide. Double precision keeps the error small
    // over long tones.
    phase += f / w.rate;
    float e = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::exp(-decay_rate * t);
    // The last 10 ms ramp down to zero, so a tone that has not decayed still ends without a click.
    float tail = std::min(1.0f, (dur - t) / 0.01f);
    w.s[a + i] += osc_value(kind, static_cast<float>(phase)) * g * e * tail;
  }
}

// Everything before start is silenced, not left as it was. The decay clock starts once the attack
// is over: with attack 0.01 and rate 10, the level at 0.11 s after start is exp(-1), about 0.37.
void env_ad(Wave& w, float attack, float rate, float start) {
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / w.rate - start;
    if (t < 0) {
      w.s[i] = 0;
      continue;
    }
    float e = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::exp(-rate * std::max(0.0f, t - attack));
    w.s[i] *= e;
  }
}

// The first and last samples become exactly 0. A fade longer than the wave is cut short and never
// reaches full level, and where both fades overlap their factors multiply. A length of 0 skips its
// loop, and so the division.
void fade(Wave& w, float fin, float fout) {
  size_t n = w.s.size();
  size_t a = static_cast<size_t>(fin * w.rate), b = static_cast<size_t>(fout * w.rate);
  for (size_t i = 0; i < a && i < n; ++i) w.s[i] *= static_cast<float>(i) / a;
  for (size_t i = 0; i < b && i < n; ++i) w.s[n - 1 - i] *= static_cast<float>(i) / b;
}

void gain(Wave& w, float g) {
  for (float& v : w.s) v *= g;
}
// Dividing by tanh(drive) keeps full scale at full scale while quieter samples rise: with drive 2,
// 0.5 becomes about 0.79. A drive of 0 would divide by 0.
void saturate(Wave& w, float drive) {
  float norm = std::tanh(drive);
  for (float& v : w.s) v = std::tanh(v * drive) / norm;
}
void normalize_peak(Wave& w, float peak) {
  float m = 0;
  for (float v : w.s) m = std::max(m, std::abs(v));
  // A silent wave is left alone, which avoids dividing by zero.
  if (m > 1e-9f) gain(w, peak / m);
}
float rms(const Wave& w) {
  double s = 0;
  for (float v : w.s) s += static_cast<double>(v) * v;
  return w.s.empty() ? 0.0f : static_cast<float>(std::sqrt(s / w.s.size()));
}

// In a wave that is silent throughout, first reaches the end and only the margin before it
// survives, so the result is short but not empty unless the wave or the margin is.
void trim_silence(Wave& w, float threshold, float keep) {
  size_t n = w.s.size(), first = 0, last = n;
  while (first < n && std::abs(w.s[first]) < threshold) ++first;
  while (last > first && std::abs(w.s[last - 1]) < threshold) --last;
  size_t margin = static_cast<size_t>(keep * w.rate);
  first = first > margin ? first - margin : 0;
  last = std::min(n, last + margin);
  w.s = std::vector<float>(w.s.begin() + static_cast<std::ptrdiff_t>(first), w.s.begin() + static_cast<std::ptrdiff_t>(last));
}

// Lengthens the wave by tail seconds so that the echoes have room to ring out. The combs run side
// by side on the dry input and their sum passes through the two later stages in turn.
void reverb(Wave& w, float wet, float size, float damping, float tail) {
  // The delay lengths are given in samples at 44.1 kHz; scaling by the rate keeps the room the
  // same size at other rates. At 22050 Hz and size 1, 1557 becomes 778.
  const float scale = w.rate / 44100.0f * size;
  const int comb_len[4] = {1557, 1617, 1491, 1422};
  const int ap_len[2] = {225, 556};
  size_t extra = static_cast<size_t>(tail * w.rate);
  std::vector<float> in = w.s;
  in.resize(in.size() + extra, 0.0f);
  std::vector<float> out(in.size(), 0.0f);
  for (int c = 0; c < 4; ++c) {
    int len = std::max(8, static_cast<int>(comb_len[c] * scale));
    std::vector<float> buf(static_cast<size_t>(len), 0.0f);
    float fb = 0.84f, lp = 0;
    size_t idx = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      float y = buf[idx];
      // A one-pole low-pass inside the feedback loop makes high notes die away faster than low
      // ones. With damping in 0..1 and feedback below 1, the loop always decays.
      lp = y * (1 - damping) + lp * damping;
      buf[idx] = in[i] + lp * fb;
      out[i] += y * 0.25f;
      idx = (idx + 1) % buf.size();
    }
  }
  for (int a = 0; a < 2; ++a) {
    int len = std::max(4, static_cast<int>(ap_len[a] * scale));
    std::vector<float> buf(static_cast<size_t>(len), 0.0f);
    size_t idx = 0;
    for (float& v : out) {
      float b = buf[idx];
      float y = -v + b;
      buf[idx] = v + b * 0.5f;
      v = y;
      idx = (idx + 1) % buf.size();
    }
  }
  w.s.resize(in.size(), 0.0f);
  for (size_t i = 0; i < in.size(); ++i) w.s[i] = in[i] * (1 - wet * 0.5f) + out[i] * wet;
}

// Interpolates linearly between neighbours: going from 22050 to 44100 Hz, output sample 3 reads
// position 1.5, halfway between samples 1 and 2. Positions past the end count as 0.
Wave resample(const Wave& w, int new_rate) {
  if (new_rate == w.rate) return w;
  Wave out;
  out.rate = new_rate;
  size_t n = static_cast<size_t>(static_cast<double>(w.s.size()) * new_rate / w.rate);
  out.s.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double src = static_cast<double>(i) * w.rate / new_rate;
    size_t k = static_cast<size_t>(src);
    float t = static_cast<float>(src - k);
    float a = k < w.s.size() ? w.s[k] : 0, b = k + 1 < w.s.size() ? w.s[k + 1] : 0;
    out.s[i] = a + (b - a) * t;
  }
  return out;
}

// A burst of noise circulates in a loop one period long, and averaging neighbours on each pass
// wears off the high partials, like a plucked string. The length is a whole number of samples, so
// the pitch is approximate: 44100 / 440 gives 100. Brightness 0..1 moves the blend from 0.5 to
// 0.99, and less averaging rings brighter.
Wave karplus_strong(int rate, float freq, float seconds, float brightness, Rng& rng) {
  Wave w(rate, seconds);
  size_t len = std::max<size_t>(2, static_cast<size_t>(rate / freq));
  std::vector<float> buf(len);
  for (float& v : buf) v = rng.signed_unit();
  size_t idx = 0;
  float blend = 0.5f + 0.49f * brightness;
  for (float& v : w.s) {
    size_t nxt = (idx + 1) % len;
    float y = buf[idx];
    buf[idx] = (buf[idx] * blend + buf[nxt] * (1 - blend)) * 0.996f;
    v = y;
    idx = nxt;
  }
  return w;
}

static void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
static void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v & 0xFFFF));
  put16(b, static_cast<uint16_t>(v >> 16));
}

std::vector<uint8_t> encode_wav(const Wave& w) {
  std::vector<uint8_t> b;
  uint32_t data = static_cast<uint32_t>(w.s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 100 samples give 200 data
  // bytes, a size field of 236 and a file of 244 bytes.
  put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, static_cast<uint32_t>(w.rate));
  put32(b, static_cast<uint32_t>(w.rate * 2));
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, data);
  for (float v : w.s) {
    int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    put16(b, static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return b;
}

// Reads 16-bit PCM, mono or the first channel of several; espeak-ng's stream output leaves the
// chunk sizes unset (0xFFFFFFFF), so the data chunk runs to the end of the bytes then.
bool decode_wav(const std::vector<uint8_t>& b, Wave& out) {
  auto u32 = [&](size_t o) { return static_cast<uint32_t>(b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<uint32_t>(b[o + 3]) << 24); };
  auto u16 = [&](size_t o) { return static_cast<uint16_t>(b[o] | b[o + 1] << 8); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
  size_t pos = 12;
  int channels = 0, bits = 0;
  uint32_t rate = 0;
  while (pos + 8 <= b.size()) {
    uint32_t len = u32(pos + 4);
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && pos + 24 <= b.size()) {
      channels = u16(pos + 10);
      rate = u32(pos + 12);
      bits = u16(pos + 22);
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      // The format chunk has to come before the data, since the sample layout is unknown without
      // it.
      if (channels <= 0 || bits != 16 || rate == 0) return false;
      size_t start = pos + 8;
      size_t end = (len == 0xFFFFFFFFu || start + len > b.size()) ? b.size() : start + len;
      out.rate = static_cast<int>(rate);
      out.s.clear();
      size_t frame = static_cast<size_t>(channels) * 2;
      for (size_t o = start; o + frame <= end; o += frame)
        out.s.push_back(static_cast<int16_t>(u16(o)) / 32768.0f);
      return true;
    }
    if (len == 0xFFFFFFFFu) return false;
    // Chunks are padded to an even length, and the pad byte is not counted in len.
    pos += 8 + len + (len & 1);
  }
  return false;
}

// Quality 0.5 of Vorbis' -0.1..1 scale (about 80 kbit/s for mono 44.1 kHz): no audible difference
// from the source on these sounds.
constexpr float kVorbisQuality = 0.5f;

std::vector<uint8_t> encode_ogg(const Wave& w, uint32_t serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, w.rate, kVorbisQuality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis cannot encode at " + std::to_string(w.rate) + " Hz");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));

  std::vector<uint8_t> out;
  // A page points into memory owned by the ogg stream, so its bytes are copied before the next
  // call reuses it.
  auto put_page = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_page page;
  ogg_packet packet;
  {
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &id, &comments, &codebooks);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // The headers end on a page of their own, as players expect.
    while (ogg_stream_flush(&os, &page) != 0) put_page(page);
  }
  constexpr size_t kChunk = 4096;
  // An empty wave goes straight to the end-of-stream step, so it still yields a complete stream
  // with headers.
  for (size_t pos = 0;;) {
    const size_t n = std::min(kChunk, w.s.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(w.s[pos + i], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // One chunk may complete no block or several, so every stage is drained before more samples go
    // in. After the end mark this also brings out the last packets.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) put_page(page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) put_page(page);

  // Cleared in reverse order of setup, because the later objects refer to the earlier ones; vi has
  // to go last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

namespace {
struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};
// Follows the fread contract that the library expects: it returns whole items, and 0 at the end of
// the bytes.
size_t mem_read(void* ptr, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  const size_t n = std::min(size * count, f->bytes->size() - f->pos);
  std::memcpy(ptr, f->bytes->data() + f->pos, n);
  f->pos += n;
  return size ? n / size : 0;
}
}  // namespace

bool decode_ogg(const std::vector<uint8_t>& bytes, Wave& out) {
  MemoryFile file{&bytes};
  OggVorbis_File vf;
  // Without a seek callback the library reads the bytes as a plain forward stream, and without a
  // close callback the caller keeps ownership of them.
  const ov_callbacks callbacks{mem_read, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  out.rate = info ? static_cast<int>(info->rate) : 0;
  out.s.clear();
  bool ok = out.rate > 0;
  while (ok) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    // A gap or damaged data fails the whole decode; out then still holds the samples read so far,
    // so use it only when the result is true.
    if (n < 0) {
      ok = false;
      break;
    }
    out.s.insert(out.s.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&vf);
  return ok;
}

// Whatever does not start with the Ogg mark goes to decode_wav(), which does its own header check
// and returns false for other formats.
bool decode_sound(const std::vector<uint8_t>& bytes, Wave& out) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decode_ogg(bytes, out);
  return decode_wav(bytes, out);
}

}  // namespace assetgen
