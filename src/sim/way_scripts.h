// An exit to another sector: a scene object tagged "way", shown once the player holds or reaches
// the local it belongs to. A tap on a shown exit opens the travel panel (sim/travel.cpp).
#pragma once

#include "platform/object.h"

namespace karvell {

class Way_Scripts : public platform::Component {
 public:
  int IdNextLocal = 0;  // the sector it leads to

  bool wants_pointer() const override { return true; }
  void OnPointerClick(const platform::PointerEvent& e) override;
};

}  // namespace karvell
