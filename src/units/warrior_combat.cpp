// Warrior combat: activation, the derived weapon and armour values, range-sphere contacts, the
// fire loop, damage, and death with its rewards and messages.
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "platform/triggers.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "units/monster.h"
#include "units/squade.h"
#include "units/tracer.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr float kTracerSpread = 0.1f;  // ground units around the target
constexpr float kCorpseChance = 0.8f;  // a value above it leaves a corpse

// Looks a weapon up by its position in the catalogue. A missing catalogue, a negative id and an id
// past the end all give null with a warning keyed by the id, so callers must be ready to keep
// their old values.
const Weapon_Class* weapon_record(int id) {
  const Items* items = Loader::itmc;
  if (!items || id < 0 || id >= static_cast<int>(items->all_weapon.size())) {
    platform::log::warn_once("units.weapon." + std::to_string(id), "warrior: no weapon " + std::to_string(id) + " in the catalogue");
    return nullptr;
  }
  return &items->all_weapon[static_cast<size_t>(id)];
}

const Armore_Class* armour_record(int id) {
  const Items* items = Loader::itmc;
  if (!items || id < 0 || id >= static_cast<int>(items->all_armore.size())) {
    platform::log::warn_once("units.armour." + std::to_string(id), "warrior: no armour " + std::to_string(id) + " in the catalogue");
    return nullptr;
  }
  return &items->all_armore[static_cast<size_t>(id)];
}

// Turns a map position into the form that MovePosition, AttackPosition and the tracer ends use:
// ground coordinates in x and z, with y at 0.
platform::Vec3 ground_of(const GameObject& o) {
  const platform::Vec2 g = platform::map_to_ground(o.position());
  return {g.x, 0, g.y};
}

Monster_Scripts* monster_of_body(platform::Body& body) {
  if (!body.alive() || !body.CompareTag(kTagMonsterBody)) return nullptr;
  return body.gameObject().GetComponentInParent<Monster_Scripts>();
}

// Shot damage after armour, in integer percent: negative armour makes it worse, armour above 100
// turns it into a gain.
int after_armour(int damage, int armour) { return damage - damage * armour / 100; }

saveclass& save_record(platform::Scene& scene) { return ensure_savefile_controller(scene).savedata; }

}  // namespace

// Gives null for a body that is no longer alive or has another tag. The script may sit on the
// body's own object or on a parent, so the search goes upwards.
Warrior_Scripts* warrior_of_body(platform::Body& body) {
  if (!body.alive() || !body.CompareTag(kTagWarriorBody)) return nullptr;
  return body.gameObject().GetComponentInParent<Warrior_Scripts>();
}

Squade_Scripts* Warrior_Scripts::squad() const { return SquadeCore.get(); }

platform::Vec2 Warrior_Scripts::map_position() const { return gameObject().position(); }

platform::Vec3 Warrior_Scripts::ground_position() const { return ground_of(gameObject()); }

// The order matters. Refresh_Weapon writes the range into my_collider, and both refreshes read
// MySquade for the player's bonuses, so these two are set first.
void Warrior_Scripts::activate_warrior() {
  AttackTarget.reset();
  Attack = false;
  my_collider = gameObject().GetComponent<platform::Body>();
  my_rect = &gameObject();
  if (MainScript* msc = Loader::msc.get()) my_agent = msc->AddedNavMesh(gameObject());
  if (my_agent) my_agent->speed = mspeed_def;
  MySquade = Loader::lngc && IdGroups == Loader::lngc->IdGroup;
  Refresh_Weapon();
  Refresh_Armore();
  // A group never fights itself: its warriors' spheres need not see each other's bodies.
  if (my_collider) my_collider->team = static_cast<uint32_t>(IdGroups + 1);
  if (my_body) my_body->team = static_cast<uint32_t>(IdGroups + 1);
  // The sphere goes on only after its radius and team are set, so that no contact is judged with
  // stale values.
  if (my_collider) my_collider->set_enabled(true);
  gameObject().SetActive(true);
}

// Rebuilds the weapon values from the catalogue record, so repeated calls do not pile up bonuses.
// An unknown weapon leaves the previous values in place.
void Warrior_Scripts::Refresh_Weapon() {
  const Weapon_Class* weapon = weapon_record(Index_Weapon);
  if (!weapon) return;
  Damage_Weapon = weapon->Damage + ef_WeaponDamage_Aded;
  // The percentage applies to the sum, flat addition included: damage 35 plus 5 is 40, and
  // up_attacking 10 makes it 44.
  if (MySquade)
    if (MainScript* msc = Loader::msc.get()) Damage_Weapon += Damage_Weapon * msc->up_attacking / 100;
  // This is the wait between shots, so a larger value fires slower. The small share from IdWarrior
  // keeps warriors with the same weapon out of step: Speed 0.5 and IdWarrior 3 give 0.53.
  Speed_Weapon = weapon->Speed + 0.01f * static_cast<float>(IdWarrior);
  RangeWeapon = static_cast<float>(weapon->Range);
  if (my_collider) my_collider->radius = RangeWeapon;
  ShootAudio = weapon->Shoot;
  Bullet = weapon->Bullet;
}

