/*
 * Covers session recording and replay: the file format, playback to the same state, and the
 * restoring of the starting files. A recording holds the seed, the frames with their input, and
 * the text measurements, because layout depends on text width and decides what a tap hits. The
 * playback test records a short session with one Harness, writes and decodes it, then plays it in
 * a new Harness with the same widgets. The same seed must then draw the same random number, and
 * removing the measurements must make the tap miss.
 */
#include "platform/replay.h"

#include <gtest/gtest.h>

#include <fstream>

#include "harness/harness.h"
#include "platform/input.h"
#include "platform/ui/factory.h"
#include "platform/ui/query.h"

namespace fs = std::filesystem;
using karvell::testing::Harness;
using namespace platform;

namespace {

// Fills the parts of a Replay with values that are easy to lose: a seed wider than 32 bits, an
// argument with a space, a negative time stamp, an empty save, a zero frame time and a negative
// key code.
Replay sample() {
  Replay r;
  r.seed = 0xFEEDFACECAFEull;
  r.args = {"--sector", "3", "--load", "quicksave 1"};
  r.no_sound_frame = 2;
  r.commands = {{1, false, "speed 2; step 1"}, {3, true, "money 0 100\nwar 2\n"}};
  r.prefs = std::string("{\"format\": 1, \"values\": {}}\n");
  // The explicit length of 6 keeps the bytes after the embedded NUL; built from the pointer alone,
  // the string would end after four.
  r.saves = {{"quicksave 1.kvf", 1798014845123456789, std::string("\x89KVF\0\x01", 6)}, {"notes.txt", -5, ""}};
  MeasurerAnswers approx;
  // Sizes are keyed by their bit pattern, so a lookup matches exactly and does not depend on float
  // comparison.
  approx.widths[{"Привет", std::bit_cast<uint32_t>(11.0f), false}] = 36.3f;
  approx.line_heights[std::bit_cast<uint32_t>(11.0f)] = 13.2f;
  MeasurerAnswers fonts;
  fonts.first_frame = 2;
  fonts.widths[{"", 0, true}] = 0;
  r.measurers = {approx, fonts};
  r.frames = {{1 / 60.0f, 1600, 900, {}},
              {0.0171f, 1600, 900, {PointerDown{0, {10, 20}}, PointerMove{0, {11.5f, 20}}, PointerUp{0, {12, 21}}}},
              {0.0f, 1280, 720, {Wheel{-1, {3, 4}}, KeyDown{Key::Escape, 27}, KeyUp{Key::Other, -9}, TextEntered{"ё"}}},
              {0.25f, 1280, 720, {WindowResized{640, 360}, QuitRequested{}}}};
  r.final_hash = "0123456789abcdef";
  return r;
}

// A button placed after a label in a row: where it stands depends on how wide the label is.
struct Row {
  int clicks = 0;
  uint32_t drawn = 0;
  // The click listener captures this, so a Row has to stay at its address for as long as its
  // button can be clicked.
  explicit Row(Engine& e) {
    GameObject* row = &ui::make_image(e.ui().canvas(), "Row")->gameObject();
    ui::rect(row)->sizeDelta = {700, 40};
    auto* group = row->AddComponent<LayoutGroup>();
    group->axis = LayoutGroup::Axis::Horizontal;
    group->stretch_children = true;
    Text* label = ui::make_text(row, "Label", "A label of some length", 11);
    label->fit_width = true;
    Button* go = ui::make_button(row, "Go", "Go");
    ui::rect(&go->gameObject())->sizeDelta = {60, 40};
    go->onClick.AddListener([this, &e] {
      ++clicks;
      // The draw makes the click depend on the state of the random generator: one draw more or
      // less before it would give another number.
      drawn = static_cast<uint32_t>(e.random().Range(0, 1 << 30));
    });
  }
};

// The window's fonts: twice as wide as the headless estimate.
class WideFont final : public TextMeasurer {
 public:
  // Doubling the label's width pushes the button after it to the right, far enough that a tap
  // aimed with one measurer misses under the other.
  float width(std::string_view t, float px, bool bold) const override { return 2 * ApproxTextMeasurer().width(t, px, bold); }
  float line_height(float px) const override { return ApproxTextMeasurer().line_height(px); }
};

}  // namespace

TEST(SessionReplay, FileRoundTripsEveryPart) {
  const Replay r = sample();
  const auto bytes = encode_replay(r);
  auto back = decode_replay(bytes);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->args, r.args);
  EXPECT_EQ(back->no_sound_frame, 2);
  ASSERT_EQ(back->commands.size(), 2u);
  EXPECT_EQ(back->commands[1].before_frame, 3u);
  EXPECT_TRUE(back->commands[1].script);
  EXPECT_EQ(back->commands[0].text, "speed 2; step 1");
  EXPECT_EQ(back->prefs, r.prefs);
  ASSERT_EQ(back->saves.size(), 2u);
  EXPECT_EQ(back->saves[0].bytes, r.saves[0].bytes);
  EXPECT_EQ(back->saves[1].mtime_ns, -5);
  ASSERT_EQ(back->measurers.size(), 2u);
  EXPECT_EQ(back->measurers[0].widths, r.measurers[0].widths);
  EXPECT_EQ(back->measurers[0].line_heights, r.measurers[0].line_heights);
  EXPECT_EQ(back->measurers[1].first_frame, 2u);
  ASSERT_EQ(back->frames.size(), r.frames.size());
  for (size_t i = 0; i < r.frames.size(); ++i) {
    // Compared as bits because playback needs the same float, not a close one.
    EXPECT_EQ(std::bit_cast<uint32_t>(back->frames[i].dt), std::bit_cast<uint32_t>(r.frames[i].dt)) << i;
    EXPECT_EQ(back->frames[i].screen_width, r.frames[i].screen_width) << i;
    EXPECT_EQ(back->frames[i].screen_height, r.frames[i].screen_height) << i;
    // Encoding a one-frame replay compares the frame's input events through their bytes, whatever
    // kinds of event it holds.
    EXPECT_EQ(encode_replay(Replay{.frames = {back->frames[i]}}), encode_replay(Replay{.frames = {r.frames[i]}})) << i;
  }
  EXPECT_EQ(back->final_hash, r.final_hash);
  EXPECT_EQ(encode_replay(*back), bytes);
}

