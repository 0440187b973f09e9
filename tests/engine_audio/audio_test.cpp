/*
 * Exercises sound playback from both ends: tests start, stop and adjust an AudioSource, then read
 * the result from the source, the audio service and the null backend. The fixture writes short WAV
 * files into a temporary folder, points the asset directory at it, and only then builds the
 * harness with one speaker object. Sounds end by unscaled time, so tests step frames to pass a
 * clip's length instead of waiting. Log lines land in a global list, which lets tests count how
 * often a problem is reported. The last test needs no fixture and reads clip lengths straight from
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace {

using platform::Audio;
using platform::AudioGroup;
using platform::AudioSource;
using platform::NullAudioBackend;

// 16-bit mono PCM.
void write_wav(const std::filesystem::path& file, double seconds, int rate = 8000) {
  // The cast drops any fraction of a sample: 0.5 s at 8000 Hz gives 4000 samples and so 8000 data
  // bytes.
  const auto samples = static_cast<uint32_t>(seconds * rate);
  const uint32_t data = samples * 2;
  std::ofstream out(file, std::ios::binary);
  // Both helpers emit the low byte first by shifting, so the file is little-endian, as WAV
  // requires, whatever the host's byte order.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
  out.write("RIFF", 4);
  u32(36 + data);
  out.write("WAVE", 4);
  // An extra chunk before "fmt " and "data", as some tools write.
  out.write("LIST", 4);
  u32(3);
  out.write("abc", 3);
  // RIFF chunks start at even offsets. The size field says 3, so this pad byte is not counted, and
  // a reader that skips exactly 3 bytes would misread the next chunk's name.
  out.put(0);
  out.write("fmt ", 4);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  // Bytes per second: one channel of 2-byte samples, so 8000 Hz gives 16000. Dividing 8000 data
  // bytes by it gives back 0.5 s.
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data);
  // A sawtooth that repeats every 40 samples and peaks at 39 * 400 = 15600, inside the signed
  // 16-bit range.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 40) * 400));
}

// Global because the sink is a plain function with no object to write to. It outlives each test,
// so SetUp has to empty it.
std::vector<std::string> g_log;
// Makes an owned string from the view, since the text behind the view need not outlive the call.
void capture(std::string_view line) { g_log.emplace_back(line); }

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(assets_.path() / "sfx");
    write_wav(assets_.path() / "sfx" / "click.wav", 0.5);
    write_wav(assets_.path() / "sfx" / "shot.wav", 0.25);
    // Set before the harness exists, so the engine cannot look for assets anywhere else during its
    // start.
    setenv("KARVELL_ASSET_DIR", assets_.path().c_str(), 1);
    g_log.clear();
    // Forgets which once-only messages were already logged. Otherwise a message used up by an
    // earlier test in this process would be missing from the log counts.
    platform::log::reset_once_keys();
    platform::log::set_sink(capture);
    harness_ = std::make_unique<karvell::testing::Harness>();
    source_ = harness_->scene().Create("Speaker")->AddComponent<AudioSource>();
    source_->clip = "sfx/click";
  }
  void TearDown() override {
    // The engine shuts down while the sink is still installed and the temporary assets still
    // exist; the sink is removed only afterwards.
    harness_.reset();
    platform::log::set_sink(nullptr);
  }
  platform::Engine& engine() { return harness_->engine(); }
  Audio& audio() { return engine().audio(); }
  // A cast to a reference throws std::bad_cast if some other backend is installed, so a test
  // cannot go on with the wrong one.
  NullAudioBackend& null_backend() { return dynamic_cast<NullAudioBackend&>(audio().backend()); }
  void step(double seconds) { harness_->step_seconds(seconds, 0.01f); }

  karvell::testing::TempDir assets_;
  std::unique_ptr<karvell::testing::Harness> harness_;
  // Owned by the speaker object in the harness's scene. It dangles once that object is destroyed
  // or the harness is reset.
  AudioSource* source_ = nullptr;
};

TEST_F(AudioTest, PlayLastsForTheClipLengthOnRealTime) {
  EXPECT_EQ(audio().backend_name(), "null");
  EXPECT_NEAR(audio().clip_length("sfx/click"), 0.5, 1e-6);
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  // The game's pause does not pause sound.
  engine().time.timeScale = 0;
  step(0.4);
  EXPECT_TRUE(source_->isPlaying());
  // 0.4 + 0.2 = 0.6 s of real time, past the 0.5 s clip. Game time stands still here, so a voice
  // timed by it would never end.
  step(0.2);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(audio().voice_count(), 0);
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
  source_->loop = true;
  source_->Play();
  // Six times the clip's length, so only looping can keep it playing.
  step(3.0);
  EXPECT_TRUE(source_->isPlaying());
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(null_backend().playing_count(), 0);
}

TEST_F(AudioTest, OneShotsOverlapAndPlayRestartsOnlyTheMainClip) {
  source_->PlayOneShot("sfx/shot");
  source_->PlayOneShot("sfx/shot");
  source_->Play();
  source_->Play();  // restarts: still one main voice
  // Two overlapping shots plus one click.
  EXPECT_EQ(null_backend().playing_count(), 3);
  step(0.3);  // the shots (0.25 s) are over, the click (0.5 s) is not
  EXPECT_EQ(null_backend().playing_count(), 1);
  EXPECT_TRUE(source_->isPlaying());
  source_->PlayOneShot("sfx/shot");
  source_->Stop();  // stops one-shots too
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(null_backend().playing_count(), 0);

  // A one-shot alone counts as playing.
  source_->PlayOneShot("sfx/shot");
  EXPECT_TRUE(source_->isPlaying());
  step(0.3);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, VolumeIsSourceTimesScaleTimesGroupAndFollowsChanges) {
  source_->group = AudioGroup::Combat;
  source_->volume = 0.8f;
  audio().set_group_volume(AudioGroup::Combat, 0.5f);
  source_->loop = true;
  source_->Play();
  source_->PlayOneShot("sfx/shot", 0.5f);
  ASSERT_EQ(audio().voice_count(), 2);
  auto& backend = null_backend();
  // Voice ids start at 1 and go up in play order.
  EXPECT_FLOAT_EQ(backend.volume(1), 0.4f);
  // The main voice is 0.8 source * 0.5 group = 0.4. The one-shot multiplies in its own 0.5 scale
  // as well, which gives 0.2.
  EXPECT_FLOAT_EQ(backend.volume(2), 0.2f);

  source_->volume = 0.4f;
  // The source's volume is a plain field, so voices are given a frame to pick up the change. Group
  // volume goes through a setter and is expected to reach running voices without a step.
  step(0.02);
  EXPECT_FLOAT_EQ(backend.volume(1), 0.2f);
  EXPECT_FLOAT_EQ(backend.volume(2), 0.1f);

  audio().set_group_volume(AudioGroup::Music, 0.0f);  // another group: no effect
  EXPECT_FLOAT_EQ(backend.volume(1), 0.2f);
  audio().set_group_volume(AudioGroup::Combat, 2.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(audio().group_volume(AudioGroup::Combat), 1.0f);
  EXPECT_FLOAT_EQ(backend.volume(1), 0.4f);
  source_->volume = 5.0f;  // clamped too
  step(0.02);
  EXPECT_FLOAT_EQ(backend.volume(1), 1.0f);
}

TEST_F(AudioTest, MissingClipIsSilentAndReportedOnce) {
  source_->clip = "sfx/nothing_here";
  source_->Play();
  source_->Play();
  source_->PlayOneShot("sfx/nothing_here");
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(audio().clip_length("sfx/nothing_here"), 0.0);
  // Three attempts, one line. It has to be an ASSERT because the next check indexes the first
  // entry.
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_NE(g_log[0].find("sfx/nothing_here"), std::string::npos);

  source_->clip = "";  // no clip set: silent, nothing to report
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(AudioTest, DeactivatedOrDestroyedSourcesFallSilent) {
  source_->loop = true;
  source_->Play();
  source_->gameObject().SetActive(false);
  // The source answers at once, while the backend's voice is checked only after frames have run.
  EXPECT_FALSE(source_->isPlaying());
  step(0.02);
  EXPECT_EQ(null_backend().playing_count(), 0);
  source_->Play();  // an inactive source does not start
  EXPECT_EQ(null_backend().playing_count(), 0);

  source_->gameObject().SetActive(true);
  source_->Play();
  source_->PlayOneShot("sfx/shot");
  harness_->scene().Destroy(&source_->gameObject());
  // The object is freed during this step and source_ dangles from here on, so the checks go
  // through the service and the backend.
  step(0.02);
  EXPECT_EQ(null_backend().playing_count(), 0);
  EXPECT_EQ(audio().voice_count(), 0);
}

TEST_F(AudioTest, AllVoicesBusyDropsTheNewSound) {
  // Room for two voices. The clock callback reads the engine's unscaled time, so voices of this
  // backend also end by stepping frames.
  auto small = std::make_unique<NullAudioBackend>([this] { return engine().time.unscaledTime; }, 2);
  ASSERT_TRUE(audio().set_backend(std::move(small)));
  for (int i = 0; i < 3; ++i) source_->PlayOneShot("sfx/click");
  EXPECT_EQ(audio().voice_count(), 2);
  // Longer than the 0.5 s clip, so both voices are free again and the next sound finds room.
  step(0.6);
  source_->PlayOneShot("sfx/click");
  EXPECT_EQ(audio().voice_count(), 1);
}

// Refuses to open. Its name differs from the null backend's, so the test would notice if it were
// adopted anyway.
class FailingBackend final : public platform::AudioBackend {
 public:
  bool open() override { return false; }
  std::string_view name() const override { return "broken"; }
  platform::ClipId load(const std::filesystem::path&) override { return 0; }
  double length(platform::ClipId) const override { return 0; }
  platform::VoiceId play(platform::ClipId, float, bool) override { return 1; }
  bool is_playing(platform::VoiceId) const override { return false; }
  void stop(platform::VoiceId) override {}
  void set_volume(platform::VoiceId, float) override {}
  void stop_all() override {}
};

TEST_F(AudioTest, BackendThatCannotOpenLeavesTheNullOneInPlace) {
  EXPECT_FALSE(audio().set_backend(std::make_unique<FailingBackend>()));
  // The second failure must add no second log line; the count below covers both attempts.
  EXPECT_FALSE(audio().set_backend(std::make_unique<FailingBackend>()));
  EXPECT_EQ(audio().backend_name(), "null");
  EXPECT_EQ(g_log.size(), 1u);
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
}

TEST(ClipLength, ReadsWavAndOggHeadersAndRejectsOtherFiles) {
  karvell::testing::TempDir dir;
  // 1.25 * 22050 is 27562.5, cut to 27562 samples or about 1.24998 s, hence the looser tolerance.
  write_wav(dir.path() / "a.wav", 1.25, 22050);
  EXPECT_NEAR(platform::read_clip_length(dir.path() / "a.wav").value_or(-1), 1.25, 1e-3);

  // Begins with the Ogg page marker but holds no valid page. The unnamed stream closes at the end
  // of the statement, so the bytes are on disk before the file is read.
  std::ofstream(dir.path() / "junk.ogg") << "OggS but nothing else";
  std::ofstream(dir.path() / "text.wav") << "hello";
  EXPECT_FALSE(platform::read_clip_length(dir.path() / "junk.ogg"));
  EXPECT_FALSE(platform::read_clip_length(dir.path() / "text.wav"));
  EXPECT_FALSE(platform::read_clip_length(dir.path() / "absent.wav"));

  // A file the header reader does not understand still plays, for the default length.
  NullAudioBackend backend([] { return 0.0; });
  const auto junk = backend.load(dir.path() / "junk.ogg");
  ASSERT_NE(junk, platform::kNoClip);
  EXPECT_EQ(backend.length(junk), NullAudioBackend::kDefaultLength);
  EXPECT_EQ(backend.load(dir.path() / "absent.wav"), platform::kNoClip);

  // A real Ogg Vorbis file, when sox is there to make one.
  const auto ogg = dir.path() / "tone.ogg";
  const std::string cmd = "sox -n -r 44100 -c 2 '" + ogg.string() + "' synth 0.7 sine 440 2>/dev/null";
  // The skip returns from the test at this point, so the checks above have run even on a machine
  // without sox.
  if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(ogg)) GTEST_SKIP() << "sox not available";
  EXPECT_NEAR(platform::read_clip_length(ogg).value_or(-1), 0.7, 0.01);
}

}  // namespace
