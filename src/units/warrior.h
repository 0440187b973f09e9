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

  // The portrait drawn over the marker (IconNPC) and the body other range spheres meet.
  platform::Ref<platform::SpriteRenderer> my_portrait;
  platform::Ref<platform::Body> my_body;

  // Alive, not dead and not going away.
  bool is_living() const { return alive() && !die; }
  // Where the warrior stands: map canvas units, and ground (x, 0, z).
  platform::Vec2 map_position() const;
  platform::Vec3 ground_position() const;
  Squade_Scripts* squad() const;

  void activate_warrior();
  // The derived values from the catalogues, the artifact bonuses and, for the player, the perks.
  void Refresh_Weapon();
  void Refresh_Armore();
  // Chase order: heads for T's position of this moment unless already shooting.
  void to_fight(platform::GameObject& T);
  void warrior_cancel_attack();
  void stop_attack();
  // Agent speed back to mspeed_def, unless the player is dragging this warrior.
  void squade_move();
  void Shoot();
  void GetDamage_zelker(int DamageInpt, int IdGpAttacker, platform::GameObject* attacker);
  void GetDamage_mutant(int DamageInpt);
  void HitRad(int Rad);
  // 999 for no attacking group.
  void CheckHealth(int IdGpAttacker);
  void Death();

  void Update() override;
  void OnTriggerEnter(platform::Body& self, platform::Body& other) override;
  bool wants_pointer() const override { return true; }
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  void OnPointerClick(const platform::PointerEvent& e) override;
  void OnBeginDrag(const platform::PointerEvent& e) override;
  void OnDrag(const platform::PointerEvent& e) override;
  void OnEndDrag(const platform::PointerEvent& e) override;

 private:
  // Locks on `target` and stands to shoot it.
  void lock_on(platform::GameObject& target);
  void reset_range_sphere();
  bool buried_ = false;  // Death has run (a blowout may call it on its own)
};

// The dose `rad` after `resist` percent: rad - trunc(rad * resist / 100). Negative past 100 %.
int radiation_damage(int rad, int resist);

// The warrior record of a body tagged "warrior" (the body sits under its warrior object).
Warrior_Scripts* warrior_of_body(platform::Body& body);

}  // namespace karvell
