/*
 * Builds a small sector populated with units for the unit tests and supplies an audio backend that
 * records what is played. Templates are registered by a private base before the sector exists; the
 * UnitsSector constructor then adds the interface mock and an obstacle-free navigation mesh,
 * points the loader's statics at the fixture's objects and fills the catalogue. Tests place squads
 * through squad(), which works on that ready sector. The audio recorder is separate: load() hands
 * out an index and play() turns it back into a name.
 */
#include "units_fixture.h"

#include <cstdlib>

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/nav.h"
#include "units/units.h"
#include "world/groups.h"

// The simulation core's test sector is built by its own fixture; each test binary compiles the
// fixture sources it uses.
#include "../sim/sim_fixture.cpp"

namespace karvell::testing {

UnitsRegistered::UnitsRegistered() { register_unit_templates(); }

// Base classes are constructed before members, so the templates are registered by the time s
// builds its sector.
UnitsSector::UnitsSector(const UnitsSectorSetup& setup, uint64_t seed) : s(setup.sector, seed) {
  register_units(engine());
  ui = s.loader->GameUI->AddComponent<InterfaceMock>();
  engine().nav().build({});
  Loader::itmc = &items;
  Loader::Voice = s.msc->Voice;
  s.loader->m_squade_cnt = scene().Find("Map/m_Squades");
  default_catalogue();
  // The locals go to the bottom edge, out of the way of the squads the tests place.
  for (size_t i = 0; i < s.locals.size(); ++i) s.locals[i]->gameObject().localPosition = {-400.0f + 200.0f * static_cast<float>(i), -420};
}

UnitsSector::~UnitsSector() {
  // itmc points at this object's items member, so the pointer is dropped before that member is
  // destroyed.
  Loader::itmc = nullptr;
}

saveclass& UnitsSector::record() { return ensure_savefile_controller(scene()).savedata; }

void UnitsSector::default_catalogue() {
  items.all_weapon.clear();
  for (int w = 0; w < 8; ++w) {
    Weapon_Class weapon;
    weapon.Id = w;
    weapon.Damage = 10 * (w + 1);
    weapon.Range = 150;
    weapon.Speed = 1;
    weapon.Shoot = "sfx/shot_" + std::to_string(w);
    weapon.Bullet = "bullet_light";
    items.all_weapon.push_back(weapon);
  }
  items.all_armore.clear();
  for (int a = 0; a < 5; ++a) {
    Armore_Class armour;
    armour.Id = a;
    armour.Armore = 10 * a;
    armour.ArmoreMutant = 5 * a;
    armour.RadResist = 20 * a;
    items.all_armore.push_back(armour);
  }
  // Resets the ranks of each group the sector has; a group number without a record is skipped.
  // Because the lists are cleared first, a test can call this again to undo its own changes.
  for (int g = 0; g < kGroupCount; ++g) {
    Groups_Scripts* group = s.msc->group(g);
    if (!group) continue;
    group->ArrayWarrior.clear();
    for (int r = 0; r < kRankCount; ++r) {
      SquadeGroup_Class rank;
      rank.Weapons = r;
      rank.WeaponsBot = {5, 6, 7};
      rank.Armores = r;
      rank.time_to_training = 5;
      rank.PriceWarrior = 1000;
      rank.ArrayIcon = {"portraits/p0/g" + std::to_string(g) + "_r" + std::to_string(r), "portraits/p1/x"};
      group->ArrayWarrior.push_back(rank);
    }
  }
}

Squade_Scripts* UnitsSector::squad(int group, std::array<int, 4> ranks, platform::Vec2 at, bool bot) {
  CreaterSqClass c;
  c.Warrior_Array_idsrank = ranks;
  c.NameSq = "squad of " + std::to_string(group);
  const platform::Vec2 g = platform::map_to_ground(at);
  Squade_Scripts* sq = s.msc->create_new_squade(c, group, {at.x, at.y, 0}, {g.x, 0, g.y}, bot);
  // Formation spreads the warriors a little; these tests want them where they were put.
  if (sq)
    for (Warrior_Scripts* w : sq->living_warriors()) {
      // Both are set together: with only the position moved, the old move target would make the
      // warrior walk off.
      w->gameObject().localPosition = at;
      w->MovePosition = {g.x, 0, g.y};
    }
  return sq;
}

// Takes the name apart at spaces. After the head, "Bravo 42" splits into "Bravo" and "42" and
// passes; "Bravo 07" fails on its first digit, and "Bravo 42 x" fails because the number part is
// four characters long.
bool is_call_sign(const std::string& name) {
  const std::string head = SimSector::ev(6) + " ";
  if (name.rfind(head, 0) != 0) return false;
  const std::string rest = name.substr(head.size());
  const size_t space = rest.find(' ');
  if (space == std::string::npos) return false;
  const std::string word = rest.substr(0, space), number = rest.substr(space + 1);
  const bool known = word == "Alfa" || word == "Bravo" || word == "Delta" || word == "Echo" || word == "Fox";
  return known && number.size() == 2 && number[0] >= '1' && number[0] <= '9' && number[1] >= '0' && number[1] <= '9';
}

// The id is the index of the new entry, so loading one file twice gives two ids with the same
// name. Relative to the asset folder, sfx/shot_0.ogg is kept as "sfx/shot_0".
platform::ClipId RecordingAudio::load(const std::filesystem::path& file) {
  std::filesystem::path name = file;
  if (const char* dir = std::getenv("KARVELL_ASSET_DIR")) name = std::filesystem::relative(file, dir);
  name.replace_extension();
  files_.push_back(name.generic_string());
  return static_cast<platform::ClipId>(files_.size() - 1);
}

// An id outside the loaded range is ignored, not recorded. The returned voice is the count of
// plays so far, so the first recorded play gives 1.
platform::VoiceId RecordingAudio::play(platform::ClipId clip, float, bool) {
  if (clip >= 0 && clip < static_cast<platform::ClipId>(files_.size())) played.push_back(files_[static_cast<size_t>(clip)]);
  return played.size();
}

RecordingAudio& record_audio(platform::Engine& engine) {
  auto backend = std::make_unique<RecordingAudio>();
  // The reference is taken before the move; the engine owns the recorder from then on, so it must
  // not be used after the engine drops its backend.
  RecordingAudio& out = *backend;
  engine.audio().set_backend(std::move(backend));
  return out;
}

}  // namespace karvell::testing
