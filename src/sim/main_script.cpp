/*
 * Prepares the main controller when its sector is created, controls its music and volumes, and
 * forwards unit, item and hazard operations to the components that carry them out. Awake()
 * collects the scene objects and audio sources first and applies the stored volumes last. Each
 * forwarding method asks rules() for the matching component on the controller's own object and
 * passes its arguments on unchanged. When the component is absent, a warning is logged once and
 * the caller gets a neutral result: nothing, false, an empty string or nullptr.
 */
#include "sim/main_script.h"

#include <algorithm>

#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "sim/sector_access.h"
#include "sim/seams.h"
#include "sim/voice_pref.h"

namespace karvell {

namespace {

// The layer that carries out `operation` for the main controller, or nullptr after a report (once
// per operation) that it is not part of this build.
template <class Rules>
Rules* rules(const MainScript& msc, std::string_view operation, std::string_view layer) {
  // The component is looked up on each call and not cached, so it may be attached after the
  // controller. It has to sit on the same object as MainScript.
  if (Rules* r = msc.gameObject().GetComponent<Rules>()) return r;
  // The operation name is part of the warning's key, so two operations that lack the same layer
  // are each reported.
  platform::log::warn_once(std::string("sim.missing.") + std::string(operation),
                           std::string(operation) + ": " + std::string(layer) + " is not part of this build");
  return nullptr;
}

// These names serve the warning text alone; the template argument of rules() selects the
// component.
constexpr std::string_view kUnits = "squad formation and the mutants";
constexpr std::string_view kHazards = "the blowout and anomaly subsystem";
constexpr std::string_view kItems = "the item rules";

// Both a missing child and a child without an audio source give nullptr, so users of the sources
// test them before playing.
platform::AudioSource* find_source(platform::GameObject& root, std::string_view name) {
  platform::GameObject* child = root.FindChild(name);
  return child ? child->GetComponent<platform::AudioSource>() : nullptr;
}

}  // namespace

const std::string& MainScript::event_text(int n) { return sim::event_text(n); }

// The id is the index into AllGC. The range check also catches the "no group" id 999, and an empty
// entry or an object without a record gives nullptr as well, so callers need just one test.
Groups_Scripts* MainScript::group(int id) const {
  if (id < 0 || id >= static_cast<int>(AllGC.size())) return nullptr;
  platform::GameObject* object = AllGC[static_cast<size_t>(id)].get();
  return object ? object->GetComponent<Groups_Scripts>() : nullptr;
}

int MainScript::player_group_id() const { return sim::player_group_id(); }

void MainScript::Awake() {
  platform::GameObject& self = gameObject();
  platform::Scene& sc = scene();

  if (platform::GameObject* line = sc.Instantiate(path_line_template))
    LineRender = line->GetComponentInChildren<platform::LineRenderer>(true);

  m_mutant_cnt = sc.Find("m_MonsterSpawn");
  m_circle_distane_attack = sc.Find("m_Distancer");
  // Cleared first so that the list holds the lairs of the current scene and no duplicates if the
  // steps run again.
  Mutanylogovo.clear();
  for (platform::GameObject* lair : sc.FindGameObjectsWithTag("logovo")) Mutanylogovo.emplace_back(lair);

  // One mutant more for every three locals, by whole division: 20 locals give 6 + 4 = 10. Up to 5
  // locals give the minimum of 5, and 33 or more give 15.
  MonsterMax = std::clamp(static_cast<int>(sim::locals().size()) / 3 + 4, 5, 15);

  AS_Fight = find_source(self, "AS_Fight");
  AS_Replic = find_source(self, "AS_Replic");
  AS_Music = find_source(self, "AS_Music");
  AS_Interface = find_source(self, "AS_Interface");
  AS_Ambient = find_source(self, "AS_Ambient");
  // The sound set must be a component of the controller's own object, unlike the audio sources,
  // which are found on named children.
  Voice = self.GetComponent<VoicePref_Scripts>();
  // Has to follow the find_source() calls: it skips sources that are still empty, and their stored
  // volumes would not be applied.
  SetVolumesetting();
}

void MainScript::SetVolumesetting() {
  platform::Prefs& prefs = engine().prefs();
  // The music key stands for all five settings. Without it each source keeps its present volume;
  // with it all five keys are read, so they have to be stored together.
  if (!prefs.HasKey(pref::opt_vol_music)) return;
  const std::pair<platform::AudioSource*, std::string_view> sources[] = {
      {AS_Music.get(), pref::opt_vol_music},   {AS_Fight.get(), pref::opt_vol_fight},
      {AS_Replic.get(), pref::opt_vol_replic}, {AS_Interface.get(), pref::opt_vol_intf},
      {AS_Ambient.get(), pref::opt_vol_ambient}};
  for (auto [source, key] : sources)
    if (source) source->volume = prefs.GetFloat(key);
}

void MainScript::Play_Music_Background() {
  // Safe to call repeatedly: ambientPlay() does so, and a new track is chosen only after the
  // previous one has stopped. The empty list is ruled out before the draw.
  if (!AS_Music || AS_Music->isPlaying() || Music_Back.empty()) return;
  const int pick = engine().cosmetic().Range(0, static_cast<int>(Music_Back.size()) - 1);
  AS_Music->clip = Music_Back[static_cast<size_t>(pick)];
  AS_Music->Play();
}

// This and the next three methods have no result, so a caller cannot tell from them whether the
// layer was there to act.
void MainScript::CallBlow() {
  if (auto* r = rules<HazardRules>(*this, "CallBlow", kHazards)) r->CallBlow();
}

void MainScript::ReloadAllAnomalies() {
  if (auto* r = rules<HazardRules>(*this, "ReloadAllAnomalies", kHazards)) r->ReloadAllAnomalies();
}

void MainScript::delete_corpse() {
  if (auto* r = rules<ItemRules>(*this, "delete_corpse", kItems)) r->delete_corpse();
}

void MainScript::CallMutant() {
  if (auto* r = rules<UnitRules>(*this, "CallMutant", kUnits)) r->CallMutant();
}

bool MainScript::addItemToSquade(platform::GameObject& SquadeInformer, const std::string& Tagitm, int IdItm, int Count) {
  auto* r = rules<ItemRules>(*this, "addItemToSquade", kItems);
  // False means either that the item rules are absent or that they refused; the && keeps the call
  // from being made on a null pointer.
  return r && r->addItemToSquade(SquadeInformer, Tagitm, IdItm, Count);
}

bool MainScript::DeleteitemfromSquade(platform::GameObject& Squadeinformer, int countDelete, int Id, const std::string& Tag) {
  auto* r = rules<ItemRules>(*this, "DeleteitemfromSquade", kItems);
  return r && r->DeleteitemfromSquade(Squadeinformer, countDelete, Id, Tag);
}

void MainScript::UseItems(platform::GameObject& SquadeInformer, int IdEquip, platform::GameObject* Local4find) {
  if (auto* r = rules<ItemRules>(*this, "UseItems", kItems)) r->UseItems(SquadeInformer, IdEquip, Local4find);
}

std::string MainScript::GetDescript_Items(int ItemId, std::string_view Tag) const {
  auto* r = rules<ItemRules>(*this, "GetDescript_Items", kItems);
  // The empty string matches what the item rules give for an unknown tag, so callers handle both
  // cases alike.
  return r ? r->GetDescript_Items(ItemId, Tag) : std::string();
}

void MainScript::use_death_zelker_pda() {
  if (auto* r = rules<ItemRules>(*this, "use_death_zelker_pda", kItems)) r->use_death_zelker_pda();
}

platform::GameObject* MainScript::Create_DeathCorpse(int Index_Weapon, int Index_Armore, platform::GameObject& Warriordeth) {
  auto* r = rules<ItemRules>(*this, "Create_DeathCorpse", kItems);
  // The corpse pointer may be nullptr and has to be tested before use; the same goes for the
  // mutant version below.
  return r ? r->Create_DeathCorpse(Index_Weapon, Index_Armore, Warriordeth) : nullptr;
}

platform::GameObject* MainScript::Create_DeathCorpse_Mutant(platform::Vec2 PosDeath, int IdMonster) {
  auto* r = rules<ItemRules>(*this, "Create_DeathCorpse_Mutant", kItems);
  return r ? r->Create_DeathCorpse_Mutant(PosDeath, IdMonster) : nullptr;
}

void MainScript::put_items_to_lootpanel(int Id, const std::string& Tag, PanelLoot_scripts& PanelLoot, int count) {
  if (auto* r = rules<ItemRules>(*this, "put_items_to_lootpanel", kItems)) r->put_items_to_lootpanel(Id, Tag, PanelLoot, count);
}

Squade_Scripts* MainScript::create_new_squade(const CreaterSqClass& s_q_c, int IdGroups, platform::Vec3 position_spawn,
                                             platform::Vec3 position_move, bool created_bot) {
  auto* r = rules<UnitRules>(*this, "create_new_squade", kUnits);
  // Callers must expect nullptr here and from the other unit operations below, since they create
  // nothing themselves.
  return r ? r->create_new_squade(s_q_c, IdGroups, position_spawn, position_move, created_bot) : nullptr;
}

Warrior_Scripts* MainScript::added_warrior_to_squade(Squade_Scripts& SquadeInformer, int GroupId, int IIS, int RankWarrior,
                                                     const std::string& NameWarrior) {
  auto* r = rules<UnitRules>(*this, "added_warrior_to_squade", kUnits);
  return r ? r->added_warrior_to_squade(SquadeInformer, GroupId, IIS, RankWarrior, NameWarrior) : nullptr;
}

Squade_Scripts* MainScript::Create_Legend_Squade(int id_group) {
  auto* r = rules<UnitRules>(*this, "Create_Legend_Squade", kUnits);
  return r ? r->Create_Legend_Squade(id_group) : nullptr;
}

platform::NavAgent* MainScript::AddedNavMesh(platform::GameObject& object) {
  auto* r = rules<UnitRules>(*this, "AddedNavMesh", kUnits);
  return r ? r->AddedNavMesh(object) : nullptr;
}

}  // namespace karvell
