/*
 * Decides when a team fight, a best group game or an operation is over, and what it pays. A
 * changed owner, an obtained item or the frame's Update makes a panel look at the group records or
 * its own counter and call finish when the goal is met or lost. finish accepts just the first end,
 * so several checks may fire in a row without paying twice. The set-up starts these panels after
 * the bases and teams are in place, because the first count and the choice of stashes depend on
 * them.
 */
#include "skirmish/goal_panels.h"

#include <algorithm>

#include "ads/ads_script.h"
#include "persistence/save_record.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/ui/animator.h"
#include "sim/main_script.h"
#include "skirmish/skirmish_common.h"
#include "world/content_store.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

namespace {

int local_capture(int g) {
  MainScript* msc = skirmish::main_script();
  const Groups_Scripts* rec = msc ? msc->group(g) : nullptr;
  // A group without a record counts as holding nothing, so callers need no null check.
  return rec ? rec->LocalCapture : 0;
}

void fold(platform::Component& panel, bool& open) {
  // The flag still has the state before the press here, so an open panel gets "Close". It flips
  // even when the panel has no animator.
  if (auto* anim = panel.gameObject().GetComponent<platform::Animator>()) anim->SetTrigger(open ? "Close" : "Open");
  open = !open;
}

}  // namespace

// ---- Team fight ----------------------------------------------------------------------------

void TeamfightPanel_Scripts::reStart() {
  if (t_title) t_title->text = skirmish::caps_text(engine(), 89);
  UpdateInfo();
}

void TeamfightPanel_Scripts::UpdateInfo() {
  TeamsLocals.fill(0);
  for (int t = 0; t < kTeamCount; ++t)
    for (int g : TeamsGroups[static_cast<size_t>(t)].TEAM) {
      // An empty seat. A team of empty seats stays at 0 and counts as one that holds nothing.
      if (g == kNone) continue;
      // The groups of a team add up: 2 and 3 locals show as 5. The label is rewritten with the
      // running sum after each group.
      TeamsLocals[static_cast<size_t>(t)] += local_capture(g);
      if (const auto& line = t_label_team[static_cast<size_t>(t)]) {
        line->text = skirmish::text(108) + " " + TeamsGroups[static_cast<size_t>(t)].NameTeam + ": " +
                     std::to_string(TeamsLocals[static_cast<size_t>(t)]);
        line->gameObject().SetActive(true);
      }
    }
  std::vector<platform::GameObject*> lines;
  for (const auto& line : t_label_team) lines.push_back(line ? &line->gameObject() : nullptr);
  // Has to follow the loop that switches the labels on, since a hidden line gets no slot.
  fit_body(lines);
  checkToWinDef();
}

void TeamfightPanel_Scripts::checkToWinDef() {
  // A player's team with 0 against a rival's 3 has lost, 2 against 0 has won, and 2 against 3
  // plays on.
  bool rivals_hold_none = true;
  for (int t = 0; t < kTeamCount; ++t)
    if (t != PlayerTeam && TeamsLocals[static_cast<size_t>(t)] >= 1) rivals_hold_none = false;
  // The win comes first: with nothing held anywhere the player has won.
  if (rivals_hold_none) GameOwer(true);
  else if (TeamsLocals[static_cast<size_t>(std::clamp(PlayerTeam, 0, kTeamCount - 1))] < 1) GameOwer(false);
}

void TeamfightPanel_Scripts::GameOwer(bool Win) {
  platform::Engine& e = engine();
  // The same for a win and a defeat: level 3 brings 2250 either way, level 0 nothing.
  const int payout = skirmish::player_level() * 750;
  finish(skirmish::caps_text(e, Win ? 109 : 110), skirmish::caps_text(e, 101) + " " + skirmish::amount(payout),
         static_cast<float>(payout));
}

void TeamfightPanel_Scripts::PressHideShow() {
  // Read before fold flips Open. Only unfolding needs fresh counts.
  const bool unfolding = !Open;
  fold(*this, Open);
  if (unfolding) UpdateInfo();
}

// The shown counts stay current; the end can only come with a team's count falling to 0, which
// is such a change too.
void TeamfightPanel_Scripts::local_changed_owner(int, int, int) {
  if (!ended()) UpdateInfo();
}

