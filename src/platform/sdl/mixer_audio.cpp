/*
 * Plays sound clips through SDL_mixer. Short clips are decoded whole and play on numbered
 * channels, while long ones are streamed through the mixer's single music slot. open() has to
 * succeed before load() accepts files; play() then returns a voice id, which the other calls
 * resolve back to a channel or to the stream. A ClipId is an index into clips_, which only grows
 * here, so ids stay valid even after release_idle has dropped the decoded data.
 */
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform::sdl {

namespace {
// Volumes outside 0..1 are clamped, then scaled to the mixer's 0..128: 0.5 gives 64 and 0.3 gives
// 38.
int mixer_volume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudioBackend::~MixerAudioBackend() {
  if (!opened_) return;
  // Playback stops before the chunks are freed, because the mixer reads their samples while they
  // play.
  Mix_HaltChannel(-1);
  stop_stream();
  for (Clip& c : clips_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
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
  // At 44100 Hz, stereo and 16 bits this is 44100 * 2 * 2 = 176400 bytes a second, which load()
  // uses to turn decoded size into length.
  bytes_per_second_ = frequency_ * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  const int allocated = Mix_AllocateChannels(kVoices);
  // Sized by what the mixer really allocated, which may be fewer than kVoices.
  channel_voice_.assign(static_cast<size_t>(allocated), kNoVoice);
  opened_ = true;
  return true;
}

ClipId MixerAudioBackend::load(const std::filesystem::path& file) {
  if (!opened_) return kNoClip;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return kNoClip;
  Clip clip{file};
  if (const auto seconds = read_clip_length(file)) {
    clip.seconds = *seconds;
  } else {
    // A kind of file whose length the header does not tell: decoded now, to know it plays.
    clip.chunk = Mix_LoadWAV(file.c_str());
    if (!clip.chunk) return kNoClip;
    clip.seconds = bytes_per_second_ > 0 ? static_cast<double>(clip.chunk->alen) / bytes_per_second_ : 0;
  }
  // A clip that had to be decoded to learn its length is not streamed, however long it is, as its
  // samples are already in memory.
  clip.stream = !clip.chunk && clip.seconds > kStreamSeconds;
  clips_.push_back(std::move(clip));
  return static_cast<ClipId>(clips_.size() - 1);
}

double MixerAudioBackend::length(ClipId clip) const {
  if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return 0;
  return clips_[static_cast<size_t>(clip)].seconds;
}

// Decodes on first play and keeps the result until release_idle. A failure is not remembered, so
// each later play tries again, but the warning appears once per file.
Mix_Chunk* MixerAudioBackend::decoded(Clip& clip) {
  if (!clip.chunk) {
    clip.chunk = Mix_LoadWAV(clip.file.c_str());
    if (!clip.chunk)
      log::warn_once("audio-decode:" + clip.file.string(),
                     "sound clip " + clip.file.string() + " could not be decoded: " + Mix_GetError());
  }
  return clip.chunk;
}

int MixerAudioBackend::channel_of(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  // The low 8 bits of a voice id are the channel, the rest a serial number: serial 5 on channel 3
  // is 5 * 256 + 3 = 1283. Once serial 9 takes that channel the table holds 2307, so the old id no
  // longer matches and can't touch the new sound.
  const auto channel = static_cast<size_t>(voice & 0xFF);
  return channel < channel_voice_.size() && channel_voice_[channel] == voice ? static_cast<int>(channel) : -1;
}

void MixerAudioBackend::stop_stream() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  music_voice_ = kNoVoice;
}

VoiceId MixerAudioBackend::play_stream(Clip& clip, float volume, bool loop) {
  stop_stream();
  music_ = Mix_LoadMUS(clip.file.c_str());
  if (!music_) {
    log::warn_once("audio-stream:" + clip.file.string(),
                   "sound clip " + clip.file.string() + " could not be streamed: " + Mix_GetError());
    return kNoVoice;
  }
  // Set before it starts, so that the first samples already have the volume.
  Mix_VolumeMusic(mixer_volume(volume));
  if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
    stop_stream();
    return kNoVoice;
  }
  music_voice_ = (next_serial_++ << 8) | kMusicChannel;
  return music_voice_;
}

VoiceId MixerAudioBackend::play(ClipId clip, float volume, bool loop) {
  if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return kNoVoice;
  Clip& c = clips_[static_cast<size_t>(clip)];
  // A long clip asked for while another is streaming does not cut it off; it is decoded whole and
  // takes an ordinary channel below.
  if (c.stream && !is_playing(music_voice_)) return play_stream(c, volume, loop);
  // Choose the channel here rather than letting the mixer pick one, so that its volume is set
  // before the first sample plays.
  for (size_t ch = 0; ch < channel_voice_.size(); ++ch) {
    const int channel = static_cast<int>(ch);
    // The mixer is asked, not channel_voice_, since a sound that ends by itself leaves its id in
    // the table until the channel is reused.
    if (Mix_Playing(channel)) continue;
    Mix_Chunk* chunk = decoded(c);
    if (!chunk) return kNoVoice;
    Mix_Volume(channel, mixer_volume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
    const VoiceId id = (next_serial_++ << 8) | ch;
    channel_voice_[ch] = id;
    return id;
  }
  return kNoVoice;
}

bool MixerAudioBackend::is_playing(VoiceId voice) const {
  if (streaming(voice)) return Mix_PlayingMusic() != 0;
  const int channel = channel_of(voice);
  return channel >= 0 && Mix_Playing(channel);
}

void MixerAudioBackend::stop(VoiceId voice) {
  if (streaming(voice)) {
    stop_stream();
    return;
  }
  const int channel = channel_of(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channel_voice_[static_cast<size_t>(channel)] = kNoVoice;
}

void MixerAudioBackend::set_volume(VoiceId voice, float volume) {
  if (streaming(voice)) {
    Mix_VolumeMusic(mixer_volume(volume));
    return;
  }
  const int channel = channel_of(voice);
  if (channel >= 0) Mix_Volume(channel, mixer_volume(volume));
}

void MixerAudioBackend::stop_all() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  std::fill(channel_voice_.begin(), channel_voice_.end(), kNoVoice);
  stop_stream();
}

// Frees the samples of clips that no channel is playing; the next play decodes them again.
void MixerAudioBackend::release_idle() {
  if (!opened_) return;
  for (Clip& c : clips_) {
    if (!c.chunk) continue;
    bool playing = false;
    // Both tests are needed: Mix_GetChunk still returns a channel's last chunk after it has
    // finished.
    for (int ch = 0; ch < static_cast<int>(channel_voice_.size()) && !playing; ++ch)
      playing = Mix_Playing(ch) && Mix_GetChunk(ch) == c.chunk;
    if (playing) continue;
    Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
  }
  if (music_ && !Mix_PlayingMusic()) stop_stream();
}

int MixerAudioBackend::decoded_count() const {
  return static_cast<int>(std::count_if(clips_.begin(), clips_.end(), [](const Clip& c) { return c.chunk != nullptr; }));
}

// Ownership of the backend passes to the engine's audio, and set_backend's answer is returned
// unchanged.
bool install_sdl_audio(Engine& engine) { return engine.audio().set_backend(std::make_unique<MixerAudioBackend>()); }

}  // namespace platform::sdl
