/*
 * Shows what a squad can interact with nearby and carries out the choice. open_interaction_panel
 * creates the panel, sets its squad and calls RStart, which pauses the game and fills a fixed row
 * of buttons with what lies around the first living warrior. A pressed button leads to Press_Npc,
 * which acts by the object's tag: it opens another panel, uses a detector or shows a message.
 * Destroythis resumes the game unless handed_over_ says that the panel opened next now keeps the
 * pause.
 */
#include "encounters/interaction_panel.h"

#include "encounters/quest_panel.h"
#include "encounters/quests.h"
#include "hazards/anomalies.h"
#include "items/corpses.h"
#include "items/exchange_panel.h"
#include "items/item_view.h"
#include "items/loot_panel.h"
#include "items/trade_panel.h"
#include "items/trader.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "units/seams.h"
#include "units/squade.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kTemplate = "IteractionPanel";

// Why pressing an anomaly or the site does nothing: no detector, or a search already runs.
constexpr int kTextNoDetector = 444;
constexpr int kTextSearchRunning = 445;

// Positions are in map units while the reach and list range are in ground units, hence the
// division.
float ground_distance(platform::Vec2 a, platform::Vec2 b) { return platform::distance(a, b) / platform::kCanvasPerGround; }

Squade_Scripts* squad_of(const platform::Ref<GameObject>& o) { return o ? o->GetComponent<Squade_Scripts>() : nullptr; }

// The id is an index into the npc table. An id out of range gives null, and the npc is then not
// listed.
const Global_npc_class* npc_record(int id) {
  const Items* items = Loader::itmc;
  if (!items || id < 0 || id >= static_cast<int>(items->array_all_npc.size())) return nullptr;
  return &items->array_all_npc[static_cast<size_t>(id)];
}

// "<name>\n<small silver role>", the way npcs are listed.
std::string npc_entry_name(const Global_npc_class& npc, int role_line) {
  return npc.Name + "\n<color=silver><size=6>" + MainScript::event_text(role_line) + "</size> </color>";
}

}  // namespace

// The order of the searches is the priority for the buttons: npcs of the local, anomalies, a
// corpse, the local itself, then other squads. With three buttons, two npcs and two anomalies
// near, both npcs and one anomaly are shown and the later kinds are not looked for. MySquade must
// be set before the call.
void IteractionPanel_Scripts::RStart() {
  sim::pause_game(engine());
  if (t_nullabel) t_nullabel->text = caps(engine(), MainScript::event_text(163));
  if (t_close) t_close->text = caps(engine(), MainScript::event_text(123));
  Squade_Scripts* squad = squad_of(MySquade);
  if (t_name_my) t_name_my->text = squad ? caps(engine(), squad->PlNameSq) : std::string();
  // The notice is shown and the buttons are hidden first, so the early return below leaves a
  // proper empty panel that can still be closed.
  if (PanelNull) PanelNull->SetActive(true);
  for (const auto& b : ArrayNPC_Button)
    if (b) b->gameObject().SetActive(false);
  const std::vector<Warrior_Scripts*> warriors = squad ? squad->living_warriors() : std::vector<Warrior_Scripts*>{};
  if (warriors.empty()) return;
  // Distances are measured from this warrior and not from the squad's own object. The point is
  // kept in CheckWarriortf for the corpse search in Press_Npc.
  const Warrior_Scripts& reference = *warriors.front();
  CheckWarriortf = reference.gameObject().position();
  if (Ic_MySquade) Ic_MySquade->sprite = reference.IconNPC;

  LocalNow = nullptr;
  if (Loader* loader = Loader::lngc.get())
    for (const auto& local : loader->LocalsArray)
      if (local && ground_distance(local->position(), CheckWarriortf) <= kInteractionReach) {
        // The first local within reach in list order is taken, which need not be the nearest.
        LocalNow = local;
        break;
      }

  Local_Scripts* local = LocalNow ? LocalNow->GetComponent<Local_Scripts>() : nullptr;
  if (local) {
    for (const auto& npc : local->Npc_on_local) {
      if (!npc || !npc->activeInHierarchy()) continue;
      if (npc->tag == kTagQuestNpc) {
        const auto* q = npc->GetComponent<QuestNpc_Scripts>();
        const Global_npc_class* rec = q ? npc_record(q->Id_Npc) : nullptr;
        if (rec) show_entry(*npc, npc_entry_name(*rec, 253), rec->Icon);
      } else if (npc->tag == kTagTrader) {
        const auto* t = npc->GetComponent<Trader_Scripts>();
        const Global_npc_class* rec = t ? npc_record(t->Id_Npc) : nullptr;
        if (rec) show_entry(*npc, npc_entry_name(*rec, 18), rec->Icon);
      }
      if (filled_) break;
    }
  }
  if (!filled_)
    for (GameObject* a : scene().FindGameObjectsWithTag(kTagAnomaly)) {
      // Anomalies and corpses are listed within kInteractionListRange, the local and other squads
      // within kInteractionReach.
      if (ground_distance(a->position(), CheckWarriortf) > kInteractionListRange) continue;
      const auto* anomaly = a->GetComponent<Anomalies_Scripts>();
      show_entry(*a, caps(engine(), MainScript::event_text(77)), anomaly ? anomaly->Icon : AssetKey());
      if (filled_) break;
    }
  if (!filled_)
    for (GameObject* c : scene().FindGameObjectsWithTag(kTagCorpse)) {
      if (ground_distance(c->position(), CheckWarriortf) > kInteractionListRange) continue;
      MainScript* msc = Loader::msc.get();
      show_entry(*c, caps(engine(), MainScript::event_text(175)), msc ? msc->ic_itr_lootdeath : AssetKey());
      // One entry stands for all the corpses, since pressing it gathers every corpse within reach.
      break;
    }
  if (!filled_ && local) show_entry(*LocalNow, caps(engine(), MainScript::event_text(158)), local->Prewiw);
  if (!filled_)
    for (GameObject* o : scene().FindGameObjectsWithTag(kTagSquad)) {
      if (o == MySquade.get()) continue;
      const auto* other = o->GetComponent<Squade_Scripts>();
      // Only squads whose RelSq is 0 are offered.
      if (!other || other->RelSq != 0) continue;
      for (const Warrior_Scripts* w : other->living_warriors()) {
        if (ground_distance(w->gameObject().position(), CheckWarriortf) > kInteractionReach) continue;
        show_entry(*o, caps(engine(), MainScript::event_text(97) + "\n<color=grey>" + other->PlNameSq + "</color>"), w->IconNPC);
        // The first living warrior within reach is enough and lends the entry its icon; going on
        // would list the same squad again for the next one.
        break;
      }
      if (filled_) break;
    }
  if (used_ > 0 && PanelNull) PanelNull->SetActive(false);
}

