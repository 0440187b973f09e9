// Squads that stand on one another (a new squad at the base, several sent to one local) would
// draw their warriors' tokens as one unreadable pile. The declutter moves each token's picture a
// little away from the tokens it overlaps; only the picture moves (and the press area on it), the
// warrior stays where the rules put it.
#pragma once

#include <unordered_map>

#include "platform/math.h"
#include "platform/object.h"

namespace karvell {

class MapDeclutter : public platform::Component {
 public:
  static constexpr float kSeparation = 24;  // canvas units between token centres that no longer overlap much
  static constexpr float kMaxShift = 12;    // how far a picture may move from its warrior
  static constexpr float kEase = 10;        // per real second: shifts follow the warriors smoothly

  void Update() override;

 private:
  std::unordered_map<uint64_t, platform::Vec2> shift_;  // by warrior object id
};

}  // namespace karvell
