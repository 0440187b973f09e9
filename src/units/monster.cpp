/*
 * Sends mutants out of their lairs and runs them until they die. CallMutant clones the template,
 * picks a kind and a walking goal, and calls Activate, which fills in the stats and makes the
 * mutant visible. From then on Update steers it every frame and times the bites that Hit deals,
 * while AttackStart gives it an opponent. CheckHealth takes the damage and hands a killed mutant
 * to Death, which lowers MonsterHave and in the campaign may call for replacements. IdMonster has
 * to be set before Activate, because the stats, the reach and the picture are looked up by it.
 */
#include "units/monster.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "platform/triggers.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "units/seams.h"
#include "units/unit_card.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;
using platform::kCanvasPerGround;
using platform::Vec2;

namespace {

constexpr float kPictureSize = 22;  // canvas units
constexpr float kMarkerSize = 36;
constexpr float kLairSpread = 0.5f;   // ground units around a lair
constexpr float kTargetSpread = 0.9f; // ground units around a local
// The agent stops a little inside the bite reach: stopping at exactly the reach would leave the
// bite's "closer than the reach" test to rounding.
constexpr float kStopInsideReach = 0.9f;
// Seconds between two checks for a squad to hunt.
constexpr float kHuntRecheck = 5;

constexpr int kGameCampaign = 1;
constexpr int kGameSkirmish = 2;

// Without a loader the result is 0, which equals neither mode constant, so code that tests for one
// of them takes its other branch.
int game_mode() { return Loader::lngc ? Loader::lngc->IdGame : 0; }

int player_level(const MainScript& msc) {
  const Groups_Scripts* g = msc.player_group();
  return g ? g->LevelGroup : 0;
}

Vec2 ground_of(const GameObject& o) { return platform::map_to_ground(o.position()); }

}  // namespace

// An unknown kind or a kind without icons gets the general marker. A pack number outside the
// kind's list falls back to its first icon, so pack 5 of a kind with two icons shows icon 0.
std::string mutant_icon(int id, int pack) {
  const Items* items = Loader::itmc;
  if (!items || id < 0 || id >= static_cast<int>(items->array_all_mutant.size())) return "markers/mutant";
  const auto& icons = items->array_all_mutant[static_cast<size_t>(id)].Icon;
  if (icons.empty()) return "markers/mutant";
  return pack >= 0 && pack < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(pack)] : icons.front();
}

// Sends out one mutant and then perhaps calls itself for the next, so a pack has no fixed size.
// The MonsterMax test at the top ends the chain, which is why MonsterHave must go up before the
// recursive call.
void CallMutant(MainScript& msc) {
  if (msc.MonsterHave >= msc.MonsterMax) return;
  Loader* loader = Loader::lngc.get();
  const Items* items = Loader::itmc;
  std::vector<GameObject*> lairs;
  for (const auto& lair : msc.Mutanylogovo)
    if (lair) lairs.push_back(lair.get());
  if (!loader || !items || items->array_all_mutant.empty() || lairs.empty() || loader->LocalsArray.empty()) {
    platform::log::warn_once("mutants.cannot_spawn", "mutants: no lair, no local or no mutant kind in this sector");
    return;
  }
  msc.MonsterHave += 1;
  platform::Random& rnd = msc.engine().random();
  const int level = player_level(msc);
  // Caps the strength of the pack by the player's level: level 2 with eight kinds in the catalogue
  // gives 5, so kinds 0 to 4 can be drawn. The upper bound keeps the index inside the catalogue.
  msc.MaxLvlMonster = std::clamp(level + 3, 0, static_cast<int>(items->array_all_mutant.size()));
  const int kind = rnd.Range(0, msc.MaxLvlMonster - 1);

  GameObject* object = msc.scene().Instantiate(msc.mutant_template, msc.m_mutant_cnt.get());
  Monster_Scripts* m = object ? object->GetComponent<Monster_Scripts>() : nullptr;
  if (!m) {
    // Nothing came out, so the place counted above is given back; otherwise the sector would stay
    // one mutant short of its limit.
    msc.MonsterHave -= 1;
    if (object) msc.scene().Destroy(object);
    return;
  }
  object->rotation = 0;
  object->localScale = 1;

  const int lair = rnd.Range(0, static_cast<int>(lairs.size()) - 1);
  const float dx = rnd.Range(-kLairSpread, kLairSpread), dy = rnd.Range(-kLairSpread, kLairSpread);
  // Lair positions are in canvas units and the spread is in ground units, hence the factor.
  object->set_position(lairs[static_cast<size_t>(lair)]->position() + Vec2{dx, dy} * kCanvasPerGround);
  m->from_lair = lair;
  m->IdMonster = kind;

  const auto& locals = loader->LocalsArray;
  GameObject* local = locals[static_cast<size_t>(rnd.Range(0, static_cast<int>(locals.size()) - 1))].get();
  // If the drawn local no longer exists, the mutant roams near its own starting point instead.
  const Vec2 target = local ? ground_of(*local) : ground_of(*object);
  const float tx = rnd.Range(-kTargetSpread, kTargetSpread), tz = rnd.Range(-kTargetSpread, kTargetSpread);
  m->MovePosition = {target.x + tx, 0, target.y + tz};
  m->Activate();

  // The level bonuses come after Activate, which overwrites Armore and Damage with the catalogue
  // values. Level 4 adds 20 armour and 40 damage; from level 10 on the bonuses stay at 50 and 100.
  m->Armore += std::clamp(level * 5, 0, 50);
  m->Damage += std::clamp(level * 10, 0, 100);

  if (rnd.value() > 0.4f) CallMutant(msc);
}