// Here the player's bonus is added as percentage points, unlike the scaling in Refresh_Weapon, and
// only to Armore: 30 + 5 + 10 gives 45.
void Warrior_Scripts::Refresh_Armore() {
  const Armore_Class* armour = armour_record(Index_Armore);
  if (!armour) return;
  Armore = armour->Armore + ef_Arm_added_removed;
  if (MySquade)
    if (MainScript* msc = Loader::msc.get()) Armore += msc->up_defence_tactic;
  RadResist = armour->RadResist + ef_Res_added_removed;
  MutantArmore = armour->ArmoreMutant + ef_MutantArmore;
}

void Warrior_Scripts::Update() {
  // The portrait follows IconNPC, which equipping mercenaries and restores change later.
  if (my_portrait && my_portrait->sprite != IconNPC) my_portrait->sprite = IconNPC;
  if (die) return;
  if (Attack && engine().time.time > nextFire) Shoot();
  // Shoot runs the code of other units, so die is tested again before the agent is given a
  // destination.
  if (die || !my_agent) return;
  const platform::Vec3 to = Biting ? AttackPosition : MovePosition;
  my_agent->SetDestination({to.x, to.z});
}

void Warrior_Scripts::OnTriggerEnter(platform::Body& self, platform::Body& other) {
  // Only contacts of the range sphere count, not those of my_body. An earlier contact may already
  // have switched the sphere off through lock_on, hence the test of enabled.
  if (die || &self != my_collider.get() || !self.enabled) return;
  MainScript* msc = Loader::msc.get();
  if (!msc) return;
  if (Warrior_Scripts* W = warrior_of_body(other)) {
    if (W == this || !W->is_living() || Attack || !msc->checkFight(IdGroups, W->IdGroups)) return;
    lock_on(W->gameObject());
    if (Squade_Scripts* own = squad()) own->to_fight(W->gameObject());
    if (Squade_Scripts* theirs = W->squad()) theirs->to_fight(gameObject());
    return;
  }
  if (Monster_Scripts* M = monster_of_body(other)) {
    if (M->die) return;
    if (!Attack) {
      lock_on(M->gameObject());
      if (Squade_Scripts* own = squad()) own->to_fight(M->gameObject());
    }
    // This stands outside the Attack test, so the monster learns of the warrior even when he is
    // already firing at another target.
    M->AttackStart(*this);
  }
}

// Roots the warrior to the spot and stops further contacts while he fires. The speed comes back
// through squade_move and the sphere through reset_range_sphere.
void Warrior_Scripts::lock_on(GameObject& target) {
  if (my_collider) my_collider->set_enabled(false);
  AttackTarget = &target;
  AttackPosition = ground_of(target);
  Attack = true;
  if (my_agent) my_agent->speed = 0;
}

// Switches the sphere off first even when it is on, so that this is a fresh enabling each time.
// After lock_on, no new target would be found without it.
void Warrior_Scripts::reset_range_sphere() {
  if (!my_collider) return;
  my_collider->set_enabled(false);
  my_collider->set_enabled(true);
}

void Warrior_Scripts::Shoot() {
  // Set before the target is checked, so a lost target costs the full wait as well.
  nextFire = static_cast<float>(engine().time.time) + Speed_Weapon;
  GameObject* target = AttackTarget.get();
  Warrior_Scripts* warrior = target ? target->GetComponent<Warrior_Scripts>() : nullptr;
  Monster_Scripts* mutant = target ? target->GetComponent<Monster_Scripts>() : nullptr;
  // A unit that has died but whose object goes only at the end of the frame is gone as well.
  if (!target || !target->activeInHierarchy() || (warrior && !warrior->is_living()) || (mutant && mutant->die) ||
      (!warrior && !mutant)) {
    stop_attack();
    return;
  }
  // Written as a negated comparison, so a distance exactly equal to the range ends the attack, and
  // so would one that is not a number.
  if (!(platform::distance(map_position(), target->position()) < RangeWeapon)) {
    stop_attack();
    return;
  }

  // The scatter moves only the drawn tracer; the damage below does not depend on it. It draws from
  // cosmetic(), leaving random() to the rewards and corpse rolls.
  platform::Random& cosmetic = engine().cosmetic();
  platform::Vec3 aim = ground_of(*target);
  aim.x += cosmetic.Range(-kTracerSpread, kTracerSpread);
  aim.z += cosmetic.Range(-kTracerSpread, kTracerSpread);
  spawn_tracer(scene(), Bullet, ground_position(), aim);

  if (warrior) {
    warrior->GetDamage_zelker(Damage_Weapon, IdGroups, &gameObject());
  } else {
    // CheckHealth receives only the damage and the group, so this call is what tells the mutant
    // which warrior shot at it.
    mutant->AttackStart(*this);
    mutant->CheckHealth(Damage_Weapon, IdGroups);
  }

  if (MySquade) MainMethods_Scripts::Weapon_Shoot(ShootAudio);
  else MainMethods_Scripts::WeapondistanceShoot();
}

