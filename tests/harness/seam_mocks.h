// Stand-ins for the layers above a rule under test: components that take the calls a seam hands
// on and pass them to the test's hooks. Attach them where the real ones sit (the main controller's
// object, the interface object).
#pragma once

#include <functional>
#include <string>

#include "items/item_rules.h"
#include "platform/object.h"
#include "sim/seams.h"
#include "units/seams.h"

namespace karvell::testing {

class HazardsMock : public platform::Component, public HazardRules {
 public:
  std::function<void()> on_CallBlow, on_ReloadAllAnomalies;
  std::function<void(int)> on_BlowMessageComes;

  void CallBlow() override {
    if (on_CallBlow) on_CallBlow();
  }
  void ReloadAllAnomalies() override {
    if (on_ReloadAllAnomalies) on_ReloadAllAnomalies();
  }
  void BlowMessageComes(int phase) override {
    if (on_BlowMessageComes) on_BlowMessageComes(phase);
  }
};

// The real item rules, but the corpse upkeep of the minute tick goes to the test.
class CorpsesMock : public ItemRules_Scripts {
 public:
  std::function<void()> on_delete_corpse;

  void delete_corpse() override {
    if (on_delete_corpse) on_delete_corpse();
  }
};

class InterfaceMock : public platform::Component, public GameInterface {
 public:
  std::function<void(Squade_Scripts&)> on_select_squad, on_CheckToDeath, on_CheckToRefresh;
  std::function<void(Monster_Scripts&)> on_select_monster, on_mutant_gone;
  std::function<void(Local_Scripts&)> on_select_local;

  void select_squad(Squade_Scripts& s) override {
    if (on_select_squad) on_select_squad(s);
  }
  void CheckToDeath(Squade_Scripts& s) override {
    if (on_CheckToDeath) on_CheckToDeath(s);
  }
  void CheckToRefresh(Squade_Scripts& s) override {
    if (on_CheckToRefresh) on_CheckToRefresh(s);
  }
  void select_monster(Monster_Scripts& m) override {
    if (on_select_monster) on_select_monster(m);
  }
  void mutant_gone(Monster_Scripts& m) override {
    if (on_mutant_gone) on_mutant_gone(m);
  }
  void select_local(Local_Scripts& l) override {
    if (on_select_local) on_select_local(l);
  }
};

}  // namespace karvell::testing
