// The tracer of a shot. The hit itself is settled at once by the shooter; the tracer only shows
// it, flying toward its target on real time and gone after half a second of game time.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace karvell {

inline constexpr float kTracerLife = 0.5f;

class BulletScripts : public platform::Component {
 public:
  platform::Vec3 Target;    // ground
  float speedbullet = 9;    // ground units per second

  void Start() override;
  void Update() override;
};

// A tracer of the weapon's projectile kind (the weapon's Bullet key) from ground point `from`
// toward `to`, on the map.
platform::GameObject* spawn_tracer(platform::Scene& scene, const std::string& bullet, platform::Vec3 from, platform::Vec3 to);

platform::GameObject* make_tracer(platform::Scene& scene, platform::GameObject* parent);

}  // namespace karvell
