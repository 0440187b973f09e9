/*
 * Turns set-up steps into console command lines aimed at the panel's widgets, so tests go through
 * the same drop-downs and buttons as a player. The constructor must bring the sector up first; the
 * row, team and variant helpers then all pass through `choose`, which reads the widget back. The
 * remaining helpers look up or change the live scene directly.
 */
#include "skirmish_fixture.h"

#include <sstream>

#include "persistence/game_start.h"
#include "persistence/pref_keys.h"
#include "platform/prefs.h"
#include "platform/ui/query.h"
#include "platform/ui/text.h"
#include "units/warrior.h"

namespace karvell::testing {

namespace {

constexpr const char* kBox = "GameUI/FG_Config_Panel/Box/";

}  // namespace

SkirmishSector::SkirmishSector(uint64_t seed, int lang, int sector) : h(seed, /*with_game_scenes=*/true), console(h.engine()) {
  h.engine().prefs().SetInt(pref::lang_id, lang);
  const SectorStart start = prepare_skirmish(h.engine(), sector);
  EXPECT_TRUE(start.ok()) << start.error;
  EXPECT_TRUE(h.load_scene(start.scene));
  h.step_frames(1);
  // The panel grows in for 0.2 s; a player taps once it stands.
  h.step_seconds(0.3);
}

void SkirmishSector::run(const std::string& line) {
  std::ostringstream out, err;
  EXPECT_TRUE(console.run_line(line, out, err)) << line << ": " << err.str();
}

int SkirmishSector::choose(const std::string& path, int entry) {
  run("choose " + std::string(kBox) + path + " " + std::to_string(entry));
  auto* dd = h.find(std::string(kBox) + path)->GetComponent<platform::Dropdown>();
  return dd->value();
}

// Ids are shifted by one because entry 0 means "none": group 3 is entry 4.
void SkirmishSector::set_row(int row, int group, int local) {
  const std::string r = "Rows/Row" + std::to_string(row) + "/";
  choose(r + "dd_group", group == kNone ? 0 : group + 1);
  choose(r + "dd_local", local == kNone ? 0 : local + 1);
}

void SkirmishSector::set_team(int row, int team) { choose("Rows/Row" + std::to_string(row) + "/dd_team", team); }

void SkirmishSector::set_variant(int variant) { choose("dd_game_variable", variant); }

void SkirmishSector::press_start() { run(std::string("press ") + kBox + "btn_start"); }

std::string SkirmishSector::take_panel_message() {
  std::string text;
  platform::GameObject* last = nullptr;
  // The loop does not stop at the first match, so the last active message in scene order wins.
  for (platform::GameObject* o : h.scene().objects())
    if (o->name == "PanelMessage" && o->activeInHierarchy()) last = o;
  if (!last) return text;
  text = platform::ui::plain_text_of(last->FindChild("Box/t_message"));
  h.scene().Destroy(last);
  h.step_frames(1);
  return text;
}

FastGame_EndPfb_Spripts* SkirmishSector::end_panel() { return h.scene().FindObjectOfType<FastGame_EndPfb_Spripts>(); }

// Squads without warriors are skipped, so a group that was wiped out gives an empty list even
// while its squad object still exists.
std::vector<Squade_Scripts*> SkirmishSector::squads_of(int g) {
  std::vector<Squade_Scripts*> out;
  for (platform::GameObject* o : loader().m_squade_cnt->children())
    if (auto* s = o->GetComponent<Squade_Scripts>(); s && s->GroupId == g && s->warrior_count() > 0) out.push_back(s);
  return out;
}

void SkirmishSector::kill(Squade_Scripts& squad) {
  // A death may take the squad object with it; the reference is tested before each further kill so
  // the loop ends then.
  platform::Ref<Squade_Scripts> ref = &squad;
  for (Warrior_Scripts* w : squad.living_warriors()) {
    if (!ref) break;
    w->Death();
  }
  h.step_frames(1);
}

}  // namespace karvell::testing