void TeamfightPanel_Scripts::Update() {
  if (ended() || skirmish::save_record(engine()).current_warriors_count > 0) return;
  const Groups_Scripts* player = skirmish::player_group();
  // Without ranks there is no price to compare the money with, so this defeat cannot come.
  if (!player || player->ArrayWarrior.empty()) return;
  int cheapest = player->ArrayWarrior.front().PriceWarrior;
  for (const SquadeGroup_Class& rank : player->ArrayWarrior) cheapest = std::min(cheapest, rank.PriceWarrior);
  // An advertisement on offer for money is a way back too (the PDA shows it), and so is one being
  // watched: its reward comes when it ends.
  if (const Ads_Script* ads = Ads_Script::Instance.get(); ads && (ads->ready(AdPlacement::IngameMoney) || ads->showing()))
    return;
  // Money equal to the price still buys a warrior: with ranks at 500 and 900, 499 loses and 500
  // plays on.
  if (player->money < cheapest) GameOwer(false);
}

// ---- Best group ----------------------------------------------------------------------------

int best_group_share(int gpid) {
  Loader* loader = Loader::lngc.get();
  MainScript* msc = skirmish::main_script();
  const Groups_Scripts* rec = msc ? msc->group(gpid) : nullptr;
  const int locals = loader ? static_cast<int>(loader->LocalsArray.size()) : 0;
  if (!rec || locals == 0) return 0;
  // Rounded down: of 12 locals, 6 give 50 and 7 give 58. checkMyLocal asks for more than 50, so an
  // exact half does not win.
  return rec->LocalCapture * 100 / locals;
}

void BestGroupItem_Scripts::UpdateInfo() {
  if (IdGp == kNone) return;
  MainScript* msc = skirmish::main_script();
  const Groups_Scripts* rec = msc ? msc->group(IdGp) : nullptr;
  if (t_name_groups) t_name_groups->text = skirmish::caps(engine(), rec ? rec->Name_Groups : std::string());
  if (t_percent) t_percent->text = std::to_string(best_group_share(IdGp)) + "%";
}

void BestGroup_Scripts::Restart() {
  if (t_title) t_title->text = skirmish::caps_text(engine(), 92);
  std::vector<platform::GameObject*> lines;
  for (const auto& entry : arrayGroups) {
    if (entry && entry->gameObject().activeSelf()) entry->UpdateInfo();
    // Hidden and null entries are passed on too; fit_body skips both and closes the gap.
    lines.push_back(entry ? &entry->gameObject() : nullptr);
  }
  fit_body(lines);
}

void BestGroup_Scripts::Press_Showhide() {
  fold(*this, Open);
  Restart();
}

void BestGroup_Scripts::checkMyLocal(int gpid) {
  // Ending the game does not leave the method, so the entry below still gets the winning share.
  if (best_group_share(gpid) > 50) endGame(gpid);
  for (const auto& entry : arrayGroups)
    if (entry && entry->IdGp == gpid) entry->UpdateInfo();
}

void BestGroup_Scripts::endGame(int winnerid) {
  platform::Engine& e = engine();
  MainScript* msc = skirmish::main_script();
  const int level = skirmish::player_level();
  const bool player = Loader::lngc && winnerid == Loader::lngc->IdGroup;
  const Groups_Scripts* winner = msc ? msc->group(winnerid) : nullptr;
  const std::string title = player ? skirmish::caps_text(e, 103)
                                   : skirmish::caps(e, skirmish::text(102) + " " + (winner ? winner->Name_Groups : std::string()));
  // At level 3 the player's own win pays 3000 and another group's win 750.
  finish(title, skirmish::caps_text(e, 101) + " " + std::to_string(level), static_cast<float>(level * (player ? 1000 : 250)));
}

void BestGroup_Scripts::local_changed_owner(int, int new_group, int old_group) {
  if (ended()) return;
  if (new_group != kNone) checkMyLocal(new_group);
  // The previous owner's entry needs its new share even if the first call ended the game; finish
  // refuses a second end.
  if (old_group != kNone) checkMyLocal(old_group);
}

// ---- Operation -----------------------------------------------------------------------------