const Monster* Monster_Scripts::record() const {
  const Items* items = Loader::itmc;
  if (!items || IdMonster < 0 || IdMonster >= static_cast<int>(items->array_all_mutant.size())) return nullptr;
  return &items->array_all_mutant[static_cast<size_t>(IdMonster)];
}

Vec2 Monster_Scripts::ground_position() const { return ground_of(gameObject()); }

void Monster_Scripts::Activate() {
  // The first hunt check falls 1 to 4 seconds after activation, so mutants of one pack need not
  // search in the same frame.
  time_ti_find = static_cast<float>(engine().random().Range(1, 4));
  const Monster* kind = record();
  if (MainScript* msc = Loader::msc.get()) NMAgent = msc->AddedNavMesh(gameObject());
  full_health = Health = kMutantFullHealth;
  // Without a catalogue record the fields keep the values they had, and the agent below gets speed
  // 0. The reach has to be read here, before the stopping distance and the sphere radius are
  // derived from it.
  if (kind) {
    Damage = kind->Damage;
    Armore = kind->Armore;
    AttackDistance = kind->Attackdistance;
    AttackSpeed = kind->SpeedAttack;
    Name = kind->NameMonster;
  }
  if (NMAgent) {
    NMAgent->speed = kind ? kind->SpeedMove : 0;
    NMAgent->stopping_distance = AttackDistance * kStopInsideReach;
  }
  inSurvive = game_mode() == kGameSkirmish;
  if (my_sphere) {
    my_sphere->radius = AttackDistance * kCanvasPerGround;
    my_sphere->set_enabled(true);
  }
  if (my_picture) my_picture->sprite = mutant_icon(IdMonster, Loader::lngc ? Loader::lngc->IdPacIcon_M : 0);
  // The template leaves both its renderers off; this shows the marker as well as the picture.
  for (auto* r : gameObject().GetComponents<platform::SceneRenderer>()) r->enabled = true;
}

void Monster_Scripts::move_start(platform::Vec3 ground) { MovePosition = ground; }

// A living opponent is kept and the newcomer ignored. One that has died or vanished is replaced,
// and Fight goes on again after Hit has ended it.
void Monster_Scripts::AttackStart(GameObject& Agressor) {
  if (die) return;
  if (TargetAttack)
    if (auto* fought = TargetAttack->GetComponent<Warrior_Scripts>(); fought && fought->is_living()) return;
  TargetAttack = &Agressor;
  Fight = true;
}

void Monster_Scripts::AttackStart(Warrior_Scripts& Agressor) { AttackStart(Agressor.gameObject()); }

void Monster_Scripts::find_new_target() {
  if (Loader* loader = Loader::lngc.get()) TargetMove = loader->get_random_enemy();
}

void Monster_Scripts::Update() {
  if (die) return;
  if (TargetMove) {
    const Vec2 g = ground_of(*TargetMove);
    MovePosition = {g.x, 0, g.y};
  }
  // Written after the hunted target, so an opponent in a fight takes precedence. With neither,
  // MovePosition keeps its last value and the mutant walks on to that point.
  if (TargetAttack) {
    const Vec2 g = ground_of(*TargetAttack);
    MovePosition = {g.x, 0, g.y};
  }
  if (NMAgent) NMAgent->SetDestination({MovePosition.x, MovePosition.z});

  const float dt = engine().time.deltaTime;
  time_ti_find -= dt;
  if (time_ti_find <= 0 && inSurvive) {
    time_ti_find = kHuntRecheck;
    if (!TargetMove) find_new_target();
  }
  if (Fight) {
    // The timer runs only during a fight and starts at 0, so the first bite is tried at once. It
    // restarts before Hit tests the reach, so an attempt from too far away also costs a full
    // AttackSpeed interval.
    TimetoAttack -= dt;
    if (TimetoAttack < 0) {
      TimetoAttack = AttackSpeed;
      Hit();
    }
  }
}

