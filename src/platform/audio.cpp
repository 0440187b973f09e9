/*
 * Works out how long WAV and Ogg files last, keeps time for a backend that makes no sound, and
 * ties started voices to the scene sources they belong to. Audio turns a name into a cached clip
 * id, gets a voice from the backend and records it in voices_; update() later sends changed
 * volumes and drops voices that ended or lost their source. Clip and voice ids belong to the
 * current backend, so both tables are emptied when it is replaced.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/notices.h"

namespace platform {

Audio& Engine::audio() { return service<Audio>(); }

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t le64(const unsigned char* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

// Walks the chunks from byte 12 and divides the data size by the byte rate: 176400 bytes at 88200
// per second last 2 seconds. The fmt chunk has to come before data, or there is no rate to divide
// by.
std::optional<double> wav_length(std::ifstream& in, uint64_t file_size) {
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head + 8, "WAVE", 4) != 0) return std::nullopt;
  uint32_t byte_rate = 0;
  uint64_t pos = 12;
  while (pos + 8 <= file_size) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
    const uint32_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      byte_rate = le32(fmt + 8);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (byte_rate == 0) return std::nullopt;
      // Streamed WAVs leave the size open; what is in the file is what plays.
      const uint64_t available = file_size - (pos + 8);
      const uint64_t data = std::min<uint64_t>(size, available);
      return static_cast<double>(data) / byte_rate;
    }
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Ogg: the sample rate is in the first packet, the length is the granule position of the last
// page, so only the two ends of the file are read.
std::optional<double> ogg_length(std::ifstream& in, uint64_t file_size) {
  // Room for the 27-byte page header, the longest segment table of 255 entries and 19 bytes of
  // packet, which covers the rate and pre-skip fields read below.
  unsigned char first[27 + 255 + 19];
  const auto first_len = static_cast<size_t>(std::min<uint64_t>(sizeof first, file_size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(first), static_cast<std::streamsize>(first_len)) || first_len < 28)
    return std::nullopt;
  const uint32_t serial = le32(first + 14);
  // Byte 26 counts the segment table entries that follow the header, so with one entry the packet
  // starts at 28.
  const size_t packet = 27 + first[26];
  if (packet + 19 > first_len) return std::nullopt;
  double rate = 0;
  uint64_t pre_skip = 0;
  if (std::memcmp(first + packet, "\x01vorbis", 7) == 0) {
    rate = le32(first + packet + 12);
  } else if (std::memcmp(first + packet, "OpusHead", 8) == 0) {
    rate = 48000;  // Opus granules always count 48 kHz samples
    pre_skip = le16(first + packet + 10);
  }
  if (rate <= 0) return std::nullopt;

  // An Ogg page is at most 65307 bytes, so this tail holds a final page from its start.
  const uint64_t tail = std::min<uint64_t>(file_size, 65536);
  std::vector<unsigned char> buf(static_cast<size_t>(tail));
  in.seekg(static_cast<std::streamoff>(file_size - tail));
  if (!in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(tail))) return std::nullopt;
  if (buf.size() < 27) return std::nullopt;
  // Searches backwards from the last offset with room for a 27-byte header; the size check above
  // keeps the subtraction from wrapping. Comparing the serial skips pages of other streams.
  for (size_t i = buf.size() - 26; i-- > 0;) {
    if (std::memcmp(&buf[i], "OggS", 4) != 0 || buf[i + 4] != 0 || le32(&buf[i + 14]) != serial) continue;
    const uint64_t granule = le64(&buf[i + 6]);
    if (granule == ~0ull) continue;  // a page where no packet ends
    // With Opus, granule 96312 and pre-skip 312 leave 96000 samples, or 2 seconds. The comparison
    // keeps the unsigned difference from wrapping.
    return static_cast<double>(granule > pre_skip ? granule - pre_skip : 0) / rate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> read_clip_length(const std::filesystem::path& file) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  char magic[4];
  if (!in.read(magic, 4)) return std::nullopt;
  in.seekg(0);
  if (std::memcmp(magic, "RIFF", 4) == 0) return wav_length(in, size);
  if (std::memcmp(magic, "OggS", 4) == 0) return ogg_length(in, size);
  return std::nullopt;
}

NullAudioBackend::NullAudioBackend(std::function<double()> clock, int voices)
    : clock_(std::move(clock)), voices_(static_cast<size_t>(std::max(1, voices))) {}

// An id is an index into lengths_, which only grows, so ids stay valid. A file whose length cannot
// be read still gets an id, and lasts kDefaultLength.
ClipId NullAudioBackend::load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return kNoClip;
  lengths_.push_back(read_clip_length(file).value_or(kDefaultLength));
  return static_cast<ClipId>(lengths_.size() - 1);
}

double NullAudioBackend::length(ClipId clip) const {
  if (clip < 0 || static_cast<size_t>(clip) >= lengths_.size()) return 0;
  return lengths_[static_cast<size_t>(clip)];
}

// Nothing marks a voice as finished; it is compared with the clock when asked. A 2 second clip
// started at 10 is busy until the clock reaches 12.
bool NullAudioBackend::busy(const Voice& v) const { return v.id != kNoVoice && (v.loop || clock_() < v.end); }

VoiceId NullAudioBackend::play(ClipId clip, float volume, bool loop) {
  if (clip < 0 || static_cast<size_t>(clip) >= lengths_.size()) return kNoVoice;
  for (Voice& v : voices_) {
    if (busy(v)) continue;
    v = Voice{next_id_++, clock_() + length(clip), loop, volume};
    return v.id;
  }
  return kNoVoice;
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) const {
  // Free slots hold kNoVoice too, so without this check it would match one of them.
  if (voice == kNoVoice) return nullptr;
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

bool NullAudioBackend::is_playing(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && busy(*v);
}

void NullAudioBackend::stop(VoiceId voice) {
  if (auto* v = const_cast<Voice*>(find(voice))) *v = Voice{};
}

void NullAudioBackend::set_volume(VoiceId voice, float volume) {
  if (auto* v = const_cast<Voice*>(find(voice))) v->volume = volume;
}

void NullAudioBackend::stop_all() {
  for (Voice& v : voices_) v = Voice{};
}

float NullAudioBackend::volume(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && busy(*v) ? v->volume : 0.0f;
}

int NullAudioBackend::playing_count() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return busy(v); }));
}

Audio::Audio(Engine& engine) : engine_(engine) {
  backend_ = std::make_unique<NullAudioBackend>([&engine] { return engine.time.unscaledTime; });
  // LateFrame comes after destruction and scene loading in Engine::step, so voices of sources
  // destroyed earlier in a frame are stopped in that same frame.
  engine.add_hook(Phase::LateFrame, [this] { update(); });
}

Audio::~Audio() {
  if (backend_) backend_->stop_all();
}

bool Audio::set_backend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return false;
  if (!backend->open()) {
    const std::string why = backend->open_error();
    log::warn_once("audio-open:" + std::string(backend->name()),
                   "no sound: the " + std::string(backend->name()) + " audio backend could not open" +
                       (why.empty() ? "" : " (" + why + ")") + "; the game goes on silently");
    engine_.service<Notices>().post(Notice::NoSound);
    return false;
  }
  backend_->stop_all();
  voices_.clear();
  clips_.clear();
  backend_ = std::move(backend);
  return true;
}

ClipId Audio::clip(std::string_view name) {
  if (name.empty()) return kNoClip;
  auto it = clips_.find(std::string(name));
  if (it != clips_.end()) return it->second;
  ClipId id = kNoClip;
  // A missing file is reported by the asset lookup.
  if (const auto file = engine_.assets().sound_path(name); !file.empty()) {
    id = backend_->load(file);
    if (id == kNoClip) log::warn_once("audio-broken:" + std::string(name), "sound clip " + file.string() + " could not be read");
  }
  // Failures are cached as kNoClip as well, so a missing file is not looked up again until
  // set_backend clears the table.
  clips_.emplace(std::string(name), id);
  return id;
}

double Audio::clip_length(std::string_view name) {
  const ClipId id = clip(name);
  return id == kNoClip ? 0.0 : backend_->length(id);
}

void Audio::set_group_volume(AudioGroup group, float volume) {
  group_volume_[static_cast<int>(group)] = clamp01(volume);
  update();
}

float Audio::effective_volume(const AudioSource& source, float scale) const {
  // Scale may exceed 1 and lift a quiet source, but the product is capped: 0.5 * 3 * 1 gives 1.
  return clamp01(clamp01(source.volume) * scale * group_volume(source.group));
}

void Audio::start(AudioSource& source, std::string_view clip_name, float scale, bool loop, bool main) {
  if (!source.isActiveAndEnabled()) return;
  const ClipId id = clip(clip_name);
  if (id == kNoClip) return;
  const float volume = effective_volume(source, scale);
  const VoiceId voice = backend_->play(id, volume, loop);
  if (voice != kNoVoice) voices_.push_back(LiveVoice{voice, Ref<AudioSource>(&source), scale, volume, main});
}

void Audio::stop_source(const AudioSource* source, bool main_only) {
  std::erase_if(voices_, [&](const LiveVoice& v) {
    if (v.source.get() != source || (main_only && !v.main)) return false;
    backend_->stop(v.id);
    return true;
  });
}

// Entries stay in voices_ until the next update(), so the backend is asked whether the sound has
// ended.
bool Audio::source_playing(const AudioSource* source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const LiveVoice& v) { return v.source.get() == source && backend_->is_playing(v.id); });
}

void Audio::on_scene_unloaded() {
  // Stops voices of destroyed sources first, since release_idle() frees only clips that are not
  // playing.
  update();
  // The next scene decodes what it plays; the sounds of this one need not wait in memory.
  backend_->release_idle();
}

void Audio::update() {
  std::erase_if(voices_, [&](LiveVoice& v) {
    AudioSource* source = v.source.get();
    // A deactivated source loses its voices for good; activating it again does not resume them.
    if (!source || !source->isActiveAndEnabled() || !backend_->is_playing(v.id)) {
      backend_->stop(v.id);
      return true;
    }
    const float volume = effective_volume(*source, v.scale);
    if (volume != v.applied) {
      backend_->set_volume(v.id, volume);
      v.applied = volume;
    }
    return false;
  });
}

void AudioSource::Play() {
  Audio& audio = engine().audio();
  // Stopping first gives the voice back before the restart. It also happens when start() then
  // refuses, so Play() on an inactive source ends its main sound.
  audio.stop_source(this, true);
  audio.start(*this, clip, 1.0f, loop, true);
}

void AudioSource::PlayOneShot(std::string_view clip_name, float volume_scale) {
  engine().audio().start(*this, clip_name, std::max(0.0f, volume_scale), false, false);
}

void AudioSource::Stop() {
  // find_service does not create the service: without one nothing can be playing.
  if (Audio* audio = engine().find_service<Audio>()) audio->stop_source(this, false);
}

bool AudioSource::isPlaying() const {
  const Audio* audio = engine().find_service<Audio>();
  // The active check matters between deactivation and the next update(), while the voice is still
  // listed.
  return audio && isActiveAndEnabled() && audio->source_playing(this);
}

}  // namespace platform
