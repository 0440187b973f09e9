// The unit card: while the player holds a warrior or a mutant pressed, a small card with its
// portrait and its group's (or kind's) name follows it on screen, and its attack range is drawn
// around it on the map (the main controller's "m_Distancer").
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/items.h"

namespace karvell {

class Warrior_Scripts;

class SquadeInformerPanelScripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Informer;  // the pressed unit
  std::string NowTag;                            // "Warrior" or "Monster"; "" while hidden
  platform::Ref<platform::Image> ic_squade;
  platform::Ref<platform::Text> t_Name_informer;
  platform::Ref<platform::GameObject> card;  // the part that shows and hides
  float diameter = 0;                        // of the attack-range circle, map canvas units

  // A warrior's card: its portrait, its group's name, twice its weapon range.
  void show_warrior(Warrior_Scripts& warrior);
  // Any unit (mutants: the kind's picture and name, twice the attack distance in canvas units).
  void show_unit(platform::GameObject& unit, std::string tag, const AssetKey& portrait, const std::string& name,
                 float range_diameter);
  // Hides the card and the attack-range circle.
  void hide();
  bool shown() const { return Informer && !NowTag.empty(); }

  void Update() override;

  // The card of the open sector, made on first use under the in-game interface.
  static SquadeInformerPanelScripts& of(platform::Engine& engine);

 private:
  void place();
};

}  // namespace karvell
