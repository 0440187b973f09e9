#include "units/local_sensor.h"

#include "platform/triggers.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/local.h"

namespace karvell {

namespace {

// The warrior record of a body tagged "warrior" (the body sits under its warrior object).
Warrior_Scripts* warrior_of(platform::Body& body) {
  if (!body.alive() || !body.CompareTag(kTagWarriorBody)) return nullptr;
  return body.gameObject().GetComponentInParent<Warrior_Scripts>();
}

}  // namespace

void LocalSensor_Scripts::OnTriggerEnter(platform::Body& self, platform::Body& other) {
  // A sphere switched off for a running capture reports nothing.
  if (!self.enabled) return;
  Warrior_Scripts* warrior = warrior_of(other);
  Local_Scripts* local = gameObject().GetComponent<Local_Scripts>();
  if (!warrior || !local) return;
  if (local->ProtectId == 2 && warrior->blowSafe == 0) warrior->blowSafe = 1;
  MainScript* msc = sim::main_script();
  Squade_Scripts* squad = warrior->SquadeCore.get();
  if (!msc || !squad) return;
  if (msc->checkCapture(local->IdGpCapture, warrior->IdGroups, *local, squad->gameObject())) self.set_enabled(false);
}

void LocalSensor_Scripts::OnTriggerExit(platform::Body& self, platform::Body& other) {
  if (!self.enabled || !other.CompareTag(kTagWarriorBody)) return;
  if (Warrior_Scripts* warrior = warrior_of(other); warrior && warrior->blowSafe == 1) warrior->blowSafe = 0;
}

}  // namespace karvell
