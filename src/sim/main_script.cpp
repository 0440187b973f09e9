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

MainScriptServices& main_script_services() {
  static MainScriptServices services;
  return services;
}

namespace {

void missing(std::string_view operation, std::string_view subsystem) {
  platform::log::warn_once(std::string("sim.missing.") + std::string(operation),
                           std::string(operation) + ": " + std::string(subsystem) + " is not part of this build");
}

platform::AudioSource* find_source(platform::GameObject& root, std::string_view name) {
  platform::GameObject* child = root.FindChild(name);
  return child ? child->GetComponent<platform::AudioSource>() : nullptr;
}

}  // namespace

const std::string& MainScript::event_text(int n) { return sim::event_text(n); }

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
  Mutanylogovo.clear();
  for (platform::GameObject* lair : sc.FindGameObjectsWithTag("logovo")) Mutanylogovo.emplace_back(lair);

  MonsterMax = std::clamp(static_cast<int>(sim::locals().size()) / 3 + 4, 5, 15);

  AS_Fight = find_source(self, "AS_Fight");
  AS_Replic = find_source(self, "AS_Replic");
  AS_Music = find_source(self, "AS_Music");
  AS_Interface = find_source(self, "AS_Interface");
  AS_Ambient = find_source(self, "AS_Ambient");
  Voice = self.GetComponent<VoicePref_Scripts>();
  SetVolumesetting();
}

void MainScript::SetVolumesetting() {
  platform::Prefs& prefs = engine().prefs();
  if (!prefs.HasKey(pref::opt_vol_music)) return;
  const std::pair<platform::AudioSource*, std::string_view> sources[] = {
      {AS_Music.get(), pref::opt_vol_music},   {AS_Fight.get(), pref::opt_vol_fight},
      {AS_Replic.get(), pref::opt_vol_replic}, {AS_Interface.get(), pref::opt_vol_intf},
      {AS_Ambient.get(), pref::opt_vol_ambient}};
  for (auto [source, key] : sources)
    if (source) source->volume = prefs.GetFloat(key);
}

void MainScript::Play_Music_Background() {
  if (!AS_Music || AS_Music->isPlaying() || Music_Back.empty()) return;
  const int pick = engine().cosmetic().Range(0, static_cast<int>(Music_Back.size()) - 1);
  AS_Music->clip = Music_Back[static_cast<size_t>(pick)];
  AS_Music->Play();
}

void MainScript::CallBlow() {
  if (auto& fn = main_script_services().CallBlow) fn(*this);
  else missing("CallBlow", "the blowout subsystem");
}

void MainScript::ReloadAllAnomalies() {
  if (auto& fn = main_script_services().ReloadAllAnomalies) fn(*this);
  else missing("ReloadAllAnomalies", "the anomaly subsystem");
}

void MainScript::delete_corpse() {
  if (auto& fn = main_script_services().delete_corpse) fn(*this);
  else missing("delete_corpse", "the corpse subsystem");
}

void MainScript::CallMutant() {
  if (auto& fn = main_script_services().CallMutant) fn(*this);
  else missing("CallMutant", "the mutant subsystem");
}

}  // namespace karvell