TEST(SessionReplay, DamagedFilesAreRefused) {
  const auto good = encode_replay(sample());
  // The cuts start at length 0, so the empty file is covered, and the step of 3 keeps the number
  // of decodes down.
  for (size_t n = 0; n < good.size(); n += 3) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_FALSE(decode_replay(cut)) << "cut at " << n;
  }
  for (size_t i = 0; i < good.size(); ++i) {
    auto flipped = good;
    // One flipped bit in any byte must be noticed, also where the changed value would be a
    // plausible number or letter.
    flipped[i] ^= 0x40;
    EXPECT_FALSE(decode_replay(flipped)) << "byte " << i;
  }
}

TEST(SessionReplay, ASessionPlaysBackToTheSameStateWithTheFontsItMeasured) {
  Replay recorded;
  uint32_t drawn = 0;
  {
    Harness h(77);
    Engine& e = h.engine();
    auto& recorder = e.service<SessionRecorder>();
    recorder.start(77, {"--scene", "0"});
    Row row(e);
    // Swapped in after recording has started, so the recording gets a second set of measurements
    // beside the first.
    e.ui().set_text_measurer(std::make_unique<WideFont>());  // the window opens
    h.step_frames(2);
    // Lays out with the new fonts before the rectangle is read, so the tap is aimed at the middle
    // of where the button now stands.
    e.ui().layout();
    auto at = e.ui().screen_rect(ui::find(e.scene(), "Canvas/Row/Go"));
    ASSERT_TRUE(at);
    e.input().tap({at->x + at->w / 2, at->y + at->h / 2});
    h.step_frames(3);
    e.screen_width = 1280;
    e.screen_height = 720;
    // Frames total 2 + 3 + 1 = 6, and only the last has its own length and the new screen size.
    h.step_frames(1, 0.05f);
    ASSERT_EQ(row.clicks, 1);
    drawn = row.drawn;
    ASSERT_TRUE(recorder.write(h.data_dir() / "session.kvr", "hash"));
    auto bytes = e.files().read_bytes(h.data_dir() / "session.kvr");
    ASSERT_TRUE(bytes);
    auto decoded = decode_replay(*bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    recorded = std::move(*decoded);
  }
  ASSERT_EQ(recorded.frames.size(), 6u);
  EXPECT_EQ(recorded.measurers.size(), 2u) << "the headless estimate, then the window's fonts";
  EXPECT_EQ(recorded.frames.back().screen_width, 1280);
  EXPECT_EQ(recorded.frames.back().dt, 0.05f);

  // Builds the same Row in a fresh Harness seeded from the recording, prepares the replay before
  // the first frame and then plays the frames in order. The returned values are the clicks, the
  // number drawn, the measurements that were not found, and the clock.
  auto play = [&](const Replay& r) {
    Harness h(r.seed);
    Row row(h.engine());
    EXPECT_TRUE(prepare_replay(h.engine(), r));
    for (size_t i = 0; i < r.frames.size(); ++i) play_frame(h.engine(), r, i);
    return std::make_tuple(row.clicks, row.drawn, replay_measure_misses(h.engine()), h.engine().time.unscaledTime);
  };
  auto [clicks, again, misses, time] = play(recorded);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(again, drawn) << "the same seed draws the same number";
  EXPECT_EQ(misses, 0u);
  // Five default frames of 1/60 s and one of 0.05 s, about 0.133 s in all.
  EXPECT_FLOAT_EQ(static_cast<float>(time), 5.0f / 60.0f + 0.05f);

  // Without what the fonts measured, the button stands elsewhere and the tap misses it.
  Replay estimated = recorded;
  estimated.measurers.clear();
  EXPECT_EQ(std::get<0>(play(estimated)), 0);
}

TEST(SessionReplay, TheStartingFilesAreRestoredInsideTheDataFolder) {
  Replay r = sample();
  // A save name that tries to climb out of the folder. The leading dots and the slashes become
  // underscores, giving "___.._escape.kvf" inside the saves folder.
  r.saves.push_back({"../../escape.kvf", 0, "x"});
  Harness h;
  ASSERT_TRUE(prepare_replay(h.engine(), r));
  const fs::path saves = h.data_dir() / "savefileskv";
  std::ifstream prefs(h.data_dir() / "prefs.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(prefs), {}), *r.prefs);
  EXPECT_TRUE(fs::exists(saves / "quicksave 1.kvf"));
  EXPECT_TRUE(fs::exists(saves / "___.._escape.kvf")) << "a name from the file stays one file name";
  EXPECT_FALSE(fs::exists(h.data_dir().parent_path() / "escape.kvf"));
  // The nanoseconds are first cast to the system clock's own tick, which may be coarser, and then
  // converted to the file clock, so both sides are rounded alike.
  EXPECT_EQ(fs::last_write_time(saves / "quicksave 1.kvf"),
            std::chrono::file_clock::from_sys(std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(1798014845123456789)))));
}
