// The warrior record: one per person of a squad, on an object tagged "wrc" under its squad. Its
// body is a child tagged "warrior" with a small collider; the warrior object itself carries the
// range sphere. Combat and movement act on these fields (their own files).
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "world/items.h"

namespace platform {
class NavAgent;
class Body;
class SpriteRenderer;
}  // namespace platform

namespace karvell {

class Squade_Scripts;

inline constexpr std::string_view kTagWarriorObject = "wrc";
inline constexpr std::string_view kTagWarriorBody = "warrior";
inline constexpr std::string_view kTagMonsterBody = "monster";
inline constexpr int kFullHealth = 500;

class Warrior_Scripts : public platform::Component {
 public:
  platform::Ref<platform::NavAgent> my_agent;
  bool Attack = false;
  bool moveblock = false;  // the player is dragging this warrior
  platform::Ref<platform::SpriteRenderer> my_sq_icon;  // squad marker, in the group colour
  platform::Ref<platform::GameObject> GC;
  platform::Vec3 MousPos;        // ground
  platform::Vec3 MovePosition;   // ground
  platform::Vec3 AttackPosition; // ground
  platform::Ref<platform::GameObject> AttackTarget;
  platform::Ref<Squade_Scripts> SquadeCore;
  AssetKey IconNPC;
  AssetKey ShootAudio;
  int blowSafe = 0;  // 0 exposed, 1 sheltered in a local, 2 protected by an item
  int MutantArmore = 0;
  int IdWarrior = 0;  // slot 0..3 in the squad
  int Index_Weapon = 0;
  int Damage_Weapon = 0;
  int Index_Armore = 0;
  int IdGroups = 0;
  int Armore = 0;
  int Health = kFullHealth;
  int RadResist = 0;
  int IdRank = 0;
  float Speed_Weapon = 1;
  float RangeWeapon = 0;  // map canvas units
  float mspeed_def = 0.15f;
  std::string Bullet;  // tracer template
  platform::Ref<platform::GameObject> Mark;
  float nextFire = 0;
  std::string NameWarrior;
  bool MySquade = false;
  int ef_Arm_added_removed = 0;
  int ef_Res_added_removed = 0;
  int ef_WeaponDamage_Aded = 0;
  int ef_MutantArmore = 0;
  bool die = false;
  bool Biting = false;
  platform::Ref<platform::GameObject> my_rect;
  platform::Ref<platform::Body> my_collider;  // the range sphere

  // Alive, not dead and not going away.
  bool is_living() const { return alive() && !die; }
};

}  // namespace karvell
