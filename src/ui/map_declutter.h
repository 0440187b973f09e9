// Squads that stand on one another (a new squad at the base, several sent to one local) would
// draw their warriors' tokens as one unreadable pile. The declutter moves each token's picture a
// little away from the tokens it overlaps; only the picture moves (and the press area on it), the
// warrior stays where the rules put it. Only tokens in and near the camera's view are looked at:
// a crowded map far off screen costs nothing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace karvell {

class MapDeclutter : public platform::Component {
 public:
  static constexpr float kSeparation = 24;  // canvas units between token centres that no longer overlap much
  static constexpr float kMaxShift = 12;    // how far a picture may move from its warrior
  static constexpr float kEase = 10;        // per real second: shifts follow the warriors smoothly
  // In a dense crowd a token is pushed by its first few overlapping neighbours only: the shift is
  // capped anyway, and a pile of dozens stays a pile however it is spread.
  static constexpr int kMaxPushers = 6;

  void Update() override;

  // The picture shift of a warrior's token (zero when it is not moved).
  platform::Vec2 shift_of(const platform::GameObject& warrior) const;

 private:
  struct Moved {
    platform::Vec2 shift;
    platform::Ref<platform::GameObject> marker, portrait;
    uint32_t frame = 0;  // the last frame the token was looked at
  };
  std::unordered_map<uint64_t, Moved> moved_;  // by warrior object id
  uint32_t frame_ = 0;
  // Kept between frames so that a frame allocates nothing once the map has settled.
  struct Token {
    Moved* moved;
    platform::Vec2 at;
    uint64_t id;
    int64_t cell;
  };
  std::vector<Token> tokens_;
  std::vector<size_t> order_;
};

}  // namespace karvell
