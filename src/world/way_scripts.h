// An exit to another sector: a scene object tagged "way", shown once the player holds or reaches
// the local it belongs to. A tap on a shown exit opens the travel panel (travel/travel.h).
#pragma once

#include "platform/object.h"

namespace karvell {

class Way_Scripts : public platform::Component {
 public:
  int IdNextLocal = 0;  // the sector it leads to
};

}  // namespace karvell
