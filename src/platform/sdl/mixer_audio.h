// Sound through SDL_mixer. install_sdl_audio() switches the engine's audio to it; when no device
// opens (no ALSA device, a server that refuses) the game keeps the silent backend.
//
// Clips are decoded when first played, not when named. Long clips (music) are not decoded at all
// but streamed from their file through SDL_mixer's one music stream; a second long clip that
// wants to play while the stream is busy is decoded and mixed like a short one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform::sdl {

class MixerAudioBackend final : public AudioBackend {
 public:
  static constexpr int kVoices = 32;
  static constexpr double kStreamSeconds = 30;  // clips longer than this stream from their file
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
  void release_idle() override;

  // What a test can ask: clips decoded now, and whether the music stream plays `voice`.
  int decoded_count() const;
  bool streaming(VoiceId voice) const { return voice != kNoVoice && voice == music_voice_; }

 private:
  struct Clip {
    std::filesystem::path file;
    double seconds = 0;
    bool stream = false;
    Mix_Chunk* chunk = nullptr;  // decoded on first play
  };
  // Voice ids carry their mixer channel in the low byte (kMusicChannel for the stream); a
  // channel's current id tells whether an older id still owns it.
  static constexpr VoiceId kMusicChannel = 0xFF;
  int channel_of(VoiceId voice) const;
  Mix_Chunk* decoded(Clip& clip);
  VoiceId play_stream(Clip& clip, float volume, bool loop);
  void stop_stream();

  bool opened_ = false;
  std::string error_;
  int frequency_ = 0;
  int bytes_per_second_ = 0;
  std::vector<Clip> clips_;
  std::vector<VoiceId> channel_voice_;
  Mix_Music* music_ = nullptr;
  VoiceId music_voice_ = kNoVoice;
  VoiceId next_serial_ = 1;
};

// Opens the mixer and hands it to engine.audio(); false (reported once) when it cannot open.
bool install_sdl_audio(Engine& engine);

}  // namespace platform::sdl
