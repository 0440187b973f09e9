/*
 * Carries out item actions against two shared sources: the catalogue in Loader::itmc, where an
 * item id is an index into the list of its tag, and the Inventory list of a squad, where an entry
 * is a (tag, id, count) triple. Each action looks up the squad component or the record first and
 * returns without any change when it is absent. Using an item only applies its effect, so the
 * caller has to take the item away with DeleteitemfromSquade. Descriptions are assembled from
 * numbered event texts with rich-text colours.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "items/item_rules.h"

#include "items/corpses.h"
#include "items/detector_use.h"
#include "items/loot_panel.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "sim/voice_pref.h"
#include "world/way_scripts.h"
#include "units/squade.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

using platform::GameObject;

namespace {

int clamp_condition(int value) { return std::clamp(value, 0, 100); }

// The clip is chosen by a pointer to member, so callers name a field and the null check on the
// sound set stays in one place. Without a sound set the cue is skipped and the item effect still
// happens.
void play_cue(MainScript& msc, std::string VoicePref_Scripts::*clip) {
  if (VoicePref_Scripts* voice = Loader::Voice.get()) msc.play_effect(voice->*clip);
}

template <class Record>
const Record* record_at(const std::vector<Record>& list, int id) {
  // The negative test has to come before the cast to size_t, where a negative id would turn into a
  // huge index. Callers treat the null result as an unknown item.
  if (id < 0 || id >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(id)];
}

std::string num(int v) { return std::to_string(v); }

}  // namespace

bool ItemRules_Scripts::addItemToSquade(GameObject& SquadeInformer, const std::string& Tagitm, int IdItm, int Count) {
  auto* squad = SquadeInformer.GetComponent<Squade_Scripts>();
  if (!squad) return false;
  bool matched = false;
  for (InventItem_Class& entry : squad->Inventory)
    if (entry.TagItem == Tagitm && entry.Id == IdItm) {
      entry.CountItems += Count;
      matched = true;
    }
  // Appending waits until the loop has ended, because growing the vector inside it would
  // invalidate the iteration.
  if (!matched) squad->Inventory.emplace_back(Tagitm, IdItm, Count);
  return true;
}

bool ItemRules_Scripts::DeleteitemfromSquade(GameObject& Squadeinformer, int countDelete, int Id, const std::string& Tag) {
  auto* squad = Squadeinformer.GetComponent<Squade_Scripts>();
  if (!squad) return false;
  auto& inventory = squad->Inventory;
  // Counts are not summed over entries: with two entries of 2 and 3 of the same item, a request
  // for 4 fails and leaves both as they were.
  auto it = std::find_if(inventory.begin(), inventory.end(), [&](const InventItem_Class& e) {
    return e.TagItem == Tag && e.Id == Id && e.CountItems >= countDelete;
  });
  if (it == inventory.end()) return false;
  it->CountItems -= countDelete;
  // A used-up entry is dropped, so taking 5 from 5 removes it while taking 2 from 5 leaves 3. The
  // iterator is not used after the erase.
  if (it->CountItems < 1) inventory.erase(it);
  return true;
}

void ItemRules_Scripts::UseItems(GameObject& SquadeInformer, int IdEquip, GameObject* Local4find) {
  MainScript& msc = main();
  const Items* items = Loader::itmc;
  auto* squad = SquadeInformer.GetComponent<Squade_Scripts>();
  if (!items || !squad) return;
  const Equip_Class* record = record_at(items->all_equip, IdEquip);
  // Addtag can be unset, so it is tested before being dereferenced. Equipment without it, or with
  // a kind that the chain below does not list, has no effect.
  if (!record || !record->Addtag) return;
  const std::string& kind = *record->Addtag;

  if (kind == "anabiot") {
    // Only those alive now: a warrior who joins later is not protected.
    for (Warrior_Scripts* w : squad->living_warriors()) w->blowSafe = 2;
    play_cue(msc, &VoicePref_Scripts::Tablet);
  } else if (kind == "pda") {
    use_death_zelker_pda();
  } else if (kind == "medkit") {
    squad->HealSquade(record->add_hp);
    // Additions are signed and the result stays within 0 to 100: radiation 30 with an addition of
    // -50 ends at 0, not -20. checkToRad runs after the new value is stored, so it sees the
    // changed level.
    squad->Radiation = clamp_condition(squad->Radiation + record->RadiationAdd);
    squad->checkToRad();
    play_cue(msc, &VoicePref_Scripts::MedkitEat);
  } else if (kind == "arad") {
    squad->Radiation = clamp_condition(squad->Radiation + record->RadiationAdd);
    squad->checkToRad();
    squad->Hunger = clamp_condition(squad->Hunger + record->HungerAdd);
  } else if (kind == "food") {
    squad->Hunger = clamp_condition(squad->Hunger + record->HungerAdd);
  } else if (kind == "detector") {
    if (squad->FingArt) return;  // one search at a time; a second use is ignored
    play_cue(msc, &VoicePref_Scripts::DetectorOpen);
    start_artifact_search(msc, *squad, record->ArtMaxPrice, Local4find);
  }
}

// Reveals one thing per use. A closed way comes first and ends the call; only when none is left
// does the message name a stash, and without a stash the squad gets a plain notice. The stash is
// not altered here, so further uses name the same one for as long as it is the first location with
// a non-empty array_Secret.
void ItemRules_Scripts::use_death_zelker_pda() {
  MainScript& msc = main();
  Local_Scripts* stash = nullptr;
  for (Local_Scripts* local : sim::locals())
    if (local && !local->array_Secret.empty()) {
      stash = local;
      break;
    }

  // Hidden exits are a campaign matter: a skirmish sector has nowhere to lead.
  GameObject* hidden_way = nullptr;
  // Inactive means not yet revealed. The way found is activated below, so the next use passes over
  // it and takes the following one.
  if (sim::game_mode() == 1)
    for (const auto& way : msc.WaysOnSector)
      if (way && !way->activeSelf()) {
        hidden_way = way.get();
        break;
      }

  if (hidden_way) {
    msc.SendFastMessage(msc.time_header() + MainScript::event_text(199));
    hidden_way->SetActive(true);
    const auto* way = hidden_way->GetComponent<Way_Scripts>();
    const std::string sector = sim::sector_name(way ? way->IdNextLocal : kNone);
    msc.Add_New_Message_in_Histroy(MainScript::event_text(203) + " " + sector);
    msc.show_quickmessage(MainScript::event_text(223) + " " + sector);
    return;
  }
  if (!stash) {
    msc.SendFastMessage(msc.time_header() + MainScript::event_text(200));
    return;
  }
  msc.SendFastMessage(msc.time_header() + MainScript::event_text(31));
  msc.Add_New_Message_in_Histroy(MainScript::event_text(204) + " " + stash->NameLocal);
}

std::string ItemRules_Scripts::GetDescript_Items(int ItemId, std::string_view Tag) const {
  const Items* items = Loader::itmc;
  if (!items) return {};
  // Shared frame of the four descriptions: the coloured name on top, followed by a blank line, and
  // the price as the last line.
  auto title = [](const std::string& name) { return "<color=#FFCB70><size=8>" + name + "</size></color>\n\n"; };
  auto price = [](int p) { return MainScript::event_text(17) + " " + num(p) + " RUB"; };

  if (Tag == kTagWeapon) {
    const Weapon_Class* w = record_at(items->all_weapon, ItemId);
    if (!w) return {};
    // Damage is converted to float before the division and the quotient is rounded down: damage 25
    // at speed 2 shows 12.
    const int per_second = static_cast<int>(std::floor(static_cast<float>(w->Damage) / w->Speed));
    return title(w->Name) + MainScript::event_text(13) + " " + num(per_second) + "\n" + MainScript::event_text(14) + " " +
           MainScript::event_text(w->SpeedClass) + "\n" + MainScript::event_text(15) + " " + num(w->Range) + "\n\n" + price(w->Price);
  }
  if (Tag == kTagArmore) {
    const Armore_Class* a = record_at(items->all_armore, ItemId);
    if (!a) return {};
    return title(a->Name) + MainScript::event_text(16) + " " + num(a->Armore) + "%\n" + MainScript::event_text(34) + " " + num(a->RadResist) +
           "%\n" + MainScript::event_text(171) + " " + num(a->ArmoreMutant) + "%\n\n" + price(a->Price);
  }
  if (Tag == kTagEquip) {
    const Equip_Class* e = record_at(items->all_equip, ItemId);
    if (!e) return {};
    std::string body;
    // Each property gets a line only when it is not zero. A negative number brings its own minus
    // sign, so a plus is written just for positive ones: -20 radiation appears as "-20" in green,
    // 20 as "+20" in amber.
    if (e->add_hp >= 1) body += MainScript::event_text(45) + " <color=green>" + num(e->add_hp) + "</color> %\n";
    if (e->ArtMaxPrice >= 1) body += MainScript::event_text(170) + " " + num(e->ArtMaxPrice) + " RUB\n";
    if (e->RadiationAdd < 0) body += MainScript::event_text(69) + " <color=green>" + num(e->RadiationAdd) + "</color>%\n";
    if (e->RadiationAdd > 0) body += MainScript::event_text(69) + " <color=#FFCB70>+" + num(e->RadiationAdd) + "</color>\n";
    if (e->HungerAdd > 0) body += MainScript::event_text(172) + " <color=#FFCB70>+" + num(e->HungerAdd) + "</color>\n";
    if (e->HungerAdd < 0) body += MainScript::event_text(172) + " <color=green>" + num(e->HungerAdd) + "</color>\n";
    return title(e->Name) + body + price(e->Price);
  }
  if (Tag == kTagArt) {
    const Artifact_Class* a = record_at(items->all_artifact, ItemId);
    if (!a) return {};
    std::string body;
    // Appends one property line to body. The caller passes the sign because num already prints the
    // minus of a negative value, and the unit is "%" for shares, "/m" for rates or empty.
    auto line = [&](int text, const char* colour, const char* sign, int value, const char* unit) {
      body += MainScript::event_text(text) + " <color=" + colour + ">" + sign + num(value) + "</color>" + unit + "\n";
    };
    // Colour follows the benefit and not the sign: less radiation or hunger is green, while less
    // armour or resistance is amber.
    if (a->Arm_added_removed >= 1) line(5, "green", "+", a->Arm_added_removed, "%");
    if (a->Arm_added_removed < 0) line(5, "#FFCB70", "", a->Arm_added_removed, "%");
    if (a->Hel_added > 0) line(157, "green", "+", a->Hel_added, "/m");
    if (a->Hun_added_removed < 0) line(172, "green", "", a->Hun_added_removed, "/m");
    if (a->Hun_added_removed > 0) line(172, "#FFCB70", "+", a->Hun_added_removed, "/m");
    if (a->Mut_armore_added > 0) line(171, "green", "+", a->Mut_armore_added, "%");
    if (a->Rad_added_removed < 0) line(69, "green", "", a->Rad_added_removed, "/m");
    if (a->Rad_added_removed > 0) line(69, "#FFCB70", "+", a->Rad_added_removed, "/m");
    if (a->Res_added_removed > 0) line(34, "green", "+", a->Res_added_removed, "%");
    if (a->Res_added_removed < 0) line(34, "#FFCB70", "", a->Res_added_removed, "%");
    if (a->WeaponDamage_Aded > 0) line(174, "green", "+", a->WeaponDamage_Aded, "");
    return title(a->Name) + body + price(a->Price);
  }
  return {};
}

// Requires a MainScript on the same object, since the result is dereferenced without a test. That
// is why this component is attached to the main controller's object.
MainScript& ItemRules_Scripts::main() const { return *gameObject().GetComponent<MainScript>(); }

void ItemRules_Scripts::delete_corpse() { delete_expired_corpses(main()); }

// Merges equal items, so the panel shows one button for the goods of several corpses: 3 from one
// and 2 from another become a single entry of 5.
void ItemRules_Scripts::put_items_to_lootpanel(int Id, const std::string& Tag, PanelLoot_scripts& PanelLoot, int count) {
  for (InventItem_Class& entry : PanelLoot.ArrayItemsIncorpse)
    if (entry.TagItem == Tag && entry.Id == Id) {
      entry.CountItems += count;
      return;
    }
  PanelLoot.ArrayItemsIncorpse.emplace_back(Tag, Id, count);
}

void add_all_item(GameObject& sq) {
  if (sq.tag != kTagSquad) return;
  auto* squad = sq.GetComponent<Squade_Scripts>();
  const Items* items = Loader::itmc;
  if (!squad || !items) return;
  std::vector<InventItem_Class>& inventory = squad->Inventory;
  // Cleared only after the squad and the catalogue have been found, so a failed call keeps the old
  // inventory.
  inventory.clear();
  // Every record but the last of each list: the fill has always stopped one short.
  auto fill = [&](std::string_view tag, const auto& list) {
    // Written as i + 1 < size because size - 1 would wrap around on an empty list. A list of four
    // records yields three entries of five pieces each.
    for (size_t i = 0; i + 1 < list.size(); ++i) inventory.emplace_back(std::string(tag), list[i].Id, 5);
  };
  fill(kTagEquip, items->all_equip);
  fill(kTagArt, items->all_artifact);
  fill(kTagWeapon, items->all_weapon);
  fill(kTagArmore, items->all_armore);
}

}  // namespace karvell
