// The item rules the main controller carries out under its own name (sim/seams.h): adding,
// removing and using items on a squad's shared inventory, the dead zelker's PDA, item
// descriptions, corpses and the loot panel's list. On the main controller's object.
#pragma once

#include "platform/object.h"
#include "sim/seams.h"

namespace karvell {

class MainScript;

class ItemRules_Scripts : public platform::Component, public ItemRules {
 public:
  // Adds to the entry of the same (tag, id), or appends one; false only for an object that is
  // not a squad.
  bool addItemToSquade(platform::GameObject& SquadeInformer, const std::string& Tagitm, int IdItm, int Count) override;
  // Takes `countDelete` from the first entry holding at least that many; false and no change
  // when none does.
  bool DeleteitemfromSquade(platform::GameObject& Squadeinformer, int countDelete, int Id, const std::string& Tag) override;
  // The use effect of equipment `IdEquip` on the squad; never removes the item. `Local4find`
  // is the anomaly a detector searches, or nullptr to search where the squad stands.
  void UseItems(platform::GameObject& SquadeInformer, int IdEquip, platform::GameObject* Local4find) override;
  // The rich-text description of an item; empty for a tag other than the four.
  std::string GetDescript_Items(int ItemId, std::string_view Tag) const override;
  void use_death_zelker_pda() override;
  // A fallen warrior's corpse at the warrior's position, with its rolled items.
  platform::GameObject* Create_DeathCorpse(int Index_Weapon, int Index_Armore, platform::GameObject& Warriordeth) override;
  // A mutant's corpse at map position `PosDeath` with the trophy of mutant kind `IdMonster`.
  platform::GameObject* Create_DeathCorpse_Mutant(platform::Vec2 PosDeath, int IdMonster) override;
  void put_items_to_lootpanel(int Id, const std::string& Tag, PanelLoot_scripts& PanelLoot, int count) override;
  // Removes every corpse of the container older than its lifetime.
  void delete_corpse() override;

 private:
  MainScript& main() const;
};

// Developer action: replaces the squad's inventory by five of nearly every catalogue record.
void add_all_item(platform::GameObject& sq);

}  // namespace karvell
