/*
 * Registers the skirmish templates and reports the state of a skirmish as one JSON object.
 * dump_skirmish reads the live objects each time it is called: the set-up panel, the goal panel
 * the loader points at, the end panel and the credit preferences. A part that does not exist at
 * that moment comes out as JSON null, so the set-up gives way to the goal once the game has
 * started.
 */
#include "skirmish/skirmish.h"

#include <nlohmann/json.hpp>

#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/rich_text.h"
#include "skirmish/end_panel.h"
#include "skirmish/goal_panels.h"
#include "skirmish/skirmish_setup.h"
#include "skirmish/survive.h"
#include "world/loader.h"

namespace karvell {

namespace {

using nlohmann::json;

// Colour tags are dropped, so the dump has the words without markup; an unset reference gives an
// empty string.
std::string shown(const platform::Ref<platform::Text>& t) { return t ? platform::strip_rich_text(t->text) : std::string(); }

json dump_setup(platform::Engine& engine) {
  FG_Config_Panel* p = skirmish_setup(engine);
  if (!p) return nullptr;
  // Made an array up front, so a panel without rows gives an empty array and not null.
  json rows = json::array();
  for (const auto& r : p->PlayersArray)
    if (r) rows.push_back({{"GroupId", r->GroupId}, {"LocalId", r->LocalId}, {"TeamId", r->TeamId}});
  // The claims are listed by slot, not by row: swap_claim fills the first free slot, so their
  // order can differ from that of the rows.
  return {{"variant", p->variant()},       {"NeedEnemy", p->NeedEnemy},
          {"CharBot", p->CharBot},         {"rows", rows},
          {"claimed_groups", p->ArrayClosetGroup}, {"claimed_locals", p->ArrayClosetLocal},
          {"last_refusal", p->last_refusal()}};
}

json teams_json(const std::array<TeamFight_Class, kTeamCount>& teams) {
  json out = json::array();
  // Seats without a group are written as well, as kNone.
  for (const TeamFight_Class& t : teams) out.push_back({{"NameTeam", t.NameTeam}, {"TEAM", t.TEAM}});
  return out;
}

json dump_goal() {
  Loader* l = Loader::lngc.get();
  if (!l) return nullptr;
  // LoadGamePanels sets one of the four panel references for a game; the first one found with its
  // component names the variant.
  if (auto* s = l->SurvivePanel ? l->SurvivePanel->GetComponent<Survive_Scripts>() : nullptr)
    return {{"variant", "survival"},
            {"ended", s->ended()},
            {"Wawe", s->Wawe},
            {"Wait", s->Wait},
            {"TimeToRound", s->TimeToRound},
            {"MonsterLive", s->MonsterLive},
            {"mt_Count", s->mt_Count},
            {"mt_MaxCount", s->mt_MaxCount},
            {"kinds", {s->mt_min_Monster, s->mt_max_Monster}},
            {"bonus_armore", s->bonus_armore},
            {"bonus_damage", s->bonus_damage},
            {"hp_addded", s->hp_addded},
            {"LevelMutant", s->LevelMutant},
            {"Reward4wave", s->Reward4wave},
            {"CountPlayers", s->CountPlayers},
            {"added_for_count", s->added_for_count}};
  if (auto* o = l->OperationPanel ? l->OperationPanel->GetComponent<Operation_Scripts>() : nullptr)
    return {{"variant", "operation"}, {"ended", o->ended()}, {"item", {o->tagitem, o->iditem}},
            {"haveitem", o->haveitem}, {"needitem", o->needitem}, {"caption", shown(o->t_titleoperation)},
            {"hidden_at", o->hidden_at}};
  if (auto* t = l->TeamPanel ? l->TeamPanel->GetComponent<TeamfightPanel_Scripts>() : nullptr) {
    json lines = json::array();
    // A hidden label gives an empty string but keeps its place, so a line's index is also its
    // team's index.
    for (const auto& line : t->t_label_team) lines.push_back(line && line->gameObject().activeSelf() ? shown(line) : "");
    return {{"variant", "team_fight"}, {"ended", t->ended()},        {"Open", t->Open},
            {"PlayerTeam", t->PlayerTeam}, {"TeamsLocals", t->TeamsLocals}, {"teams", teams_json(t->TeamsGroups)},
            {"lines", lines}};
  }
  if (auto* b = l->BestPanel ? l->BestPanel->GetComponent<BestGroup_Scripts>() : nullptr) {
    // Hidden entries are left out here. The share is computed now while "shown" is the text on the
    // panel, so a label that was not refreshed shows as a difference between the two.
    json entries = json::array();
    for (const auto& e : b->arrayGroups)
      if (e && e->gameObject().activeSelf())
        entries.push_back({{"IdGp", e->IdGp}, {"share", best_group_share(e->IdGp)}, {"shown", shown(e->t_percent)}});
    return {{"variant", "best_group"}, {"ended", b->ended()}, {"Open", b->Open}, {"entries", entries}};
  }
  return nullptr;
}

json dump_end_panel(platform::Engine& engine) {
  FastGame_EndPfb_Spripts* p = engine.scene().FindObjectOfType<FastGame_EndPfb_Spripts>();
  // A panel that is already destroyed counts as absent, even if the search still finds it.
  if (!p || p->gameObject().destroyed()) return nullptr;
  // StartBask differs from AddBaks while the counter runs; with "paid" true the credits are in the
  // preferences all the same.
  return {{"title", shown(p->t_title_endgame)}, {"result", shown(p->t_resinfo)}, {"AddBaks", p->AddBaks},
          {"StartBask", p->StartBask},          {"counter", shown(p->t_addcoin)}, {"best", shown(p->t_best)},
          {"paid", p->paid()},                  {"new_best", p->new_best()},      {"NowMapId", p->NowMapId}};
}

json dump_skirmish(platform::Engine& engine) {
  platform::Prefs& prefs = engine.prefs();
  // The credits come straight from the preferences, so they are reported without any panel open.
  return {{"setup", dump_setup(engine)},
          {"goal", dump_goal()},
          {"end_panel", dump_end_panel(engine)},
          {"credits",
           {{"pfmn", prefs.GetInt(pref::pfmn)},
            {"fgag", prefs.GetInt(pref::fgag)},
            {"fgbs", prefs.GetInt(pref::fgbs)},
            {"fgnbs", prefs.GetInt(pref::fgnbs)}}}};
}

}  // namespace

void register_skirmish(platform::Engine& engine) {
  register_skirmish_setup_template();
  register_survival_template();
  register_goal_panel_templates();
  register_end_panel_template();
  // Passed as a function, so the state is gathered when a dump is made and not at registration.
  register_dump_section(engine, "skirmish", dump_skirmish);
}

}  // namespace karvell
