/*
 * Gives the simulation core its view of the open sector by reading the loader through Loader::lngc
 * and Loader::msc on each call. No sector state is kept here, so results follow the loader as it
 * changes. When there is no loader, the readers return a neutral fallback instead of failing, and
 * pausing and resuming act on the engine's clock directly.
 */
#include "sim/sector_access.h"

#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/ui.h"
#include "sim/main_script.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::sim {

MainScript* main_script() { return Loader::msc.get(); }

// The shared empty string lets a reference be returned even when there is no such line. Otherwise
// the reference points into the loader's table, so copy the text if it must outlive that table.
const std::string& event_text(int n) {
  static const std::string empty;
  Loader* loader = Loader::lngc.get();
  if (!loader || n < 0 || n >= static_cast<int>(loader->EventsText.size())) return empty;
  return loader->EventsText[static_cast<size_t>(n)];
}

std::string sector_name(int sector_id) {
  Loader* loader = Loader::lngc.get();
  if (!loader || sector_id < 0 || sector_id >= static_cast<int>(loader->SectorsName.size())) return {};
  return loader->SectorsName[static_cast<size_t>(sector_id)];
}

// Without a loader, speed and difficulty fall back to 1 and the group to kNone; the other numbers
// become 0.
int game_mode() { return Loader::lngc ? Loader::lngc->IdGame : 0; }
int player_group_id() { return Loader::lngc ? Loader::lngc->IdGroup : kNone; }
int time_scale() { return Loader::lngc ? Loader::lngc->TimScale : 1; }
int difficulty() { return Loader::lngc ? Loader::lngc->skill : 1; }
int money4local() { return Loader::lngc ? Loader::lngc->money4local : 0; }
int exp4local() { return Loader::lngc ? Loader::lngc->exp4local : 0; }
int influence_share() { return Loader::lngc ? Loader::lngc->AdInfFCapt : 0; }

// An entry without an object or component stays in the list as nullptr, which keeps index and
// LocalId in step. Callers must test each entry.
std::vector<Local_Scripts*> locals() {
  std::vector<Local_Scripts*> out;
  if (Loader* loader = Loader::lngc.get())
    for (const auto& object : loader->LocalsArray) out.push_back(object ? object->GetComponent<Local_Scripts>() : nullptr);
  return out;
}

Local_Scripts* local(int local_id) {
  Loader* loader = Loader::lngc.get();
  if (!loader || local_id < 0 || local_id >= static_cast<int>(loader->LocalsArray.size())) return nullptr;
  platform::GameObject* object = loader->LocalsArray[static_cast<size_t>(local_id)].get();
  return object ? object->GetComponent<Local_Scripts>() : nullptr;
}

platform::GameObject* night_objects() { return Loader::lngc ? Loader::lngc->m_NightObject.get() : nullptr; }

platform::GameObject* interface_root(platform::Engine& engine) {
  if (Loader::lngc && Loader::lngc->GameUI) return Loader::lngc->GameUI.get();
  return engine.ui().canvas();
}

void pause_game(platform::Engine& engine) {
  if (Loader::lngc) Loader::lngc->Pause();
  else engine.time.timeScale = 0;
}

// Sets the speed the loader holds now, not the one in force before the pause; without a loader
// that is 1.
void resume_game(platform::Engine& engine) { engine.time.timeScale = static_cast<float>(time_scale()); }

// Every stored value other than the English one gives "ru".
std::string language(platform::Engine& engine) {
  return engine.prefs().GetInt(pref::lang_id) == pref::kLangEnglish ? "en" : "ru";
}

}  // namespace karvell::sim