// Attack must be cleared before the sphere is reset, since OnTriggerEnter ignores enemy warriors
// while it is set.
void Warrior_Scripts::stop_attack() {
  Biting = false;
  Attack = false;
  reset_range_sphere();
  squade_move();
  if (Squade_Scripts* own = squad()) own->to_back();
}

// Sends the warrior towards the place where the target stands now. It does not start firing: that
// waits until his own sphere touches an enemy and calls lock_on.
void Warrior_Scripts::to_fight(GameObject& T) {
  if (Attack) return;
  AttackPosition = ground_of(T);
  Biting = true;
}

// Turns back a warrior who is still on his way to a fight; one who is already firing carries on.
void Warrior_Scripts::warrior_cancel_attack() {
  if (Attack) return;
  Biting = false;
  Attack = false;
  reset_range_sphere();
  squade_move();
}

// During a drag moveblock is set and the speed stays as it is, so a fight that ends meanwhile does
// not set the warrior walking.
void Warrior_Scripts::squade_move() {
  if (!moveblock && my_agent) my_agent->speed = mspeed_def;
}

// Armore 25 turns 40 damage into 30. The division drops fractions, so 3 damage against Armore 30
// still takes 3.
void Warrior_Scripts::GetDamage_zelker(int DamageInpt, int IdGpAttacker, GameObject* /*attacker*/) {
  Health -= after_armour(DamageInpt, Armore);
  CheckHealth(IdGpAttacker);
}

void Warrior_Scripts::GetDamage_mutant(int DamageInpt) {
  Health -= after_armour(DamageInpt, MutantArmore);
  CheckHealth(kNone);
}

// A rad of 50 against resist 30 gives 35. Above 100 the result is negative, and HitRad then raises
// Health.
int radiation_damage(int rad, int resist) { return rad - rad * resist / 100; }

void Warrior_Scripts::HitRad(int Rad) {
  Health -= radiation_damage(Rad, RadResist);
  // The squad is told before CheckHealth, while the warrior still belongs to it, because Death
  // hands him over to DestroyMe.
  if (Squade_Scripts* own = squad()) own->checkToRad();
  CheckHealth(kNone);
}

void Warrior_Scripts::CheckHealth(int IdGpAttacker) {
  if (Health > 0 || die) return;
  // Set before the rewards and Death, so a second hit on a dead warrior pays nothing. Experience
  // goes to the attacking group, influence only for kills by the player's group, and kNone earns
  // neither.
  die = true;
  MainScript* msc = Loader::msc.get();
  if (msc && IdGpAttacker != kNone) {
    platform::Random& rnd = engine().random();
    msc->AddExp(rnd.Range(3, 7), IdGpAttacker);
    if (IdGpAttacker == msc->player_group_id()) msc->AddInf(rnd.Range(10, 24));
  }
  Death();
}

void Warrior_Scripts::Death() {
  // The blowout kills through here directly, so this must also stand on its own, once.
  if (buried_) return;
  buried_ = true;
  die = true;
  // The object is deactivated at once because its destruction may come later; Shoot treats an
  // inactive target as gone.
  gameObject().SetActive(false);
  if (Mark) scene().Destroy(Mark.get());
  Mark.reset();

  MainScript* msc = Loader::msc.get();
  if (msc && engine().random().value() > kCorpseChance) msc->Create_DeathCorpse(Index_Weapon, Index_Armore, gameObject());

  Squade_Scripts* own = squad();
  if (msc && IdGroups == msc->player_group_id()) {
    if (own && own->commander_tag == 1) {
      // In a squad with commander_tag 1, only the death of IdWarrior 0 is announced. It clears the
      // tag, so later deaths in that squad take the other branch.
      if (IdWarrior == 0) {
        own->commander_tag = 0;
        save_record(scene()).IsCommanderLive = 0;
        msc->Add_New_Message_in_Histroy(NameWarrior + " " + MainScript::event_text(254));
      }
    } else {
      msc->Add_New_Message_in_Histroy(NameWarrior + " " + MainScript::event_text(211));
    }
    if (const Groups_Scripts* player = msc->group(IdGroups)) MainMethods_Scripts::Play_Squade_Death(player->IdVoices);
    if (!own || own->merc_tag == 0) save_record(scene()).current_warriors_count -= 1;
  }
  if (msc)
    if (Groups_Scripts* owner = msc->group(IdGroups)) owner->WarriorInSector -= 1;
  // Comes last, since the steps above still need the squad and the object. Without a squad the
  // warrior destroys his own object.
  if (own) own->DestroyMe(*this);
  else scene().Destroy(&gameObject());
}

}  // namespace karvell
