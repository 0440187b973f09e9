// An exit to another sector: a scene object tagged "way", shown once the player holds or reaches
// the local it belongs to. Its tap and the travel panel come with travel between sectors.
#pragma once

#include "platform/object.h"

namespace karvell {

class Way_Scripts : public platform::Component {
 public:
  int IdNextLocal = 0;  // the sector it leads to
};

}  // namespace karvell
