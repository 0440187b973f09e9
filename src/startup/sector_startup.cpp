/*
 * Brings a built sector to life. Start stops the clock, binds the scene's objects into the Loader
 * record, creates the main controller and the interface, then sets the difficulty and the texts
 * and branches on the game mode. A campaign is either begun or restored and ends up running
 * through Start_Game_Enables; a skirmish has its locals cleared and waits with the clock stopped
 * for its set-up panel. The steps share the Loader on the same object, the static Loader::msc and
 * the savefile controller's record, so each relies on what the earlier ones filled in.
 */
#include "startup/sector_startup.h"

#include <algorithm>

#include "ai/bot_gc_scripts.h"
#include "hazards/hazards.h"
#include "items/items_setup.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "sim/main_script.h"
#include "sim/money_counter.h"
#include "sim/voice_pref.h"
#include "startup/world_snapshot.h"
#include "ui/camera_scroll.h"
#include "units/units.h"
#include "world/content_store.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"
#include "world/text_tables.h"

namespace karvell {

using platform::GameObject;
using platform::Ref;

namespace {

constexpr std::string_view kMainScriptTemplate = "MainScript";
constexpr std::string_view kGameUiTemplate = "GameUI";

void missing(std::string_view operation, std::string_view subsystem) {
  // The key holds the operation alone, so a second subsystem missing under the same operation is
  // not logged.
  platform::log::warn_once(std::string("loader.missing.") + std::string(operation),
                           std::string(operation) + ": " + std::string(subsystem) + " is not part of this build");
}

struct Difficulty {
  int money4local, exp4local;
};
// Indexed by the record's skill, 0 to 2. The rows do not rise in order: skill 1 gives the most
// (7500 and 100), skill 2 the least (2500 and 75).
constexpr Difficulty kDifficulty[3] = {{5000, 90}, {7500, 100}, {2500, 75}};

bool has_commander(const GameObject& group) { return group.GetComponent<GroupCommander>() != nullptr; }

// Returns a reference to the live record, so a write through it, such as clearing isNewgame,
// changes what the savefile controller holds.
saveclass& record(platform::Scene& scene) { return ensure_savefile_controller(scene).savedata; }

}  // namespace

Loader& SectorStartup::loader() const { return *gameObject().GetComponent<Loader>(); }

void attach_layer_rules(GameObject& main) {
  attach_unit_rules(main);
  attach_hazard_rules(main);
  attach_item_rules(main);
}

void SectorStartup::Start() {
  platform::Engine& e = engine();
  platform::Scene& sc = scene();
  Loader& l = loader();
  // The clock stands still while the sector is put together; Start_Game_Enables sets it back to 1.
  e.time.timeScale = 0;
  Loader::lngc = &l;

  // Without a "Map" object the local list below stays empty and the start-up still goes on.
  l.MapCnvs = sc.Find("Map");
  if (l.MapCnvs) {
    l.m_npc_cnt = l.MapCnvs->FindChild("m_Npc");
    l.m_NightObject = l.MapCnvs->FindChild("m_NightObjects");
    l.m_squade_cnt = l.MapCnvs->FindChild("m_Squades");
    l.m_corpse_cnt = l.MapCnvs->FindChild("m_Corpses");
  }
  l.ArrayAnomalies.clear();
  for (GameObject* a : sc.FindGameObjectsWithTag("anomal")) l.ArrayAnomalies.emplace_back(a);

  l.LocalsArray.clear();
  if (GameObject* locals = l.MapCnvs ? l.MapCnvs->FindChild("m_Locals") : nullptr)
    for (GameObject* o : locals->children()) l.LocalsArray.emplace_back(o);
  // Three locals are left out of the divisor: 4 locals give 3000, 13 give 300, and 10 give 428,
  // since integer division drops the remainder.
  const int count = static_cast<int>(l.LocalsArray.size());
  // The content check holds every sector to four locals at least; a sector below that would
  // divide by zero, so it gets the whole influence from one local instead.
  l.AdInfFCapt = count > 3 ? 3000 / (count - 3) : 3000;

  platform::Prefs& prefs = e.prefs();
  l.IdGame = prefs.GetInt(pref::IdGame);
  // The group comes from the savefile record, while the game mode and the icon ids come from the
  // preferences.
  l.IdGroup = record(sc).play_group_id;
  l.IdPackIcon = prefs.GetInt(pref::iczlid);
  l.IdPacIcon_M = prefs.GetInt(pref::icmid);

  GameObject* main = sc.Instantiate(std::string(kMainScriptTemplate));
  l.MS = main;
  if (main) attach_layer_rules(*main);
  // The interface is optional: with no template registered, ui stays null and the training queue
  // and money counter are skipped.
  GameObject* ui = platform::Scene::HasTemplate(std::string(kGameUiTemplate)) ? sc.Instantiate(std::string(kGameUiTemplate)) : nullptr;
  l.GameUI = ui;
  if (ui) attach_training_queue(*ui);

  Loader::itmc = l.catalogue_holder;
  Loader::msc = main ? main->GetComponent<MainScript>() : nullptr;
  MainScript* msc = Loader::msc.get();
  // The later steps use the main controller without testing it, so the start-up ends here if there
  // is none, with the clock still stopped.
  if (!msc) {
    platform::log::warn("loader: the main controller's template is missing; the sector cannot start");
    return;
  }
  if (ui) msc->ui_money_counter = ui->GetComponentInChildren<ui_moneycounter>(true);

  GetDependence();

  // Each way is noted and then switched off. In a campaign, Start_Game_Enables switches on the Way
  // of a local that the player holds.
  msc->WaysOnSector.clear();
  for (GameObject* way : sc.FindGameObjectsWithTag("way")) {
    msc->WaysOnSector.emplace_back(way);
    way->SetActive(false);
  }

  Loader::Voice = msc->Voice;

  enable_camera_controller(l);

  // Must precede check_gamemode, because a new campaign saves at once and the snapshot has to be
  // in place by then. The callback keeps a reference to the Loader, which sits on the same object
  // as this component.
  ensure_savefile_controller(sc).set_snapshot(this, [&l] { return SaveAllData(l); });

  update_difficulty();
  // The texts come before the mode is entered: load_my_group_data replaces the table's name for
  // the custom group, and the first save's title uses the player's group name.
  CreateTextLoad();
  check_gamemode();
}

void SectorStartup::GetDependence() {
  Loader& l = loader();
  MainScript* msc = Loader::msc.get();
  if (!msc) return;
  // Cleared first, so an id outside the group list leaves both the loader's and the main
  // controller's MGC null.
  l.MGC = nullptr;
  if (l.IdGroup >= 0 && l.IdGroup < static_cast<int>(msc->AllGC.size())) l.MGC = msc->AllGC[static_cast<size_t>(l.IdGroup)];
  msc->MGC = l.MGC;
}

void SectorStartup::update_difficulty() {
  Loader& l = loader();
  l.skill = record(scene()).skill;
  // A skill outside the table leaves the money and experience values as they were.
  if (l.skill < 0 || l.skill > 2) return;
  l.money4local = kDifficulty[l.skill].money4local;
  l.exp4local = kDifficulty[l.skill].exp4local;
  l.exp4mutant = 2;
}

// Each table is cut into lines and a line into a list, where the position is the id of the thing
// named. Loops stop at the shorter side: surplus names are ignored, and entries without a name
// keep the one they have.
void SectorStartup::CreateTextLoad() {
  Loader& l = loader();
  const int lang = engine().prefs().GetInt(pref::lang_id);

  l.EventsText = split_lines(l.nameEvent.pick(lang));

  {
    const auto lines = split_lines(l.nameLocals.pick(lang));
    const auto names = split_list(line_at(lines, static_cast<size_t>(std::max(l.IdSector, 0))));
    for (const auto& ref : l.LocalsArray)
      if (Local_Scripts* local = ref ? ref->GetComponent<Local_Scripts>() : nullptr)
        if (local->LocalId >= 0 && local->LocalId < static_cast<int>(names.size()))
          local->NameLocal = names[static_cast<size_t>(local->LocalId)];
  }

  Items* items = l.catalogue_holder;
  if (items) {
    const auto lines = split_lines(l.nameItems.pick(lang));
    // Lines 0..2 end in "&": the piece after it is not a name.
    auto rename = [](auto& list, const std::vector<std::string>& names) {
      // Three names and the closing "&" split into four pieces, so k runs from 0 to 2. Writing k +
      // 1 < size rather than k < size - 1 keeps an empty list from wrapping round to a huge
      // unsigned number.
      for (size_t k = 0; k + 1 < names.size() && k < list.size(); ++k) list[k].Name = names[k];
    };
    rename(items->all_equip, split_list(line_at(lines, 0)));
    rename(items->all_weapon, split_list(line_at(lines, 1)));
    rename(items->all_armore, split_list(line_at(lines, 2)));
    // Unlike the three lines before it, this one is used to its last piece.
    const auto arts = split_list(line_at(lines, 3));
    for (size_t k = 0; k < arts.size() && k < items->all_artifact.size(); ++k) items->all_artifact[k].Name = arts[k];
  }

  const auto npc = split_lines(l.nameNpc.pick(lang));
  if (items) {
    const auto names = split_list(line_at(npc, 0));
    for (size_t k = 0; k < items->array_all_npc.size() && k < names.size(); ++k) items->array_all_npc[k].Name = names[k];
  }
  l.FnameNPC = split_list(line_at(npc, 1));
  l.SnameNPC = split_list(line_at(npc, 2));
  l.NameLegends = split_list(line_at(npc, 3));

  const auto names = split_lines(l.nameNames.pick(lang));
  if (items) {
    const auto mutants = split_list(line_at(names, 3));
    for (size_t k = 0; k < mutants.size() && k < items->array_all_mutant.size(); ++k)
      items->array_all_mutant[k].NameMonster = mutants[k];
  }
  l.SectorsName = split_list(line_at(names, 0));
  l.GroupsName = split_list(line_at(names, 1));
  const auto in_sentences = split_list(line_at(names, 2));
  MainScript* msc = Loader::msc.get();
  // The in-sentence names set the length of this loop, so a group beyond that list keeps all three
  // of its names, even if the other lists reach further.
  for (size_t k = 0; k < in_sentences.size() && msc; ++k) {
    Groups_Scripts* g = msc->group(static_cast<int>(k));
    if (!g) continue;
    g->Name_Groups = line_at(l.GroupsName, k);
    g->RpNameGroups = in_sentences[k];
    g->NameLegend = line_at(l.NameLegends, k);
  }
}

void SectorStartup::check_gamemode() {
  Loader& l = loader();
  MainScript* msc = Loader::msc.get();
  if (l.IdGame == pref::kGameSkirmish) {
    ClearAlllocal();
    // The game speed stays 0 until the panel starts the game.
    if (!open_skirmish_setup(engine())) missing("skirmish set-up", "the skirmish set-up panel");
  } else if (l.IdGame == pref::kGameCampaign) {
    if (record(scene()).isNewgame == 1) currentgame_newgame();
    else currentgame_loadgame();
    // Runs after either branch because it looks at BaseLocal, which Start_Game_Enables fills in.
    CheckToAwailebleGroup();
    msc->CallMutant();
  }
  msc->Play_Music_Background();
  camera_looktolastpos();
}

void SectorStartup::currentgame_newgame() {
  Loader& l = loader();
  MainScript* msc = Loader::msc.get();
  saveclass& rec = record(scene());
  msc->hh = rec.hh;
  msc->load_default_groups_relatives();
  load_my_group_data();
  Start_Game_Enables(0);

  // The player's group gets its squad by id, since Start_Game_Enables gives a commander only to
  // other groups. The loop after it finds those groups by their commander, so both must follow
  // that call.
  msc->Create_Legend_Squade(l.IdGroup);
  for (size_t g = 0; g < msc->AllGC.size(); ++g)
    if (msc->AllGC[g] && has_commander(*msc->AllGC[g])) msc->Create_Legend_Squade(static_cast<int>(g));

  // Cleared before the save, so that the record no longer asks for a new game and the next start
  // takes the loading branch.
  rec.isNewgame = 0;
  const Groups_Scripts* player = msc->group(l.IdGroup);
  SavefileController_scr& store = ensure_savefile_controller(scene());
  if (auto saved = store.savegame("new game " + (player ? player->Name_Groups : std::string())); !saved)
    platform::log::warn("new campaign: the first save failed: " + saved.error);
}

// The saved data goes in before Start_Game_Enables, which works out bases, counts and colours from
// the owner each local has at that moment.
void SectorStartup::currentgame_loadgame() {
  load_my_group_data();
  LoadAllData(loader());
  Start_Game_Enables(0);
}

void SectorStartup::Start_Game_Enables(int character_id) {
  Loader& l = loader();
  MainScript* msc = Loader::msc.get();
  for (const auto& ref : l.LocalsArray) {
    if (!ref) continue;
    ref->SetActive(true);
    Local_Scripts* local = ref->GetComponent<Local_Scripts>();
    if (!local) continue;
    if (local->IdGpCapture != kNone) {
      if (Groups_Scripts* owner = msc->group(local->IdGpCapture)) {
        // Adds to the count without resetting it, so a second pass over the same locals would
        // count them twice.
        owner->LocalCapture += 1;
        // A group's base is its local with Base 1; if it owns several, the last in the list stays
        // in BaseLocal. The commander test keeps a second base from adding a second commander.
        if (local->Base == 1) {
          owner->BaseLocal = ref.get();
          GameObject& owner_object = owner->gameObject();
          if (local->IdGpCapture != l.IdGroup && !has_commander(owner_object)) add_commander(owner_object, character_id);
        }
        if (l.IdGame == pref::kGameCampaign && local->IdGpCapture == l.IdGroup && local->Way && !local->Way->activeSelf())
          local->Way->SetActive(true);
      }
      // Outside the owner test, so a local without an owner is coloured too.
      local->GetColor(msc->GetColorToActor(local->IdGpCapture));
    }
  }
  msc->CheckToChangeDayNight(false);
  if (l.m_npc_cnt) l.m_npc_cnt->SetActive(true);
  engine().time.timeScale = 1;
}

void SectorStartup::CheckToAwailebleGroup() {
  Loader& l = loader();
  MainScript* msc = Loader::msc.get();
  for (size_t g = 0; g < msc->AllGC.size(); ++g) {
    if (static_cast<int>(g) == l.IdGroup) continue;
    Groups_Scripts* rec = msc->group(static_cast<int>(g));
    // Opens a closed group once it has a base. Setting Open to 1 keeps a later call from
    // announcing the same group again.
    if (!rec || rec->Open != 0 || !rec->BaseLocal) continue;
    rec->Open = 1;
    msc->Add_New_Message_in_Histroy(l.event_text(227) + " " + rec->RpNameGroups + ". " + l.event_text(228));
  }
}

// With owner and base gone, a later Start_Game_Enables still activates and colours the locals but
// counts none of them, sets no base and adds no commander.
void SectorStartup::ClearAlllocal() {
  for (const auto& ref : loader().LocalsArray) {
    Local_Scripts* local = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
    if (!local) continue;
    local->IdGpCapture = kNone;
    local->Status = 0;
    local->Base = 0;
    for (const auto& npc : local->Npc_on_local)
      if (npc) scene().Destroy(npc.get());
  }
}

void SectorStartup::camera_looktolastpos() {
  const saveclass& rec = record(scene());
  camera_look_at(loader(), {rec.lpx, 10, rec.lpz});
}

void SectorStartup::load_my_group_data() {
  Loader& l = loader();
  MainScript* msc = Loader::msc.get();
  // Applies only when the player leads the custom group; for any other group the call changes
  // nothing.
  if (l.IdGroup != kCustomGroup || !msc) return;
  Groups_Scripts* g = msc->group(kCustomGroup);
  if (!g) return;
  platform::Prefs& prefs = engine().prefs();
  // With no custom group in the preferences, the group is marked unavailable and its object
  // switched off.
  if (!pref::custom_group_exists(prefs)) {
    g->GroupAwailible = false;
    g->gameObject().SetActive(false);
    return;
  }
  const std::string name = prefs.GetString(pref::mgp_name);
  // The text table may have fewer names than the custom group's index, so the list grows first;
  // any slots in between stay empty.
  if (l.GroupsName.size() <= static_cast<size_t>(kCustomGroup)) l.GroupsName.resize(kCustomGroup + 1);
  l.GroupsName[kCustomGroup] = name;
  g->NameLegend = prefs.GetString(pref::mgp_namelegend);
  g->Name_Groups = name;
  g->RpNameGroups = name;
  g->GroupAwailible = true;

  ContentStore& store = engine().service<ContentStore>();
  const IconsContent* icons = store.ready() ? &store.content().icons : nullptr;
  // An index outside the list gives an empty key instead of reading past its end.
  auto pick = [](const std::vector<AssetKey>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : AssetKey();
  };
  if (icons) g->IconGp = pick(icons->group_emblems, prefs.GetInt(pref::mgp_idicon));
  const auto ranks = pref::read_custom_ranks(prefs);
  // Stops at the smaller of the stored rank count and the group's own ranks. Weapons and armour
  // are set even without content; only the pictures need it.
  for (int r = 0; r < pref::kCustomRanks && r < static_cast<int>(g->ArrayWarrior.size()); ++r) {
    SquadeGroup_Class& rank = g->ArrayWarrior[static_cast<size_t>(r)];
    if (icons) {
      const AssetKey portrait = pick(icons->warrior_portraits, ranks[static_cast<size_t>(r)].ic);
      // Both slots get the same portrait, so the list must hold at least two entries before they
      // are written; a longer list keeps its others.
      if (rank.ArrayIcon.size() < 2) rank.ArrayIcon.resize(2);
      rank.ArrayIcon[0] = portrait;
      rank.ArrayIcon[1] = portrait;
    }
    rank.Weapons = ranks[static_cast<size_t>(r)].wpn;
    rank.Armores = ranks[static_cast<size_t>(r)].arm;
  }
  g->IdVoices = prefs.GetInt(pref::mgp_gpvoice);
}

}  // namespace karvell