// used_ counts the slots passed, not the entries shown, since empty slots are skipped: with the
// first of three slots empty, the first call returns the second button and leaves used_ at 2.
IteractionNpc_Scripts* IteractionPanel_Scripts::next_button() {
  while (used_ < ArrayNPC_Button.size()) {
    IteractionNpc_Scripts* b = ArrayNPC_Button[used_++].get();
    if (b) return b;
  }
  return nullptr;
}

void IteractionPanel_Scripts::show_entry(GameObject& object, const std::string& name, const std::string& icon) {
  IteractionNpc_Scripts* b = next_button();
  if (!b) {
    // filled_ is set here when no button was left, and below as soon as the last one is taken, so
    // that the loops in RStart can stop early.
    filled_ = true;
    return;
  }
  if (b->t_name_npc) b->t_name_npc->text = name;
  if (b->Ic_Npc) b->Ic_Npc->sprite = icon;
  b->Npc_Onmap = &object;
  b->MainPanel = this;
  b->gameObject().SetActive(true);
  if (used_ >= ArrayNPC_Button.size()) filled_ = true;
}

void IteractionPanel_Scripts::Press_Npc(GameObject* NPCObj) {
  // The buttons may still be there while the closing animation plays; a second press must not act
  // again.
  if (closing_) return;
  MainScript* msc = Loader::msc.get();
  Squade_Scripts* squad = squad_of(MySquade);
  if (!squad || !msc) {
    if (msc) msc->show_panel_message(MainScript::event_text(9), MainScript::event_text(76));
    Press_Close();
    return;
  }
  if (NPCObj && !NPCObj->destroyed()) {
    const std::string& tag = NPCObj->tag;
    if (tag == kTagCorpse) {
      // Takes every corpse within reach of the point stored at opening, not just the pressed one.
      // With none, no loot panel opens and this panel simply closes.
      const std::vector<GameObject*> corpses = corpses_near(scene(), CheckWarriortf, kInteractionReach);
      if (!corpses.empty() && open_loot_panel(*MySquade, corpses)) handed_over_ = true;
    } else if (tag == "local") {
      auto* local = NPCObj->GetComponent<Local_Scripts>();
      // Said rather than silently refused, so the player knows why nothing opened.
      if (local && squad->FingArt) msc->show_panel_message(MainScript::event_text(9), MainScript::event_text(kTextSearchRunning));
      if (local && !squad->FingArt) {
        if (PanelLoot_scripts* loot = create_loot_panel(scene())) {
          for (const InventItem_Class& e : local->array_Secret)
            if (!e.TagItem.empty()) msc->put_items_to_lootpanel(e.Id, e.TagItem, *loot, e.CountItems);
          // The finds now lie in the loot panel, so the list is emptied and a later search cannot
          // give them again.
          local->array_Secret.clear();
          loot->SquadeInformer = MySquade;
          // Started only after the items and the squad are in place.
          loot->RStart();
          handed_over_ = true;
        }
      }
    } else if (tag == kTagQuestNpc) {
      // The dialogue pauses the game again as it opens.
      platform::Ref<GameObject> quester = NPCObj;
      Destroythis();
      // This panel has gone first, resuming the game, and the dialogue then pauses it afresh; in
      // the other order the resume would undo the dialogue's pause. The quester is tested again
      // because it is held across that step.
      if (quester) open_quest_panel(*squad, *quester);
      return;
    } else if (tag == kTagTrader) {
      // The trade panel keeps the game paused and gives the speed back itself.
      if (open_trade_panel(*squad, *NPCObj, Ic_MySquade ? Ic_MySquade->sprite : std::string())) {
        // Must be set before Destroythis, which would otherwise resume the game under the trade
        // panel.
        handed_over_ = true;
        Destroythis();
        return;
      }
    } else if (tag == kTagSquad) {
      // So does the exchange panel.
      auto* other = NPCObj->GetComponent<Squade_Scripts>();
      if (other && open_exchange_panel(*squad, *other)) {
        handed_over_ = true;
        Destroythis();
        return;
      }
    } else if (tag == kTagAnomaly) {
      const Items* items = Loader::itmc;
      const Equip_Class* detector = nullptr;
      for (const InventItem_Class& e : squad->Inventory) {
        // The catalogue is asked before the id is used as an index into all_equip. The first item
        // carrying the "detector" tag wins, by its place in the inventory.
        if (e.TagItem != kTagEquip || !items || !items->exists(kTagEquip, e.Id)) continue;
        const Equip_Class& rec = items->all_equip[static_cast<size_t>(e.Id)];
        if (rec.Addtag && *rec.Addtag == "detector") {
          detector = &rec;
          break;
        }
      }
      if (!detector)
        msc->show_panel_message(MainScript::event_text(9), MainScript::event_text(kTextNoDetector));
      else if (squad->FingArt)
        msc->show_panel_message(MainScript::event_text(9), MainScript::event_text(kTextSearchRunning));
      else
        msc->UseItems(*MySquade, detector->Id, NPCObj);
    }
  }
  // Reached by the branches that did not return: loot, the search of a local, anomalies, and a
  // trade or exchange that did not open.
  close_animated();
}

