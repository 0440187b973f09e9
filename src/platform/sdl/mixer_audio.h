// Sound through SDL_mixer. install_sdl_audio() switches the engine's audio to it; when no device
// opens (no ALSA device, a server that refuses) the game keeps the silent backend.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace platform::sdl {

class MixerAudioBackend final : public AudioBackend {
 public:
  static constexpr int kVoices = 32;
  MixerAudioBackend() = default;
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  bool open() override;
  std::string open_error() const override { return error_; }
  std::string_view name() const override { return "SDL_mixer"; }
  ClipId load(const std::filesystem::path& file) override;
  double length(ClipId clip) const override;
  VoiceId play(ClipId clip, float volume, bool loop) override;
  bool is_playing(VoiceId voice) const override;
  void stop(VoiceId voice) override;
  void set_volume(VoiceId voice, float volume) override;
  void stop_all() override;

 private:
  // Voice ids carry their mixer channel in the low byte; a channel's current id tells whether an
  // older id still owns it.
  int channel_of(VoiceId voice) const;

  bool opened_ = false;
  std::string error_;
  int frequency_ = 0;
  int bytes_per_second_ = 0;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<VoiceId> channel_voice_;
  VoiceId next_serial_ = 1;
};

// Opens the mixer and hands it to engine.audio(); false (reported once) when it cannot open.
bool install_sdl_audio(Engine& engine);

}  // namespace platform::sdl
