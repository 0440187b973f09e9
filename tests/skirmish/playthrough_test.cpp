// Each variant set up by the runner's commands through the panel's widgets, played headless to its
// end, paid, and left again by restart or the way back to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "encounters/interaction_panel.h"
#include "items/corpses.h"
#include "persistence/pref_keys.h"
#include "platform/prefs.h"
#include "skirmish_fixture.h"
#include "units/warrior.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell::testing {
namespace {

constexpr float kStep = 1.0f / 30;

struct Playthrough {
  const char* name;
  std::string script;                  // after the panel stands
  std::vector<std::string> titles;     // one of these ends it
  std::string result;                  // the result line, when it is known in advance
  bool restart;                        // leave by restart (else by the way back)
};

const std::string kRows = "GameUI/FG_Config_Panel/Box/Rows/";
const std::string kStart = "press GameUI/FG_Config_Panel/Box/btn_start; step 0.5; press GameUI/PanelMessage/Box/btn_close; speed 4";

std::string row(int r, int group, int local, int team = -1) {
  std::string s = "choose " + kRows + "Row" + std::to_string(r) + "/dd_group " + std::to_string(group + 1) + "; choose " +
                  kRows + "Row" + std::to_string(r) + "/dd_local " + std::to_string(local + 1) + "; ";
  if (team >= 0) s += "choose " + kRows + "Row" + std::to_string(r) + "/dd_team " + std::to_string(team) + "; ";
  return s;
}

std::string variant(int v) { return "choose GameUI/FG_Config_Panel/Box/dd_game_variable " + std::to_string(v) + "; "; }

// Runs until the end panel shows; `move` is the player's turn every ten seconds.
FastGame_EndPfb_Spripts* play_to_the_end(SkirmishSector& s, const std::function<void()>& move = {}) {
  for (int i = 0; i < 200 && !s.end_panel(); ++i) {
    if (move) move();
    s.engine().run_for(10, kStep);
  }
  return s.end_panel();
}

// The end: paused, one of `titles`, the payout in the credits; then out by restart or back.
void check_end_and_leave(SkirmishSector& s, const std::vector<std::string>& titles, const std::string& result, bool restart) {
  FastGame_EndPfb_Spripts* end = s.end_panel();
  ASSERT_NE(end, nullptr) << "the game did not end";
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  const std::string title = end->t_title_endgame->text;
  EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
  if (!result.empty()) {
    EXPECT_EQ(end->t_resinfo->text, result);
  }
  EXPECT_EQ(s.engine().prefs().GetInt(pref::pfmn), static_cast<int>(end->AddBaks));
  EXPECT_EQ(s.engine().prefs().GetInt(pref::fgag), 1);

  s.run(std::string("press GameUI/FastGameEndPanel/Box/") + (restart ? "btn_restart" : "btn_exit"));
  auto* reloader = s.h.scene().FindObjectOfType<SceneReloader_Scripts>();
  ASSERT_NE(reloader, nullptr);
  EXPECT_EQ(reloader->IdSceneLoad, restart ? sector_scene_index(kTestSector) : kLanguageSceneIndex);
  s.h.step_seconds(1.5);
  if (restart) {
    EXPECT_NE(s.setup(), nullptr) << "the same sector's set-up again";
    EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  } else {
    EXPECT_NE(s.engine().scene_index(), sector_scene_index(kTestSector));
  }
}

class SkirmishPlaythrough : public ::testing::TestWithParam<Playthrough> {};

TEST_P(SkirmishPlaythrough, EndsPaysAndLeaves) {
  const Playthrough& p = GetParam();
  SkirmishSector s(2);
  s.console.frame_step = kStep;
  std::ostringstream out, err;
  ASSERT_TRUE(s.console.run_line(p.script, out, err)) << err.str();
  ASSERT_EQ(s.setup(), nullptr) << "started";
  // The goal panel leaves the top bar's buttons to the finger.
  s.run("step 0.5; press GameUI/TopBar/btn_speed_1; speed 4");
  play_to_the_end(s);
  check_end_and_leave(s, p.titles, p.result, p.restart);
}

// Three novices bought into the empty places of the commander's squad, as its inventory offers.
void hire_three(SkirmishSector& s) {
  for (int slot = 1; slot <= 3; ++slot)
    s.run("open inventory \"Отряд командира\"; step 0.3; press GameUI/Inventory/Box/warrior_" + std::to_string(slot) +
          "; step 0.3; press GameUI/Inventory/Box/Panel_added_warrior/rank_0/btn_buy; step 0.3");
  ASSERT_EQ(s.squads_of(1).front()->warrior_count(), 4);
}

// The player hires three warriors into the commander's squad and, with two allies, takes the
// rival's sites one after the other until its last one falls.
TEST(SkirmishPlaythroughTeamFight, ThePlayerTakesTheRivalsLastSite) {
  SkirmishSector s(2);
  s.console.frame_step = kStep;
  s.run("step 0.5; " + variant(kVariantTeamFight) + row(0, 1, 2) + row(1, 4, 1, 0) + row(2, 6, 6, 0) + row(3, 7, 8, 1) +
        kStart);
  hire_three(s);
  const std::string squad = std::to_string(s.squads_of(1).front()->gameObject().id());
  play_to_the_end(s, [&] {
    if (s.squads_of(1).empty()) return;
    for (int l = 0; l < s.locals(); ++l)
      if (s.local(l).IdGpCapture == 7) {
        s.run("order " + squad + " " + std::to_string(l));
        return;
      }
  });
  check_end_and_leave(s, {"ПОБЕДА", "ЗОНА СДЕЛАЛА ВЫБОР"}, "", false);
}

platform::Vec2 ground(const platform::GameObject& o) { return o.position() / platform::kCanvasPerGround; }

// Opens the squad's interaction panel and takes everything out of the entry for an object tagged
// `tag` ("local": the site's stash, "corpse": the bodies at hand); false when it lists none.
bool search(SkirmishSector& s, const Squade_Scripts& squad, const std::string& tag) {
  s.run("open interaction " + std::to_string(squad.gameObject().id()) + "; step 0.3");
  auto* panel = s.h.scene().FindObjectOfType<IteractionPanel_Scripts>();
  if (!panel) return false;
  for (IteractionNpc_Scripts* entry : panel->shown_entries())
    if (entry->Npc_Onmap && entry->Npc_Onmap->tag == tag) {
      s.run("press GameUI/IteractionPanel/Box/" + entry->gameObject().name + "; step 0.3");
      s.run("press GameUI/PanelLoot/Box/btn_takeall; step 0.3");
      return true;
    }
  s.run("press GameUI/IteractionPanel/Box/btn_close; step 0.5");
  return false;
}

// The operation won by the player's own walks and searches: the commander's squad with three
// hired novices goes from site to site, nearest first and keeping away from sites the rival
// guards while it can, searches each stash, and loots every body that carries the wanted item.
// On this seed the route wins; on others the rival's guards may wipe the squad out first.
TEST(SkirmishPlaythroughOperation, ThePlayerFindsTheWantedItemsInStashesAndOnBodies) {
  SkirmishSector s(1);
  s.console.frame_step = kStep;
  s.run("step 0.5; " + variant(kVariantOperation) + row(0, 1, 2) + row(1, 4, 8) + kStart);
  hire_three(s);
  auto* goal = s.goal<Operation_Scripts>();
  ASSERT_NE(goal, nullptr);
  // One wanted item a site, never at the player's own base.
  const std::set<int> hidden(goal->hidden_at.begin(), goal->hidden_at.end());
  ASSERT_EQ(static_cast<int>(hidden.size()), goal->needitem);
  EXPECT_EQ(hidden.count(2), 0u);
  std::vector<bool> searched(static_cast<size_t>(s.locals()), false);
  searched[2] = true;  // the base
  int waited = 0, found_in_stashes = 0;
  for (int turn = 0; turn < 300 && !s.end_panel(); ++turn) {
    const std::vector<Squade_Scripts*> mine = s.squads_of(1);
    if (mine.empty()) break;
    Squade_Scripts& squad = *mine.front();
    const platform::Vec2 at = ground(squad.living_warriors().front()->gameObject());
    const std::string id = std::to_string(squad.gameObject().id());
    auto walk = [&](platform::Vec2 to, double seconds) {
      s.run("drag " + id + " " + std::to_string(to.x) + " " + std::to_string(to.y) + "; step " + std::to_string(seconds));
    };

    const platform::GameObject* body = nullptr;
    for (platform::GameObject* c : s.h.scene().FindGameObjectsWithTag(kTagCorpse))
      for (const InventItem_Class& e : c->GetComponent<DeathWarrior_Scripts>()->ArrayInvent)
        if (e.TagItem == goal->tagitem && e.Id == goal->iditem &&
            (!body || platform::distance(ground(*c), at) < platform::distance(ground(*body), at)))
          body = c;
    if (body) {
      if (platform::distance(ground(*body), at) > 0.35f) walk(ground(*body), 2);
      else search(s, squad, std::string(kTagCorpse));
      continue;
    }
    int here = -1;
    for (int l = 0; l < s.locals(); ++l)
      if (!searched[static_cast<size_t>(l)] && platform::distance(ground(s.local(l).gameObject()), at) <= 0.45f) here = l;
    if (here >= 0) {
      searched[static_cast<size_t>(here)] = true;
      const int before = goal->haveitem;
      search(s, squad, "local");
      found_in_stashes += goal->haveitem - before;
      continue;
    }
    std::vector<platform::Vec2> rivals;
    for (Squade_Scripts* r : s.squads_of(4))
      for (Warrior_Scripts* w : r->living_warriors()) rivals.push_back(ground(w->gameObject()));
    int next = -1, next_unguarded = -1;
    for (int l = 0; l < s.locals(); ++l) {
      if (searched[static_cast<size_t>(l)]) continue;
      const platform::Vec2 site = ground(s.local(l).gameObject());
      const auto nearer = [&](int other) {
        return other < 0 || platform::distance(site, at) < platform::distance(ground(s.local(other).gameObject()), at);
      };
      if (nearer(next)) next = l;
      const bool guarded = std::any_of(rivals.begin(), rivals.end(), [&](platform::Vec2 r) { return platform::distance(r, site) <= 1; });
      if (!guarded && nearer(next_unguarded)) next_unguarded = l;
    }
    if (next < 0) {
      s.run("step 10");
    } else if (next_unguarded >= 0 || waited >= 6) {
      waited = 0;
      walk(ground(s.local(next_unguarded >= 0 ? next_unguarded : next).gameObject()), 5);
    } else {
      ++waited;
      s.run("step 10");
    }
  }
  EXPECT_GE(goal->haveitem, goal->needitem);
  EXPECT_GT(found_in_stashes, 0);
  check_end_and_leave(s, {"ПОБЕДА"}, "ОТБОЙ. УХОДИМ.", true);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SkirmishPlaythrough,
    ::testing::Values(
        // Alone against the waves until the commander's squad falls.
        Playthrough{"Survival", "step 0.5; " + row(0, 1, 2) + kStart, {"ВСЕ БОЙЦЫ ПОГИБЛИ"}, "", true},
        // The commander's squad walks into the rival's base and falls there: the operation fails.
        Playthrough{"Operation",
                    "step 0.5; " + variant(kVariantOperation) + row(0, 1, 2) + row(1, 4, 8) + kStart +
                        "; step 40; order \"Отряд командира\" 8",
                    {"ВСЕ БОЙЦЫ ПОГИБЛИ"},
                    "ЗОНА ОШИБОК НЕ ПРОЩАЕТ.",
                    false},
        // Three groups each for themselves until one holds more than half.
        Playthrough{"BestGroup", "step 0.5; " + variant(kVariantBestGroup) + row(0, 1, 2) + row(1, 4, 1) + row(2, 6, 8) + kStart,
                    {"ПОБЕДА", "ПОБЕДИТЕЛЬ: ОРДЕН ЧАСА", "ПОБЕДИТЕЛЬ: ВОЛЬНЫЙ СОЮЗ"},
                    "",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvell::testing
