// Sound: clips by asset name, audio sources on scene objects, five channel groups with their own
// volume, and the backend that makes the noise. Headless runs and machines without a sound device
// use the null backend, which plays nothing but keeps time like a real one, so the game's
// "is the music still playing" questions get the same answers everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace platform {

// Loaded clip, or kNoClip for a file that is missing or unreadable.
using ClipId = int;
inline constexpr ClipId kNoClip = -1;
// A sound that was started; ids are never reused, so a stale id simply reads as finished.
using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // False when no device can be opened; the backend is then not used.
  virtual bool open() = 0;
  // Why open() failed, for the log.
  virtual std::string open_error() const { return {}; }
  virtual std::string_view name() const = 0;
  virtual ClipId load(const std::filesystem::path& file) = 0;
  // Seconds.
  virtual double length(ClipId clip) const = 0;
  // volume 0..1; kNoVoice when the clip is not loaded or every voice is busy.
  virtual VoiceId play(ClipId clip, float volume, bool loop) = 0;
  virtual bool is_playing(VoiceId voice) const = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void set_volume(VoiceId voice, float volume) = 0;
  virtual void stop_all() = 0;
  // Frees the decoded sound of clips that are not playing; their ids stay valid and decode
  // again when next played. Called when a scene unloads.
  virtual void release_idle() {}
};

// Length in seconds read from a WAV or Ogg Vorbis header; nullopt when the file is of another
// kind or broken.
std::optional<double> read_clip_length(const std::filesystem::path& file);

// Plays nothing. A voice counts as playing for the clip's length on the clock it is given (the
// engine's unscaled time: sound does not pause with the game speed); a looping voice plays until
// stopped. Clip lengths come from the file header, or kDefaultLength when it cannot be read.
class NullAudioBackend final : public AudioBackend {
 public:
  static constexpr double kDefaultLength = 1.0;
  explicit NullAudioBackend(std::function<double()> clock, int voices = 32);

  bool open() override { return true; }
  std::string_view name() const override { return "null"; }
  ClipId load(const std::filesystem::path& file) override;
  double length(ClipId clip) const override;
  VoiceId play(ClipId clip, float volume, bool loop) override;
  bool is_playing(VoiceId voice) const override;
  void stop(VoiceId voice) override;
  void set_volume(VoiceId voice, float volume) override;
  void stop_all() override;

  // What a test can ask of a silent backend.
  float volume(VoiceId voice) const;
  int playing_count() const;

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    double end = 0;
    bool loop = false;
    float volume = 0;
  };
  const Voice* find(VoiceId voice) const;
  bool busy(const Voice& v) const;

  std::function<double()> clock_;
  std::vector<double> lengths_;
  std::vector<Voice> voices_;
  VoiceId next_id_ = 1;
};

// Channel groups; each has a volume that scales every source assigned to it.
enum class AudioGroup { Music, Combat, Voice, Interface, Ambient };
inline constexpr int kAudioGroupCount = 5;

class AudioSource;

class Audio : public Service {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;

  // Opens `backend` and switches to it; keeps the current backend (and says so once) when it
  // cannot open. Clips are reloaded by the new backend on their next use.
  bool set_backend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  std::string_view backend_name() const { return backend_->name(); }

  // Clip by asset name ("sfx/click" -> <asset dir>/sfx/click.ogg or .wav), loaded once. A missing
  // or unreadable clip is reported once and plays as silence.
  ClipId clip(std::string_view name);
  // Seconds; 0 for a missing clip.
  double clip_length(std::string_view name);

  float group_volume(AudioGroup group) const { return group_volume_[static_cast<int>(group)]; }
  void set_group_volume(AudioGroup group, float volume);

  // Brings playing voices in line with their sources: volume changes, sources that were
  // destroyed or deactivated. Runs at the end of every frame.
  void update();
  void on_scene_unloaded() override;

  int voice_count() const { return static_cast<int>(voices_.size()); }

 private:
  friend class AudioSource;
  struct LiveVoice {
    VoiceId id;
    Ref<AudioSource> source;
    float scale;    // one-shot volume scale
    float applied;  // volume last sent to the backend
    bool main;      // started by Play() rather than PlayOneShot()
  };
  float effective_volume(const AudioSource& source, float scale) const;
  void start(AudioSource& source, std::string_view clip_name, float scale, bool loop, bool main);
  void stop_source(const AudioSource* source, bool main_only);
  bool source_playing(const AudioSource* source) const;
  void prune();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<std::string, ClipId> clips_;
  std::array<float, kAudioGroupCount> group_volume_{1, 1, 1, 1, 1};
  std::vector<LiveVoice> voices_;
};

// A sound emitter on a scene object. Only an active and enabled source plays; deactivating or
// destroying it stops its sounds, one-shots included.
class AudioSource : public Component {
 public:
  std::string clip;  // asset name
  float volume = 1.0f;
  bool loop = false;
  AudioGroup group = AudioGroup::Interface;

  // Starts `clip` from the beginning (restarting it when it already plays); one-shots go on.
  void Play();
  // Plays `clip_name` once at volume * volume_scale over whatever already plays.
  void PlayOneShot(std::string_view clip_name, float volume_scale = 1.0f);
  // Stops everything this source plays.
  void Stop();
  // True while anything this source started, one-shots included, is still sounding.
  bool isPlaying() const;
};

}  // namespace platform
