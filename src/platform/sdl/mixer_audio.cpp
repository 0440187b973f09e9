#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {

MixerAudioBackend::~MixerAudioBackend() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::open() {
  if (opened_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error_ = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency_, &format, &channels);
  bytes_per_second_ = frequency_ * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  const int allocated = Mix_AllocateChannels(kVoices);
  channel_voice_.assign(static_cast<size_t>(allocated), kNoVoice);
  opened_ = true;
  return true;
}

ClipId MixerAudioBackend::load(const std::filesystem::path& file) {
  if (!opened_) return kNoClip;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) return kNoClip;
  chunks_.push_back(chunk);
  return static_cast<ClipId>(chunks_.size() - 1);
}

double MixerAudioBackend::length(ClipId clip) const {
  if (clip < 0 || static_cast<size_t>(clip) >= chunks_.size() || bytes_per_second_ <= 0) return 0;
  return static_cast<double>(chunks_[static_cast<size_t>(clip)]->alen) / bytes_per_second_;
}

int MixerAudioBackend::channel_of(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  const auto channel = static_cast<size_t>(voice & 0xFF);
  return channel < channel_voice_.size() && channel_voice_[channel] == voice ? static_cast<int>(channel) : -1;
}

VoiceId MixerAudioBackend::play(ClipId clip, float volume, bool loop) {
  if (clip < 0 || static_cast<size_t>(clip) >= chunks_.size()) return kNoVoice;
  // Choose the channel here rather than letting the mixer pick one, so that its volume is set
  // before the first sample plays.
  for (size_t ch = 0; ch < channel_voice_.size(); ++ch) {
    const int channel = static_cast<int>(ch);
    if (Mix_Playing(channel)) continue;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunks_[static_cast<size_t>(clip)], loop ? -1 : 0) < 0) return kNoVoice;
    const VoiceId id = (next_serial_++ << 8) | ch;
    channel_voice_[ch] = id;
    return id;
  }
  return kNoVoice;
}

bool MixerAudioBackend::is_playing(VoiceId voice) const {
  const int channel = channel_of(voice);
  return channel >= 0 && Mix_Playing(channel);
}

void MixerAudioBackend::stop(VoiceId voice) {
  const int channel = channel_of(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channel_voice_[static_cast<size_t>(channel)] = kNoVoice;
}

void MixerAudioBackend::set_volume(VoiceId voice, float volume) {
  const int channel = channel_of(voice);
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::stop_all() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  std::fill(channel_voice_.begin(), channel_voice_.end(), kNoVoice);
}

bool install_sdl_audio(Engine& engine) { return engine.audio().set_backend(std::make_unique<MixerAudioBackend>()); }

}  // namespace platform::sdl
