// Territory capture: the capture test, change of ownership with its rewards, bases and the
// completion of a sector.
#include <algorithm>

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/triggers.h"
#include "platform/ui/rect_transform.h"
#include "sim/capture_point.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "sim/seams.h"
#include "sim/sector_access.h"
#include "world/way_scripts.h"
#include "world/local.h"

namespace karvell {

namespace {

// Null when the number has no group or its object carries no GroupCommander. The group is looked
// up first so that AllGC is not indexed for a number without one.
GroupCommander* commander_of(const MainScript& msc, int g) {
  if (!msc.group(g)) return nullptr;
  return msc.AllGC[static_cast<size_t>(g)]->GetComponent<GroupCommander>();
}

// Points into the store's own savedata, so writes through it change the live record; null when
// there is no store.
saveclass* save_record() {
  auto* store = SavefileController_scr::Instance.get();
  return store ? &store->savedata : nullptr;
}

}  // namespace

// Starts a capture and answers true only when a marker was placed. From then on the marker runs by
// itself, and calls Local_Captured once its ring is full.
bool MainScript::checkCapture(int owner, int squad_group, Local_Scripts& local, platform::GameObject& squad) {
  const int player = player_group_id();
  // Done before the fight test, so the player's squad opens the way even when the capture is then
  // refused.
  if (squad_group == player && local.Way && !local.Way->activeSelf()) {
    local.Way->SetActive(true);
    int target = 0;
    if (auto* way = local.Way->GetComponent<Way_Scripts>()) target = way->IdNextLocal;
    show_quickmessage(event_text(223) + " " + sim::sector_name(target));
  }

  // A local without an owner skips the fight test.
  if (owner != kNone && !checkFight(owner, squad_group)) return false;

  platform::GameObject* marker = scene().Instantiate(capture_template, &local.gameObject());
  if (marker) {
    marker->localPosition = {};
    marker->localScale = 1;
    marker->rotation = 0;
    auto* point = marker->GetComponent<CapturePoint_Scripts>();
    if (point) {
      if (point->ImageMycircle) point->ImageMycircle->color = GetColorToActor(squad_group);
      point->LocalZahvat = &local.gameObject();
      point->SquafeZahvat = &squad;
      point->id_zhv = squad_group;
    }
    // Switched on last, since the marker's Start compares id_zhv with the player's group to choose
    // the capture time.
    marker->SetActive(true);
  }

  if (local.Status == 0) {
    local.Status = 1;
    if (squad_group == player) show_top_message(event_text(47) + " '" + local.NameLocal + "'");
  }
  // Without a marker nothing would ever switch the local's sphere back on.
  return marker != nullptr;
}

// `n` is the new owner and `o` the previous one; either may be kNone. The loser's side is settled
// before the winner's, and a call that changes nothing returns early, so rewards are not paid
// twice.
void MainScript::Local_Captured(int local_id, int n, int o, bool /*flag*/) {
  Local_Scripts* local = sim::local(local_id);
  if (!local || n == local->IdGpCapture) return;
  local->IdGpCapture = n;
  const int player = player_group_id();

  if (o != kNone) {
    if (Groups_Scripts* loser = group(o)) {
      loser->LocalCapture -= 1;
      if (local->Base == 1) {
        local->Base = 0;
        if (o == player) {
          SendFastMessage(plain_header() + event_text(217));
          if (auto* queue = scene().FindObjectOfType<TrainingQueue>()) queue->CancelledAll();
        }
        // Cleared before the search, because CheckOtherLocalForBase returns at once for a group
        // that still has a base. IdGpCapture already names the new owner, so the search cannot
        // pick the local just lost.
        loser->BaseLocal.reset();
        CheckOtherLocalForBase(o);
      }
    }
    if (o == player) {
      AddInf(-sim::influence_share());
      Add_New_Message_in_Histroy(event_text(209) + " " + local->NameLocal);
    } else if (GroupCommander* commander = commander_of(*this, o)) {
      commander->call_help_to_point(local->gameObject());
    }
  }

  // A local that falls to nobody has no winner to reward, but the skirmish goals must still hear
  // of it.
  if (n == kNone) {
    if (SkirmishGoals* goals = skirmish_goals()) goals->local_changed_owner(local_id, n, o);
    return;
  }
  Groups_Scripts* winner = group(n);
  if (!winner) return;
  winner->LocalCapture += 1;
  AddExp(sim::exp4local(), n);
  if (!winner->BaseLocal) {
    CheckOtherLocalForBase(n);
    local->Base = 1;
  }
  if (n == player) {
    // Higher group levels earn less, within 2500 to 10000. If money4local gave 6000, level 10
    // would get 6000 - 2500 = 3500, and level 20 would be lifted from 1000 to 2500.
    AddMoney(std::clamp(sim::money4local() - 250 * winner->LevelGroup, 2500, 10000), player);
    MainMethods_Scripts::play_captire_complete(winner->IdVoices);
    if (sim::game_mode() == 1) {
      AddInf(sim::influence_share());
      SendFastMessage(time_header() + event_text(316));
    }
  } else if (GroupCommander* commander = commander_of(*this, n)) {
    commander->squade_finish_capture(local_id);
  }
  local->tint(GetColorToActor(n));
  // Last: a skirmish goal decided here pauses the game and opens its end panel.
  if (SkirmishGoals* goals = skirmish_goals()) goals->local_changed_owner(local_id, n, o);
}

// Does nothing while the group has a base. A group that holds no local stays without one, and its
// commander is then not told to update.
void MainScript::CheckOtherLocalForBase(int g) {
  Groups_Scripts* record = group(g);
  if (!record || record->BaseLocal) return;
  if (find_new_base(g))
    if (GroupCommander* commander = commander_of(*this, g)) commander->update_group_state();
}

// Takes the first local in list order that the group holds; distance and value play no part.
bool MainScript::find_new_base(int g) {
  for (Local_Scripts* local : sim::locals())
    if (local && local->IdGpCapture == g) {
      set_new_base(g, local->LocalId);
      return true;
    }
  return false;
}

void MainScript::set_new_base(int g, int local_id) {
  Groups_Scripts* record = group(g);
  Local_Scripts* local = sim::local(local_id);
  if (!record || !local) return;
  // The old flag is cleared before the new one is set, so choosing the same local again still
  // leaves its Base at 1.
  if (record->BaseLocal)
    if (auto* old = record->BaseLocal->GetComponent<Local_Scripts>()) old->Base = 0;
  local->Base = 1;
  local->Status = 1;
  local->IdGpCapture = g;
  record->BaseLocal = &local->gameObject();
}

void MainScript::CheckToSectorComplete() {
  // ThisSectorCaptured works as a latch: influence may stay above the threshold, but the rewards
  // are given once.
  if (SectorInfluence < kInfluenceToComplete || ThisSectorCaptured == 1) return;
  GlobalInfluence += 1000;
  upPoint += 5;
  saveclass* save = save_record();
  if (save) {
    // GlobalInfluence already includes this sector's 1000. Coming from 3000 it is 4000 and adds 8
    // warriors, or 4 on difficulty 2; coming from 4000 it is 5000 and adds 1.
    if (GlobalInfluence < 5000) save->max_warriors_count += sim::difficulty() == 2 ? 4 : 8;
    else save->max_warriors_count += 1;
    save->seccapt_count += 1;
  }
  ThisSectorCaptured = 1;
  Add_New_Message_in_Histroy(event_text(208));
  if (platform::GameObject* panel = scene().Instantiate(sector_capture_panel_template, sim::interface_root(engine())))
    panel->SetActive(true);
  // The flag sits in the save record, so the campaign end is shown once per save; without a record
  // it is not shown.
  if (GlobalInfluence >= 15000 && save && save->wingame == 0) {
    save->wingame = 1;
    OnAllzoneCaptured();
  }
}

void MainScript::OnAllzoneCaptured() {
  if (platform::GameObject* panel = scene().Instantiate(campaign_end_panel_template, sim::interface_root(engine())))
    panel->SetActive(true);
}

}  // namespace karvell