// A dead or vanished opponent ends the fight. One out of reach only makes this bite miss, and
// Fight stays on for the next attempt.
void Monster_Scripts::Hit() {
  Warrior_Scripts* w = TargetAttack ? TargetAttack->GetComponent<Warrior_Scripts>() : nullptr;
  if (!w || !w->is_living()) {
    Fight = false;
    return;
  }
  if (platform::distance(ground_position(), ground_of(w->gameObject())) >= AttackDistance) return;
  if (Loader* loader = Loader::lngc.get(); loader && w->IdGroups == loader->IdGroup)
    if (engine().cosmetic().Range(0, loader->TimScale) == 1) MainMethods_Scripts::MutantAttack(IdMonster);
  w->GetDamage_mutant(Damage);
}

void Monster_Scripts::CheckHealth(int DamageInput, int IdGpDamager) {
  if (die) return;
  MainScript* msc = Loader::msc.get();
  Loader* loader = Loader::lngc.get();
  const int player = loader ? loader->IdGroup : kNone;
  // Armore is a percentage, and the division drops fractions: a hit of 60 against 25 armour does
  // 60 - 15 = 45, a hit of 10 does 10 - 2 = 8. The player's up_muthunt is added afterwards, so
  // armour does not reduce it.
  int damage = DamageInput - DamageInput * Armore / 100;
  if (IdGpDamager == player && msc) damage += msc->up_muthunt;
  Health -= damage;
  if (Health > 0) return;

  // Set before anything else, so later hits return at the top and the kill is rewarded and counted
  // once.
  die = true;
  if (my_sphere) my_sphere->set_enabled(false);
  for (auto* r : gameObject().GetComponents<platform::SceneRenderer>()) r->enabled = false;
  TargetAttack.reset();

  if (IdGpDamager != kNone && game_mode() != kGameSkirmish && msc && loader) {
    // Higher kinds pay more: kind 3 gives exp4mutant + 6.
    msc->AddExp(loader->exp4mutant + 2 * IdMonster, IdGpDamager);
    if (IdGpDamager == player) MainMethods_Scripts::MutantDead(IdMonster);
  }
  Death();
}

void Monster_Scripts::Death() {
  MainScript* msc = Loader::msc.get();
  if (msc) {
    msc->MonsterHave = std::clamp(msc->MonsterHave - 1, 0, 100);
    if (game_mode() == kGameCampaign) {
      platform::Random& rnd = engine().random();
      const bool toss = rnd.Range(0, 1) == 1;
      // With two or fewer mutants left replacements are always called; above that the toss
      // decides. The count is lowered first, so the dead mutant does not take up a place under
      // MonsterMax.
      if (toss || msc->MonsterHave <= 2) {
        if (rnd.value() > 0.7f) msc->Create_DeathCorpse_Mutant(gameObject().position(), IdMonster);
        msc->CallMutant();
      }
    }
  }
  // The interface receives a reference to this mutant, so it must hear of the death before the
  // object is destroyed.
  if (GameInterface* ui = game_interface()) ui->mutant_gone(*this);
  scene().Destroy(&gameObject());
}

void Monster_Scripts::OnPointerDown(const platform::PointerEvent&) {
  const Monster* kind = record();
  SquadeInformerPanelScripts::of(engine()).show_unit(
      gameObject(), "Monster", mutant_icon(IdMonster, Loader::lngc ? Loader::lngc->IdPacIcon_M : 0),
      kind ? kind->NameMonster : Name, 2 * AttackDistance * kCanvasPerGround);
}

void Monster_Scripts::OnPointerUp(const platform::PointerEvent&) { SquadeInformerPanelScripts::of(engine()).hide(); }

void Monster_Scripts::OnPointerClick(const platform::PointerEvent&) {
  if (GameInterface* ui = game_interface()) ui->select_monster(*this);
}

void register_monster_template() {
  platform::Scene::RegisterTemplate("Monster", [](platform::Scene& scene, GameObject* parent) {
    GameObject* root = scene.Create("Monster", parent);
    root->tag = "monster";
    auto* m = root->AddComponent<Monster_Scripts>();
    auto* marker = root->AddComponent<platform::SpriteRenderer>();
    marker->sprite = "markers/mutant";
    marker->size = {kMarkerSize, kMarkerSize};
    marker->color = platform::Color::rgb(0xB0392B, 0.95f);
    marker->sorting_layer = platform::sorting::kUnits;
    marker->enabled = false;
    auto* picture = root->AddComponent<platform::SpriteRenderer>();
    picture->size = {kPictureSize, kPictureSize};
    picture->sorting_layer = platform::sorting::kUnits;
    picture->enabled = false;
    m->my_picture = picture;
    // Warriors' range spheres see this body; it reports nothing itself.
    auto* body = root->AddComponent<platform::Body>();
    // Off until Activate has set the radius to the bite reach.
    body->enabled = false;
    m->my_sphere = body;
    root->AddComponent<platform::PointerArea>()->radius = kMarkerSize / 2;
    return root;
  });
}

}  // namespace karvell
