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

void write_wav(const std::filesystem::path& file, double seconds) {
  const int rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 300));
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // No sound card here or in CI: the dummy driver plays into nothing at real speed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(assets_.path() / "sfx");
    write_wav(assets_.path() / "sfx" / "long.wav", 30.0);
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
  for (int i = 0; i < MixerAudioBackend::kVoices; ++i) ASSERT_NE(backend.play(clip, 1, true), kNoVoice) << i;
  EXPECT_EQ(backend.play(clip, 1, false), kNoVoice);
}

TEST_F(Mixer, InstalledBackendServesAudioSources) {
  karvell::testing::Harness h;
  ASSERT_TRUE(platform::sdl::install_sdl_audio(h.engine()));
  EXPECT_EQ(h.engine().audio().backend_name(), "SDL_mixer");
  auto* source = h.scene().Create("Speaker")->AddComponent<platform::AudioSource>();
  source->clip = "sfx/long";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(h.engine().audio().clip_length("sfx/long"), 30.0, 0.01);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
