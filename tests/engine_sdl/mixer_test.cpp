/*
 * Runs the SDL_mixer audio backend against generated sound files on SDL's dummy driver. A test
 * loads a file to get a clip, plays the clip to get a voice, and then asks about the voice or
 * stops it. Loading only names a clip; its sound is either decoded when played or, for one long
 * track at a time, streamed from the file. The tests follow that split through decoded_count() and
 * streaming(), and one goes through the engine's AudioSource instead. The fixture must set the
 * driver and asset variables before a backend is opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "harness/harness.h"
#include "platform/audio.h"
#include "platform/sdl/mixer_audio.h"

namespace {

using platform::kNoClip;
using platform::kNoVoice;
using platform::sdl::MixerAudioBackend;

// Writes a plain WAV file: a 44-byte header, then mono 16-bit samples. Its length follows from the
// sample count, so 30 seconds at 22050 samples a second give 661500 samples.
void write_wav(const std::filesystem::path& file, double seconds) {
  const int rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  // WAV numbers are little-endian, so the bytes are put out lowest first whatever the host's own
  // order is.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file, so it is the other 36 header bytes
  // plus 2 bytes a sample. For 30 seconds that is 36 + 1323000 = 1323036.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long: PCM, one channel, sample rate, bytes a second, bytes a
  // sample frame and bits a sample. The rate times 2 and the 2 after it must agree with mono
  // 16-bit, or a reader would work out a wrong length.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // A sawtooth that climbs from 0 to 49 * 300 = 14700 and starts over, well inside the signed
  // 16-bit range. Repeating after 50 samples makes it 22050 / 50 = 441 Hz.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 300));
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // No sound card here or in CI: the dummy driver plays into nothing at real speed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(assets_.path() / "sfx");
    // At real speed half a minute far outlasts a test, so a voice that is no longer playing was
    // stopped and did not simply run out.
    write_wav(assets_.path() / "sfx" / "long.wav", 30.0);
    std::filesystem::create_directories(assets_.path() / "music");
    write_wav(assets_.path() / "music" / "track.wav", 40.0);
    setenv("KARVELL_ASSET_DIR", assets_.path().c_str(), 1);
  }
  karvell::testing::TempDir assets_;
};

TEST_F(Mixer, PlaysStopsAndForgetsStaleVoices) {
  MixerAudioBackend backend;
  ASSERT_TRUE(backend.open()) << backend.open_error();
  const auto clip = backend.load(assets_.path() / "sfx" / "long.wav");
  ASSERT_NE(clip, kNoClip);
  EXPECT_NEAR(backend.length(clip), 30.0, 0.01);
  // A missing file gives kNoClip, and playing kNoClip gives kNoVoice, so a failed load can be
  // passed on without a check in between.
  EXPECT_EQ(backend.load(assets_.path() / "sfx" / "absent.wav"), kNoClip);
  EXPECT_EQ(backend.play(kNoClip, 1, false), kNoVoice);

  const auto a = backend.play(clip, 0.5f, false);
  const auto b = backend.play(clip, 0.5f, true);
  ASSERT_NE(a, kNoVoice);
  ASSERT_NE(b, kNoVoice);
  EXPECT_NE(a, b);
  EXPECT_TRUE(backend.is_playing(a));
  EXPECT_TRUE(backend.is_playing(b));
  backend.stop(a);
  EXPECT_FALSE(backend.is_playing(a));
  EXPECT_TRUE(backend.is_playing(b));

  // The channel `a` had is free again; a new voice on it does not bring `a` back to life.
  const auto c = backend.play(clip, 1, false);
  ASSERT_NE(c, kNoVoice);
  EXPECT_FALSE(backend.is_playing(a));
  // Stopping through the old handle must leave `c` alone even if `c` now sits on the same channel.
  // A voice therefore has to identify one playing, not just a channel.
  backend.stop(a);
  EXPECT_TRUE(backend.is_playing(c));
  backend.stop_all();
  EXPECT_FALSE(backend.is_playing(b));
  EXPECT_FALSE(backend.is_playing(c));
}

TEST_F(Mixer, AllVoicesBusyDropsTheNewSound) {
  MixerAudioBackend backend;
  ASSERT_TRUE(backend.open()) << backend.open_error();
  const auto clip = backend.load(assets_.path() / "sfx" / "long.wav");
  // The voices loop, so none can end and free its place while the rest are being started. With
  // kVoices of them busy, the next play is refused and no running voice is cut off for it.
  for (int i = 0; i < MixerAudioBackend::kVoices; ++i) ASSERT_NE(backend.play(clip, 1, true), kNoVoice) << i;
  EXPECT_EQ(backend.play(clip, 1, false), kNoVoice);
}

TEST_F(Mixer, InstalledBackendServesAudioSources) {
  karvell::testing::Harness h;
  ASSERT_TRUE(platform::sdl::install_sdl_audio(h.engine()));
  EXPECT_EQ(h.engine().audio().backend_name(), "SDL_mixer");
  auto* source = h.scene().Create("Speaker")->AddComponent<platform::AudioSource>();
  // The clip is named relative to the asset directory and without its extension, so "sfx/long"
  // finds sfx/long.wav.
  source->clip = "sfx/long";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(h.engine().audio().clip_length("sfx/long"), 30.0, 0.01);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Mixer, MusicStreamsWhileShortClipsDecodeWhenPlayedAndGoWhenIdle) {
  MixerAudioBackend backend;
  ASSERT_TRUE(backend.open()) << backend.open_error();
  const auto music = backend.load(assets_.path() / "music" / "track.wav");
  const auto sfx = backend.load(assets_.path() / "sfx" / "long.wav");
  ASSERT_NE(music, kNoClip);
  // The length is known although nothing has been decoded yet.
  EXPECT_NEAR(backend.length(music), 40.0, 0.01);
  EXPECT_EQ(backend.decoded_count(), 0) << "naming a clip decodes nothing";

  const auto track = backend.play(music, 0.7f, true);
  ASSERT_NE(track, kNoVoice);
  EXPECT_TRUE(backend.streaming(track));
  EXPECT_TRUE(backend.is_playing(track));
  EXPECT_EQ(backend.decoded_count(), 0) << "music plays from its file";
  backend.set_volume(track, 0.2f);

  // The stream is taken: the same long clip once more is decoded and mixed like a short one.
  const auto second = backend.play(music, 1, false);
  ASSERT_NE(second, kNoVoice);
  EXPECT_FALSE(backend.streaming(second));
  const auto shot = backend.play(sfx, 1, false);
  ASSERT_NE(shot, kNoVoice);
  // One is the track's decoded copy behind `second`, the other is `shot`. The streamed voice adds
  // nothing to the count.
  EXPECT_EQ(backend.decoded_count(), 2);

  // Playing clips keep their sound; stopped ones let it go and decode again when played.
  backend.stop(second);
  backend.release_idle();
  EXPECT_EQ(backend.decoded_count(), 1);
  EXPECT_TRUE(backend.is_playing(shot));
  EXPECT_TRUE(backend.is_playing(track));
  backend.stop(track);
  EXPECT_FALSE(backend.is_playing(track));
  // Stopping `track` gave the stream back, so the same clip streams again rather than being
  // decoded.
  const auto again = backend.play(music, 1, false);
  EXPECT_TRUE(backend.streaming(again));
  backend.stop_all();
  backend.release_idle();
  EXPECT_EQ(backend.decoded_count(), 0);
  EXPECT_TRUE(backend.streaming(backend.play(music, 1, false)));
}

TEST_F(Mixer, OggVorbisDecodesAndStreams) {
  // The game's sounds are Ogg Vorbis; sox makes two here, a short one and one long enough to stream.
  const auto short_ogg = assets_.path() / "sfx" / "tone.ogg";
  const auto long_ogg = assets_.path() / "music" / "tone.ogg";
  for (const auto& [file, seconds] : {std::pair{short_ogg, 0.5}, std::pair{long_ogg, 35.0}}) {
    // The path is quoted for the shell. The tone is a 440 Hz sine in one channel, and error output
    // is thrown away because a failure only skips the test.
    const std::string cmd = "sox -n -r 44100 -c 1 '" + file.string() + "' synth " + std::to_string(seconds) + " sine 440 2>/dev/null";
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(file)) GTEST_SKIP() << "sox not available";
  }
  MixerAudioBackend backend;
  ASSERT_TRUE(backend.open()) << backend.open_error();
  const auto tone = backend.load(short_ogg);
  const auto track = backend.load(long_ogg);
  ASSERT_NE(tone, kNoClip);
  ASSERT_NE(track, kNoClip);
  EXPECT_NEAR(backend.length(tone), 0.5, 0.01);
  const auto a = backend.play(tone, 1, false);
  ASSERT_NE(a, kNoVoice);
  EXPECT_FALSE(backend.streaming(a));
  // Only the short tone is decoded. The 35-second one, started next, streams.
  EXPECT_EQ(backend.decoded_count(), 1);
  const auto b = backend.play(track, 1, true);
  ASSERT_NE(b, kNoVoice);
  EXPECT_TRUE(backend.streaming(b));
  EXPECT_TRUE(backend.is_playing(b));
}

}  // namespace
