#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "console/console.h"
#include "console/state_file.h"
#include "harness/harness.h"
#include "persistence/game_start.h"
#include "platform/input.h"
#include "platform/ui/query.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/widgets.h"
#include "world/loader.h"
#include "world/scenes.h"

namespace karvell::testing {
namespace {

using nlohmann::json;

json read_state(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return json::parse(in);
}

const json* widget(const json& state, const std::string& path) {
  for (const json& w : state["widgets"])
    if (w["path"] == path) return &w;
  return nullptr;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// What a script outside the window reads must be what the console reports, and a press at the
// place it gives for a widget must reach that widget, or be flagged as covered.
TEST(StateFile, ListsWhatTheConsoleListsWithPlacesThatAPressReaches) {
  Harness h(1, /*with_game_scenes=*/true);
  const std::filesystem::path file = h.data_dir() / "state.json";
  attach_state_file(h.engine(), file);
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  h.step_seconds(2.5);

  json state = read_state(file);
  ASSERT_TRUE(state.is_object());
  EXPECT_TRUE(state["settled"]);
  EXPECT_EQ(state["scene"]["index"], kLanguageSceneIndex);
  Console console(h.engine());
  std::ostringstream out, err;
  ASSERT_TRUE(console.run_line("texts", out, err));
  // The file is of the last write; nothing changed on the screen since, so it matches now.
  EXPECT_EQ(state["texts"].get<std::vector<std::string>>(), lines_of(out.str()));

  const json* eng = widget(state, "LoadScripts/buttons/btn_eng");
  ASSERT_TRUE(eng);
  EXPECT_TRUE((*eng)["reachable"]);
  const auto rect = (*eng)["rect"].get<std::vector<float>>();
  h.tap_screen({rect[0] + rect[2] / 2, rect[1] + rect[3] / 2});
  h.step_seconds(2.5);

  // The main menu's start screen lies under the privacy panel: listed, but not reachable.
  state = read_state(file);
  EXPECT_TRUE(state["settled"]);
  const json* start = widget(state, "MainMenu/StartScreen/btn_touch");
  const json* agree = widget(state, "MainMenu/mm_privacypanel/Box/tgl_agree");
  ASSERT_TRUE(start && agree) << state["texts"].dump(1);
  EXPECT_FALSE((*start)["reachable"]);
  EXPECT_TRUE((*agree)["reachable"]);
  EXPECT_EQ(state["dump"]["profile"]["lang_id"], 1);
  EXPECT_FALSE(state["dump"].contains("objects"));

  // Every write replaced the file whole: no temporary file stays beside it.
  for (const auto& entry : std::filesystem::directory_iterator(h.data_dir()))
    EXPECT_EQ(entry.path().filename().string().find("state.json.tmp"), std::string::npos) << entry.path();
}

// A widget that moves every frame never settles: it is written marked unsettled about once a
// second; once it stands still a settled state follows within the settling time, then one about
// every refresh interval.
TEST(StateFile, WritesSettledStatesOnlyOnceTheWidgetsStandStill) {
  Harness h(1);
  const std::filesystem::path file = h.data_dir() / "state.json";
  platform::Engine& e = h.engine();
  platform::GameObject* box = platform::ui::create(e.ui().canvas(), "box");
  platform::ui::make_button(box, "btn", "go");
  bool moving = true;
  float x = 0;
  e.add_hook(platform::Phase::Update, [&] {
    if (moving) platform::ui::rect(box)->anchoredPosition = {x += 1, 0};
  });
  attach_state_file(e, file);

  struct Write {
    uint64_t seq;
    bool settled;
    double at;
  };
  std::vector<Write> writes;
  uint64_t last_seq = 0;
  auto watch = [&](double seconds) {
    for (double end = e.time.unscaledTime + seconds; e.time.unscaledTime < end;) {
      h.step_frames(1);
      json s = read_state(file);
      if (s.is_object() && s["seq"] != last_seq) {
        last_seq = s["seq"];
        writes.push_back({s["seq"], s["settled"], s["real_time"]});
      }
    }
  };
  watch(3.05);
  // The first frame writes at once, then about every second.
  ASSERT_EQ(writes.size(), 4u);
  for (const Write& w : writes) EXPECT_FALSE(w.settled);
  EXPECT_NEAR(writes[1].at - writes[0].at, 1.0, 0.05);

  moving = false;
  const double stopped = e.time.unscaledTime;
  writes.clear();
  watch(1.2);
  ASSERT_GE(writes.size(), 2u);
  EXPECT_TRUE(writes[0].settled);
  EXPECT_NEAR(writes[0].at - stopped, 0.15, 0.05);
  EXPECT_NEAR(writes[1].at - writes[0].at, 0.5, 0.05);
}

// The places of the map: a tap where the file puts the player's warrior selects its squad.
TEST(StateFile, AWarriorIsWhereTheFilePutsItOnTheScreen) {
  Harness h(1, /*with_game_scenes=*/true);
  const std::filesystem::path file = h.data_dir() / "state.json";
  attach_state_file(h.engine(), file);
  const SectorStart start = prepare_new_campaign(h.engine(), NewCampaign{});
  ASSERT_TRUE(start.ok()) << start.error;
  ASSERT_TRUE(h.load_scene(start.scene));
  h.step_seconds(4);

  json state = read_state(file);
  ASSERT_TRUE(state.is_object());
  const int player = Loader::lngc->IdGroup;
  json warrior;
  for (const json& w : state["map"]["warriors"])
    if (w["group"] == player) warrior = w;
  ASSERT_TRUE(warrior.is_object()) << state["map"].dump();
  ASSERT_TRUE(warrior["on_screen"]);
  ASSERT_FALSE(warrior["under_widget"]);
  const auto at = warrior["screen"].get<std::vector<float>>();
  h.tap_screen({at[0], at[1]});
  h.step_seconds(1);
  state = read_state(file);
  ASSERT_TRUE(state["dump"]["hud"]["selection"].is_object()) << state["dump"]["hud"].dump();
  EXPECT_EQ(state["dump"]["hud"]["selection"]["id"], warrior["squad"]);
}

}  // namespace
}  // namespace karvell::testing
