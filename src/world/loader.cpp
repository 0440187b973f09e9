#include "world/loader.h"

#include <algorithm>

#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "sim/main_script.h"
#include "sim/money_counter.h"
#include "sim/seams.h"
#include "sim/voice_pref.h"
#include "units/squade.h"
#include "world/content_store.h"
#include "world/groups.h"
#include "world/local.h"
#include "world/text_tables.h"

namespace karvell {

using platform::GameObject;
using platform::Ref;

LoaderServices& loader_services() {
  static LoaderServices services;
  return services;
}

namespace {

constexpr std::string_view kMainScriptTemplate = "MainScript";
constexpr std::string_view kGameUiTemplate = "GameUI";

void missing(std::string_view operation, std::string_view subsystem) {
  platform::log::warn_once(std::string("loader.missing.") + std::string(operation),
                           std::string(operation) + ": " + std::string(subsystem) + " is not part of this build");
}

struct Difficulty {
  int money4local, exp4local;
};
constexpr Difficulty kDifficulty[3] = {{5000, 90}, {7500, 100}, {2500, 75}};

bool has_commander(const GameObject& group) { return group.GetComponent<GroupCommander>() != nullptr; }

}  // namespace

void Loader::reset_static_refs() {
  lngc.reset();
  msc.reset();
  itmc = nullptr;
  Voice.reset();
}

void Loader::OnDestroy() {
  // This loader's handle already reads empty here; an empty one means the open sector's loader
  // is going, and another live one means this was a stray loader that owns nothing.
  if (!lngc || lngc.get() == this) reset_static_refs();
}

saveclass& Loader::record() const { return ensure_savefile_controller(scene()).savedata; }

const std::string& Loader::event_text(int n) const { return line_at(EventsText, static_cast<size_t>(std::max(n, 0))); }

Local_Scripts* Loader::local(int local_id) const {
  if (local_id < 0 || local_id >= static_cast<int>(LocalsArray.size())) return nullptr;
  GameObject* o = LocalsArray[static_cast<size_t>(local_id)].get();
  return o ? o->GetComponent<Local_Scripts>() : nullptr;
}

Groups_Scripts* Loader::group(int group_id) const { return msc ? msc->group(group_id) : nullptr; }

void Loader::Start() {
  platform::Engine& e = engine();
  platform::Scene& sc = scene();
  e.time.timeScale = 0;
  lngc = this;

  MapCnvs = sc.Find("Map");
  if (MapCnvs) {
    m_npc_cnt = MapCnvs->FindChild("m_Npc");
    m_NightObject = MapCnvs->FindChild("m_NightObjects");
    m_squade_cnt = MapCnvs->FindChild("m_Squades");
    m_corpse_cnt = MapCnvs->FindChild("m_Corpses");
  }
  ArrayAnomalies.clear();
  for (GameObject* a : sc.FindGameObjectsWithTag("anomal")) ArrayAnomalies.emplace_back(a);

  LocalsArray.clear();
  if (GameObject* locals = MapCnvs ? MapCnvs->FindChild("m_Locals") : nullptr)
    for (GameObject* l : locals->children()) LocalsArray.emplace_back(l);
  const int count = static_cast<int>(LocalsArray.size());
  // The content check holds every sector to four locals at least; a sector below that would
  // divide by zero, so it gets the whole influence from one local instead.
  AdInfFCapt = count > 3 ? 3000 / (count - 3) : 3000;

  platform::Prefs& prefs = e.prefs();
  IdGame = prefs.GetInt(pref::IdGame);
  IdGroup = record().play_group_id;
  IdPackIcon = prefs.GetInt(pref::iczlid);
  IdPacIcon_M = prefs.GetInt(pref::icmid);

  GameObject* main = sc.Instantiate(std::string(kMainScriptTemplate));
  MS = main;
  GameObject* ui = platform::Scene::HasTemplate(std::string(kGameUiTemplate)) ? sc.Instantiate(std::string(kGameUiTemplate)) : nullptr;
  GameUI = ui;
  if (ui && loader_services().attach_interface) loader_services().attach_interface(*this, *ui);

  itmc = catalogue_holder;
  msc = main ? main->GetComponent<MainScript>() : nullptr;
  if (!msc) {
    platform::log::warn("loader: the main controller's template is missing; the sector cannot start");
    return;
  }
  if (ui) msc->ui_money_counter = ui->GetComponentInChildren<ui_moneycounter>(true);

  GetDependence();

  msc->WaysOnSector.clear();
  for (GameObject* way : sc.FindGameObjectsWithTag("way")) {
    msc->WaysOnSector.emplace_back(way);
    way->SetActive(false);
  }

  Voice = msc->Voice;

  if (loader_services().enable_camera_controller) loader_services().enable_camera_controller(*this);
  else missing("camera controller", "the map camera controller");

  ensure_savefile_controller(sc).set_snapshot(this, [this] { return SaveAllData(); });

  update_difficulty();
  CreateTextLoad();
  check_gamemode();
}

void Loader::GetDependence() {
  if (!msc) return;
  MGC = nullptr;
  if (IdGroup >= 0 && IdGroup < static_cast<int>(msc->AllGC.size())) MGC = msc->AllGC[static_cast<size_t>(IdGroup)];
  msc->MGC = MGC;
}

void Loader::update_difficulty() {
  skill = record().skill;
  if (skill < 0 || skill > 2) return;
  money4local = kDifficulty[skill].money4local;
  exp4local = kDifficulty[skill].exp4local;
  exp4mutant = 2;
}

void Loader::CreateTextLoad() {
  const int lang = engine().prefs().GetInt(pref::lang_id);

  EventsText = split_lines(nameEvent.pick(lang));

  {
    const auto lines = split_lines(nameLocals.pick(lang));
    const auto names = split_list(line_at(lines, static_cast<size_t>(std::max(IdSector, 0))));
    for (const auto& ref : LocalsArray)
      if (Local_Scripts* l = ref ? ref->GetComponent<Local_Scripts>() : nullptr)
        if (l->LocalId >= 0 && l->LocalId < static_cast<int>(names.size())) l->NameLocal = names[static_cast<size_t>(l->LocalId)];
  }

  Items* items = catalogue_holder;
  if (items) {
    const auto lines = split_lines(nameItems.pick(lang));
    // Lines 0..2 end in "&": the piece after it is not a name.
    auto rename = [](auto& list, const std::vector<std::string>& names) {
      for (size_t k = 0; k + 1 < names.size() && k < list.size(); ++k) list[k].Name = names[k];
    };
    rename(items->all_equip, split_list(line_at(lines, 0)));
    rename(items->all_weapon, split_list(line_at(lines, 1)));
    rename(items->all_armore, split_list(line_at(lines, 2)));
    const auto arts = split_list(line_at(lines, 3));
    for (size_t k = 0; k < arts.size() && k < items->all_artifact.size(); ++k) items->all_artifact[k].Name = arts[k];
  }

  const auto npc = split_lines(nameNpc.pick(lang));
  if (items) {
    const auto names = split_list(line_at(npc, 0));
    for (size_t k = 0; k < items->array_all_npc.size() && k < names.size(); ++k) items->array_all_npc[k].Name = names[k];
  }
  FnameNPC = split_list(line_at(npc, 1));
  SnameNPC = split_list(line_at(npc, 2));
  NameLegends = split_list(line_at(npc, 3));

  const auto names = split_lines(nameNames.pick(lang));
  if (items) {
    const auto mutants = split_list(line_at(names, 3));
    for (size_t k = 0; k < mutants.size() && k < items->array_all_mutant.size(); ++k)
      items->array_all_mutant[k].NameMonster = mutants[k];
  }
  SectorsName = split_list(line_at(names, 0));
  GroupsName = split_list(line_at(names, 1));
  const auto in_sentences = split_list(line_at(names, 2));
  for (size_t k = 0; k < in_sentences.size(); ++k) {
    Groups_Scripts* g = group(static_cast<int>(k));
    if (!g) continue;
    g->Name_Groups = line_at(GroupsName, k);
    g->RpNameGroups = in_sentences[k];
    g->NameLegend = line_at(NameLegends, k);
  }
}

std::string Loader::GetNameWarrior(int F, int S) const {
  return line_at(FnameNPC, static_cast<size_t>(std::max(F, 0))) + line_at(SnameNPC, static_cast<size_t>(std::max(S, 0)));
}

void Loader::check_gamemode() {
  if (IdGame == pref::kGameSkirmish) {
    ClearAlllocal();
    if (loader_services().open_skirmish_setup) loader_services().open_skirmish_setup(*this);
    else missing("skirmish set-up", "the skirmish set-up panel");
  } else if (IdGame == pref::kGameCampaign) {
    if (record().isNewgame == 1) currentgame_newgame();
    else currentgame_loadgame();
    CheckToAwailebleGroup();
    msc->CallMutant();
  }
  msc->Play_Music_Background();
  camera_looktolastpos();
}

void Loader::currentgame_newgame() {
  saveclass& rec = record();
  msc->hh = rec.hh;
  msc->load_default_groups_relatives();
  load_my_group_data();
  Start_Game_Enables(0);

  auto& create_legend = loader_services().Create_Legend_Squade;
  if (create_legend) {
    create_legend(*msc, IdGroup);
    for (size_t g = 0; g < msc->AllGC.size(); ++g)
      if (msc->AllGC[g] && has_commander(*msc->AllGC[g])) create_legend(*msc, static_cast<int>(g));
  } else {
    missing("Create_Legend_Squade", "squad formation");
  }

  rec.isNewgame = 0;
  const Groups_Scripts* player = group(IdGroup);
  SavefileController_scr& store = ensure_savefile_controller(scene());
  if (auto saved = store.savegame("new game " + (player ? player->Name_Groups : std::string())); !saved)
    platform::log::warn("new campaign: the first save failed: " + saved.error);
}

void Loader::currentgame_loadgame() {
  load_my_group_data();
  LoadAllData();
  Start_Game_Enables(0);
}

void Loader::Start_Game_Enables(int character_id) {
  for (const auto& ref : LocalsArray) {
    if (!ref) continue;
    ref->SetActive(true);
    Local_Scripts* l = ref->GetComponent<Local_Scripts>();
    if (!l) continue;
    if (l->IdGpCapture != kNone) {
      if (Groups_Scripts* owner = group(l->IdGpCapture)) {
        owner->LocalCapture += 1;
        if (l->Base == 1) {
          owner->BaseLocal = ref.get();
          GameObject& owner_object = owner->gameObject();
          if (l->IdGpCapture != IdGroup && !has_commander(owner_object)) {
            if (loader_services().add_commander) loader_services().add_commander(*this, owner_object, character_id);
            else missing("commander", "the group commander AI");
          }
        }
        if (IdGame == pref::kGameCampaign && l->IdGpCapture == IdGroup && l->Way && !l->Way->activeSelf())
          l->Way->SetActive(true);
      }
    }
    l->GetColor();
  }
  msc->CheckToChangeDayNight(false);
  if (m_npc_cnt) m_npc_cnt->SetActive(true);
  engine().time.timeScale = 1;
}

void Loader::CheckToAwailebleGroup() {
  for (size_t g = 0; g < msc->AllGC.size(); ++g) {
    if (static_cast<int>(g) == IdGroup) continue;
    Groups_Scripts* rec = group(static_cast<int>(g));
    if (!rec || rec->Open != 0 || !rec->BaseLocal) continue;
    rec->Open = 1;
    msc->Add_New_Message_in_Histroy(event_text(227) + " " + rec->RpNameGroups + ". " + event_text(228));
  }
}

void Loader::ClearAlllocal() {
  for (const auto& ref : LocalsArray) {
    Local_Scripts* l = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
    if (!l) continue;
    l->IdGpCapture = kNone;
    l->Status = 0;
    l->Base = 0;
    for (const auto& npc : l->Npc_on_local)
      if (npc) scene().Destroy(npc.get());
  }
}

void Loader::camera_looktolastpos() {
  const saveclass& rec = record();
  const platform::Vec3 target{rec.lpx, 10, rec.lpz};
  if (loader_services().camera_look_at) loader_services().camera_look_at(*this, target);
  else engine().camera().set_ground_position({target.x, target.z});
}

void Loader::load_my_group_data() {
  if (IdGroup != kCustomGroup) return;
  Groups_Scripts* g = group(kCustomGroup);
  if (!g) return;
  platform::Prefs& prefs = engine().prefs();
  if (!pref::custom_group_exists(prefs)) {
    g->GroupAwailible = false;
    g->gameObject().SetActive(false);
    return;
  }
  const std::string name = prefs.GetString(pref::mgp_name);
  if (GroupsName.size() <= static_cast<size_t>(kCustomGroup)) GroupsName.resize(kCustomGroup + 1);
  GroupsName[kCustomGroup] = name;
  g->NameLegend = prefs.GetString(pref::mgp_namelegend);
  g->Name_Groups = name;
  g->RpNameGroups = name;
  g->GroupAwailible = true;

  ContentStore& store = engine().service<ContentStore>();
  const IconsContent* icons = store.ready() ? &store.content().icons : nullptr;
  auto pick = [](const std::vector<AssetKey>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : AssetKey();
  };
  if (icons) g->IconGp = pick(icons->group_emblems, prefs.GetInt(pref::mgp_idicon));
  const auto ranks = pref::read_custom_ranks(prefs);
  for (int r = 0; r < pref::kCustomRanks && r < static_cast<int>(g->ArrayWarrior.size()); ++r) {
    SquadeGroup_Class& rank = g->ArrayWarrior[static_cast<size_t>(r)];
    if (icons) {
      const AssetKey portrait = pick(icons->warrior_portraits, ranks[static_cast<size_t>(r)].ic);
      if (rank.ArrayIcon.size() < 2) rank.ArrayIcon.resize(2);
      rank.ArrayIcon[0] = portrait;
      rank.ArrayIcon[1] = portrait;
    }
    rank.Weapons = ranks[static_cast<size_t>(r)].wpn;
    rank.Armores = ranks[static_cast<size_t>(r)].arm;
  }
  g->IdVoices = prefs.GetInt(pref::mgp_gpvoice);
}

GameObject* Loader::get_random_enemy() {
  if (!m_squade_cnt || m_squade_cnt->childCount() == 0) return nullptr;
  GameObject* squad = m_squade_cnt->GetChild(engine().random().Range(0, m_squade_cnt->childCount() - 1));
  return squad && squad->childCount() > 0 ? squad->GetChild(0) : nullptr;
}

void Loader::Pause() { engine().time.timeScale = 0; }

}  // namespace karvell
