/*
 * Drives the game's campaign scenes for the snapshot tests and turns the open sector into JSON
 * that can be compared. A sector is reached either by preparing a new campaign or by opening it
 * from the save record; both load a scene and run one frame before checking that the loader
 * exists. The picture is read from the live objects, and the comparison walks two pictures side by
 * side. Loading a scene replaces its objects, so squads and exits have to be looked up again
 * afterwards. Logged lines go to one static list that every Campaign shares and empties when it is
 * built.
 */
#include "snapshot_fixture.h"

#include <cmath>

#include "hazards/anomalies.h"
#include "platform/log.h"
#include "world/way_scripts.h"
#include "persistence/game_start.h"
#include "world/local.h"
#include "startup/sector_scene.h"

namespace karvell::testing {

using nlohmann::json;
using platform::GameObject;

namespace {

// The sink gets "karvell: " and the message; the travel lines are the ones without "warning: ".
void record_line(std::string_view line) {
  // The prefix has to go first, because only then does a warning start with its own tag: "karvell:
  // warning: low" is dropped, while "karvell: left" is kept as "left".
  if (line.starts_with("karvell: ")) line.remove_prefix(9);
  if (!line.starts_with("warning: ")) Campaign::log().emplace_back(line);
}

json xy(platform::Vec2 v) { return json::array({v.x, v.y}); }

}  // namespace

// A static list, because the sink is a plain function that has no Campaign to write to.
std::vector<std::string>& Campaign::log() {
  static std::vector<std::string> lines;
  return lines;
}

Campaign::Campaign(uint64_t seed) : h(seed, /*with_game_scenes=*/true) {
  // The harness is already built here, so lines logged during its construction are not in the
  // list.
  log().clear();
  platform::log::set_sink(record_line);
}

// This body runs before the harness member is destroyed, so its teardown no longer reaches
// record_line.
Campaign::~Campaign() { platform::log::set_sink(nullptr); }

// A failed ASSERT leaves only this function, not the calling test, which goes on with whatever
// scene is open.
void Campaign::start(int sector, int group) {
  NewCampaign c;
  c.sector = sector;
  c.group = group;
  const SectorStart s = prepare_new_campaign(engine(), c);
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_TRUE(h.load_scene(s.scene));
  h.step_frames(1);
  ASSERT_TRUE(Loader::lngc);
  ASSERT_EQ(record().isNewgame, 0);
}

void Campaign::open_from_record(int sector) {
  record().isNewgame = 0;
  ASSERT_TRUE(h.load_scene(sector_scene_index(sector)));
  h.step_frames(1);
  ASSERT_TRUE(Loader::lngc);
}

bool Campaign::arrive(int sector) {
  for (int frame = 0; frame < 600; ++frame) {
    h.step_frames(1);
    // The scene index alone is not enough: the loader must also exist and carry the sector's id. A
    // frame is stepped before each look, so one runs even when the sector is already open.
    if (engine().scene_index() == sector_scene_index(sector) && Loader::lngc && Loader::lngc->IdSector == sector) return true;
  }
  return false;
}

Squade_Scripts& Campaign::squad(int group, std::array<int, 4> ranks, platform::Vec2 at, bool bot) {
  CreaterSqClass c;
  c.Warrior_Array_idsrank = ranks;
  c.NameSq = "test squad " + std::to_string(squads().size());
  const platform::Vec2 g = platform::map_to_ground(at);
  Squade_Scripts* s = msc().create_new_squade(c, group, {at.x, at.y, 0}, {g.x, 0, g.y}, bot);
  EXPECT_TRUE(s);
  // Each warrior's destination becomes the place where it stands, which keeps the squad from
  // walking off.
  for (Warrior_Scripts* w : s->living_warriors()) w->MovePosition = w->ground_position();
  return *s;
}

std::vector<Squade_Scripts*> Campaign::squads() {
  std::vector<Squade_Scripts*> out;
  if (loader().m_squade_cnt)
    for (GameObject* o : loader().m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>()) out.push_back(s);
  return out;
}

GameObject& Campaign::exit_to(int sector) {
  for (const auto& way : msc().WaysOnSector)
    if (way && way->GetComponent<Way_Scripts>()->IdNextLocal == sector) return *way;
  ADD_FAILURE() << "sector " << loader().IdSector << " has no exit to " << sector;
  // The failure is already recorded; the first exit is returned only because a reference needs an
  // object, so the sector must have at least one.
  return *msc().WaysOnSector.front();
}

int Campaign::exit_index(int sector) {
  GameObject& exit = exit_to(sector);
  for (size_t i = 0; i < msc().WaysOnSector.size(); ++i)
    if (msc().WaysOnSector[i].get() == &exit) return static_cast<int>(i);
  return -1;
}

void Campaign::expect_camera_at(const GameObject& exit) {
  const platform::Vec2 g = platform::map_to_ground(exit.position());
  EXPECT_FLOAT_EQ(record().lpx, g.x);
  EXPECT_FLOAT_EQ(record().lpz, g.y);
}

json Campaign::picture(const std::set<uint64_t>& except) {
  json locals = json::array();
  for (size_t i = 0; i < loader().LocalsArray.size(); ++i) {
    const Local_Scripts* l = loader().local(static_cast<int>(i));
    locals.push_back({{"owner", l->IdGpCapture}, {"base", l->Base}, {"status", l->Status}, {"secret", l->array_Secret.size()}});
  }
  json anomalies = json::array();
  for (const auto& a : loader().ArrayAnomalies) anomalies.push_back(a->GetComponent<Anomalies_Scripts>()->ArtHave);
  json exits = json::array();
  for (const auto& way : msc().WaysOnSector) exits.push_back(way->activeSelf());
  json squads_out = json::array();
  for (Squade_Scripts* s : squads()) {
    if (except.count(s->gameObject().id())) continue;
    json inventory = json::array();
    for (const InventItem_Class& item : s->Inventory) inventory.push_back({item.TagItem, item.Id, item.CountItems});
    json warriors = json::array();
    for (int slot = 0; slot < kSquadSlots; ++slot) {
      const Warrior_Scripts* w = s->warrior(slot);
      if (!w) continue;
      warriors.push_back({{"name", w->NameWarrior},
                          {"rank", w->IdRank},
                          {"weapon", w->Index_Weapon},
                          {"armour", w->Index_Armore},
                          {"health", w->Health},
                          {"group", w->IdGroups},
                          {"map", xy(w->map_position())},
                          {"move", json::array({w->MovePosition.x, w->MovePosition.z})}});
    }
    squads_out.push_back({{"name", s->PlNameSq},
                          {"group", s->GroupId},
                          {"RelSq", s->RelSq},
                          {"hunger", s->Hunger},
                          {"radiation", s->Radiation},
                          {"merc", s->merc_tag},
                          {"commander", s->commander_tag},
                          {"task", s->bot_target_local},
                          {"inventory", inventory},
                          {"art", s->ArtArray},
                          {"active", s->gameObject().activeSelf()},
                          {"warriors", warriors}});
  }
  return {{"locals", locals}, {"anomalies", anomalies}, {"exits", exits}, {"squads", squads_out}};
}

void expect_same_world(const json& expected, const json& actual, double tolerance, const std::string& where) {
  // One float is enough to choose the tolerant comparison, so a whole number is still compared by
  // value with a float.
  if (expected.is_number_float() || actual.is_number_float()) {
    ASSERT_TRUE(actual.is_number()) << where << ": " << actual;
    EXPECT_NEAR(expected.get<double>(), actual.get<double>(), tolerance) << where;
    return;
  }
  // The JSON library gives signed and unsigned integers different types, so equal values stored
  // differently fail here. Pictures avoid this by being built by the same code.
  if (expected.type() != actual.type()) {
    ADD_FAILURE() << where << ": expected " << expected << ", got " << actual;
    return;
  }
  if (expected.is_array()) {
    ASSERT_EQ(expected.size(), actual.size()) << where << ": expected " << expected.dump() << "\n got " << actual.dump();
    for (size_t i = 0; i < expected.size(); ++i) expect_same_world(expected[i], actual[i], tolerance, where + "[" + std::to_string(i) + "]");
  } else if (expected.is_object()) {
    // Only the expected keys are visited, so an additional key in actual passes. The path grows on
    // the way down, as in ".squads[0].warriors[1].map[0]".
    for (const auto& [key, value] : expected.items()) {
      ASSERT_TRUE(actual.contains(key)) << where << ": no " << key;
      expect_same_world(value, actual[key], tolerance, where + "." + key);
    }
  } else {
    EXPECT_EQ(expected, actual) << where;
  }
}

}  // namespace karvell::testing