// The way out without a choice. Only here is the squad selected again in the interface; a close
// after a choice goes straight to close_animated.
void IteractionPanel_Scripts::Press_Close() {
  if (closing_) return;
  close_animated();
  if (Squade_Scripts* squad = squad_of(MySquade))
    if (GameInterface* ui = game_interface()) ui->select_squad(*squad);
}

void IteractionPanel_Scripts::close_animated() {
  // Set before the animation starts, so further presses are ignored from now on. Without an
  // Animator the panel is destroyed at once.
  closing_ = true;
  if (auto* anim = gameObject().GetComponent<platform::Animator>()) anim->SetTrigger("Close");
  else Destroythis();
}

void IteractionPanel_Scripts::Destroythis() {
  // A second call does nothing, so the pause taken in RStart is given back at most once.
  if (gameObject().destroyed()) return;
  if (!handed_over_) sim::resume_game(engine());
  scene().Destroy(&gameObject());
}

std::vector<IteractionNpc_Scripts*> IteractionPanel_Scripts::shown_entries() const {
  std::vector<IteractionNpc_Scripts*> out;
  for (const auto& b : ArrayNPC_Button)
    if (b && b->gameObject().activeSelf()) out.push_back(b.get());
  return out;
}

void IteractionNpc_Scripts::Press() {
  // The button knows only its object and its panel; Press_Npc handles a null object by just
  // closing.
  if (MainPanel) MainPanel->Press_Npc(Npc_Onmap.get());
}

IteractionPanel_Scripts* open_interaction_panel(Squade_Scripts& squad) {
  // Refused before anything is created, so a failed call does not leave the game paused.
  if (squad.warrior_count() == 0 || !Loader::msc) return nullptr;
  platform::Scene& scene = squad.scene();
  GameObject* object = scene.Instantiate(kTemplate, sim::interface_root(scene.engine()));
  auto* panel = object ? object->GetComponent<IteractionPanel_Scripts>() : nullptr;
  if (!panel) return nullptr;
  // RStart reads the squad at once, so this has to come first.
  panel->MySquade = &squad.gameObject();
  panel->RStart();
  return panel;
}

}  // namespace karvell
