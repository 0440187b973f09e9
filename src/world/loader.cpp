#include "world/loader.h"

#include <algorithm>

#include "platform/engine.h"
#include "world/local.h"
#include "world/text_tables.h"

namespace karvell {

using platform::GameObject;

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

const std::string& Loader::event_text(int n) const { return line_at(EventsText, static_cast<size_t>(std::max(n, 0))); }

Local_Scripts* Loader::local(int local_id) const {
  if (local_id < 0 || local_id >= static_cast<int>(LocalsArray.size())) return nullptr;
  GameObject* o = LocalsArray[static_cast<size_t>(local_id)].get();
  return o ? o->GetComponent<Local_Scripts>() : nullptr;
}

std::string Loader::GetNameWarrior(int F, int S) const {
  return line_at(FnameNPC, static_cast<size_t>(std::max(F, 0))) + line_at(SnameNPC, static_cast<size_t>(std::max(S, 0)));
}

GameObject* Loader::get_random_enemy() {
  if (!m_squade_cnt || m_squade_cnt->childCount() == 0) return nullptr;
  GameObject* squad = m_squade_cnt->GetChild(engine().random().Range(0, m_squade_cnt->childCount() - 1));
  return squad && squad->childCount() > 0 ? squad->GetChild(0) : nullptr;
}

void Loader::Pause() { engine().time.timeScale = 0; }

}  // namespace karvell