void Operation_Scripts::Rstart() {
  // Comes first because hide_wanted_items and the name lookup use the tag and id. While the store
  // is not ready, the values already in the fields stand.
  ContentStore& store = engine().service<ContentStore>();
  if (store.ready()) {
    tagitem = store.content().skirmish.operation_tag;
    iditem = store.content().skirmish.operation_iditem;
  }
  // Drawn before anything is hidden, as the number of stashes follows it. Until now it was 0,
  // which keeps Update from checking for defeat.
  needitem = engine().random().Range(2, 4);
  hide_wanted_items();
  if (t_title) t_title->text = skirmish::caps_text(engine(), 90);
  if (t_item_name && Loader::itmc) {
    const Items& items = *Loader::itmc;
    std::string name;
    // exists guards the index into the catalogue; an unknown tag or id leaves the name empty.
    if (tagitem == kTagEquip && items.exists(tagitem, iditem)) name = items.all_equip[static_cast<size_t>(iditem)].Name;
    else if (tagitem == kTagArt && items.exists(tagitem, iditem)) name = items.all_artifact[static_cast<size_t>(iditem)].Name;
    else if (tagitem == kTagWeapon && items.exists(tagitem, iditem)) name = items.all_weapon[static_cast<size_t>(iditem)].Name;
    else if (tagitem == kTagArmore && items.exists(tagitem, iditem)) name = items.all_armore[static_cast<size_t>(iditem)].Name;
    t_item_name->text = skirmish::caps(engine(), name);
  }
  caption();
}

// Rivals' corpses alone cannot carry the operation: once the rival is wiped out nothing drops
// any more and the game could never be won. So the sector's stashes hold as many as are wanted,
// one a site, none at the player's own base: the player can always search for them.
void Operation_Scripts::hide_wanted_items() {
  Loader* loader = Loader::lngc.get();
  MainScript* msc = skirmish::main_script();
  if (!loader) return;
  const Groups_Scripts* player = msc ? msc->group(loader->IdGroup) : nullptr;
  // start_Game has set BaseLocal by the time this runs, so the loop below can leave that local
  // out.
  const platform::GameObject* base = player ? player->BaseLocal.get() : nullptr;
  std::vector<Local_Scripts*> sites;
  for (const auto& object : loader->LocalsArray) {
    Local_Scripts* local = object && object.get() != base ? object->GetComponent<Local_Scripts>() : nullptr;
    if (local) sites.push_back(local);
  }
  platform::Random& r = engine().random();
  // With fewer sites than wanted items the loop stops when the sites run out, and hidden_at stays
  // shorter than needitem.
  for (int i = 0; i < needitem && !sites.empty(); ++i) {
    const size_t pick = static_cast<size_t>(r.RangeExclusive(0, static_cast<int>(sites.size())));
    sites[pick]->array_Secret.emplace_back(tagitem, iditem, 1);
    hidden_at.push_back(sites[pick]->LocalId);
    // Taken out of the list so that no later draw picks the same site.
    sites.erase(sites.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

void Operation_Scripts::caption() {
  if (t_titleoperation)
    t_titleoperation->text = skirmish::caps(engine(), skirmish::text(278) + " " + std::to_string(haveitem) + " / " + std::to_string(needitem));
}

void Operation_Scripts::CheckToFindItem(int itemid) {
  if (ended()) return;
  // An item of the right catalogue but with another id leaves the count as it is.
  if (itemid == iditem) haveitem += 1;
  caption();
  if (haveitem >= needitem) Win();
}

void Operation_Scripts::item_obtained(int group, const std::string& tag, int id, int count) {
  if (!Loader::lngc || group != Loader::lngc->IdGroup || tag != tagitem) return;
  // Counted piece by piece so that a large find stops at the goal: with 1 of 3 found, a stack of 5
  // adds two and the caption ends at 3 / 3.
  for (int i = 0; i < count && !ended(); ++i) CheckToFindItem(id);
}

void Operation_Scripts::checkSquades() {
  if (!ended() && skirmish::save_record(engine()).current_warriors_count <= 0) Lose();
}

void Operation_Scripts::Update() {
  if (needitem > 0) checkSquades();
}

void Operation_Scripts::Win() {
  platform::Engine& e = engine();
  finish(skirmish::caps_text(e, 103), skirmish::caps_text(e, 279), static_cast<float>(skirmish::player_level() * 1500));
}

void Operation_Scripts::Lose() {
  platform::Engine& e = engine();
  // A defeat pays 0 but still goes through the end panel, so it adds to the count of games and
  // leaves the best result alone.
  finish(skirmish::caps_text(e, 94), skirmish::caps_text(e, 280), 0);
}

}  // namespace karvell
