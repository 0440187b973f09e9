// The live mutant: one per mutant object (tag "monster") in the mutant container "m_MonsterSpawn".
// Its body is a sphere of the bite reach, which warriors' range spheres see; it walks to a point
// near a local, fights the first warrior that engages it, bites, and dies. Survival mutants hunt
// squads on their own.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class NavAgent;
class Body;
class SpriteRenderer;
}  // namespace platform

namespace karvell {

class MainScript;
class Warrior_Scripts;
struct Monster;

inline constexpr int kMutantFullHealth = 500;

class Monster_Scripts : public platform::Component {
 public:
  platform::Ref<platform::NavAgent> NMAgent;
  platform::Vec3 MovePosition;                    // ground
  platform::Ref<platform::GameObject> TargetMove;    // the warrior hunted (survival only)
  platform::Ref<platform::GameObject> TargetAttack;  // the warrior fought
  int IdMonster = 0;
  int Damage = 0;
  int Health = kMutantFullHealth;
  int Armore = 0;
  int full_health = kMutantFullHealth;
  std::string Name;
  float AttackSpeed = 1;      // seconds between bites
  float TimetoAttack = 0;
  float AttackDistance = 0;   // ground units
  bool Fight = false;
  bool die = false;
  bool inSurvive = false;
  float time_ti_find = 2;
  int from_lair = -1;  // index into MainScript.Mutanylogovo of the lair it came out of

  platform::Ref<platform::Body> my_sphere;            // radius = bite reach, canvas units
  platform::Ref<platform::SpriteRenderer> my_picture;

  // Sets the mutant up from the catalogue record of IdMonster.
  void Activate();
  void move_start(platform::Vec3 ground);
  // A warrior engaged it (range-sphere contact or a hit); the first living one is kept.
  void AttackStart(platform::GameObject& Agressor);
  void AttackStart(Warrior_Scripts& Agressor);
  // A hit of DamageInput from a warrior of group IdGpDamager (999: nobody's).
  void CheckHealth(int DamageInput, int IdGpDamager);
  void find_new_target();
  void Hit();
  void Death();

  // The catalogue record of this kind, or nullptr.
  const Monster* record() const;
  platform::Vec2 ground_position() const;

  void Update() override;
  bool wants_pointer() const override { return true; }
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  void OnPointerClick(const platform::PointerEvent& e) override;
};

// MainScript.CallMutant: one pack of campaign mutants out of the lairs, up to MonsterMax.
void CallMutant(MainScript& msc);

// The mutant template "Monster": picture, body, pointer area; Activate does the rest.
void register_monster_template();

// Picture of mutant kind `id` in the mutant icon pack `pack` (preference "icmid").
std::string mutant_icon(int id, int pack);

}  // namespace karvell
