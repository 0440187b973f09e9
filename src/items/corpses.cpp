/*
 * Creates corpses with loot, finds them and clears them away. Both creation methods go through
 * new_corpse, which places the object in the loader's corpse container and stamps it with the
 * scene time, then they fill ArrayInvent. That stamp decides when delete_expired_corpses removes
 * the corpse. Loot is rolled once, at creation, from the engine's shared random stream, so the
 * order of the draws affects the result.
 */
#include "items/corpses.h"

#include <string>

#include "items/item_rules.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render/scene_renderers.h"
#include "sim/main_script.h"
#include "world/items.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kWarriorSprite = "markers/corpse_warrior";
constexpr const char* kMutantSprite = "markers/corpse_mutant";

double scene_time(const platform::Engine& engine) { return engine.time.time; }

// Null without a loader: a new corpse then gets no parent, and the expiry pass has nothing to
// walk.
GameObject* corpse_container() {
  Loader* loader = Loader::lngc.get();
  return loader ? loader->m_corpse_cnt.get() : nullptr;
}

// A fresh corpse under the corpse container at map position `at`, unrotated, scale 1.
DeathWarrior_Scripts* new_corpse(MainScript& msc, std::string_view name, const char* sprite, platform::Vec2 at) {
  platform::Scene& scene = msc.scene();
  // The loader can name another template, so name, tag, pose and picture are all set again below
  // instead of being taken from it.
  const std::string template_name = Loader::lngc ? Loader::lngc->corpse_template : std::string("DeathCorpse");
  GameObject* object = scene.Instantiate(template_name, corpse_container());
  if (!object) return nullptr;
  object->name = std::string(name);
  object->tag = std::string(kTagCorpse);
  object->rotation = 0;
  object->localScale = 1;
  object->set_position(at);
  if (auto* marker = object->GetComponent<platform::SpriteRenderer>()) marker->sprite = sprite;
  // A template may already carry the component; a second one would split the loot and the time
  // stamp.
  auto* corpse = object->GetComponent<DeathWarrior_Scripts>();
  if (!corpse) corpse = object->AddComponent<DeathWarrior_Scripts>();
  corpse->create_time = scene_time(msc.engine());
  return corpse;
}

// "Chance p": a uniform value in 0..1 below p.
bool chance(platform::Random& r, float p) { return r.value() < p; }

}  // namespace

// Turns negative once the corpse is overdue and has not been removed yet.
double DeathWarrior_Scripts::time_left() const { return create_time + kCorpseLifetime - scene_time(engine()); }

// The dead warrior's object gives only the position; weapon and armour come in as ids.
GameObject* ItemRules_Scripts::Create_DeathCorpse(int Index_Weapon, int Index_Armore, GameObject& Warriordeth) {
  MainScript& msc = main();
  DeathWarrior_Scripts* corpse = new_corpse(msc, kCorpseWarriorName, kWarriorSprite, Warriordeth.position());
  if (!corpse) return nullptr;
  std::vector<InventItem_Class>& loot = corpse->ArrayInvent;
  platform::Random& r = engine().random();
  // Turns percent into a fraction: an up_loot_chance of 10 gives 0.1, so the rolls on g succeed
  // one time in ten and the armour roll three in ten. At 0 the rolls on g alone cannot succeed.
  const float g = static_cast<float>(msc.up_loot_chance) / 100.0f;
  const std::string weapon(kTagWeapon), armour(kTagArmore), equip(kTagEquip), art(kTagArt);
  // Each roll draws its chance first, then the id, then the count: the order is part of the rule.
  auto roll = [&](const std::string& tag, int lo, int hi, int count_hi) {
    const int id = r.Range(lo, hi);
    // The count is drawn only when it can exceed 1. Raising a count_hi from 1 therefore adds a
    // draw and shifts all later results.
    const int count = count_hi > 1 ? r.Range(1, count_hi) : 1;
    loot.emplace_back(tag, id, count);
  };

  // The lightest weapons are never left behind.
  if (Index_Weapon >= 2) loot.emplace_back(weapon, Index_Weapon, 1);
  if (chance(r, g + 0.2f)) loot.emplace_back(armour, Index_Armore, 1);
  // These three rolls have no chance test, so a warrior's corpse holds at least three equipment
  // entries. The ranges overlap and entries are not merged, so an id can appear twice.
  roll(equip, 0, 2, 2);
  roll(equip, 3, 9, 1);
  roll(equip, 0, 9, 1);
  // A fixed chance of about 5 percent, independent of up_loot_chance; the fixed rolls further down
  // give about 3 and 30 percent.
  if (r.value() > 0.95f) roll(art, 2, 14, 1);
  if (chance(r, g)) roll(art, 2, 14, 2);
  if (chance(r, g)) roll(weapon, 5, 24, 1);
  if (chance(r, g)) roll(weapon, 2, 24, 1);
  if (chance(r, g)) roll(art, 1, 14, 1);
  if (r.value() > 0.97f) roll(equip, 11, 12, 1);
  if (r.value() > 0.7f) loot.emplace_back(equip, 29, 1);
  if (chance(r, g)) roll(equip, 11, 12, 1);
  if (chance(r, g)) roll(equip, 11, 12, 1);
  return &corpse->gameObject();
}

GameObject* ItemRules_Scripts::Create_DeathCorpse_Mutant(platform::Vec2 PosDeath, int IdMonster) {
  const Items* items = Loader::itmc;
  // Tested before the corpse is made, so an unknown mutant leaves no empty corpse behind.
  if (!items || IdMonster < 0 || IdMonster >= static_cast<int>(items->array_all_mutant.size())) return nullptr;
  DeathWarrior_Scripts* corpse = new_corpse(main(), kCorpseMutantName, kMutantSprite, PosDeath);
  if (!corpse) return nullptr;
  const int trophy = items->array_all_mutant[static_cast<size_t>(IdMonster)].IdEquip;
  // One or two pieces of the single trophy listed for this kind of mutant.
  corpse->ArrayInvent.emplace_back(std::string(kTagEquip), trophy, engine().random().Range(1, 2));
  return &corpse->gameObject();
}

void delete_expired_corpses(MainScript& msc) {
  GameObject* container = corpse_container();
  if (!container) return;
  const double now = scene_time(msc.engine());
  // Walks a copy of the list, so that destroying a child cannot disturb the loop.
  const std::vector<GameObject*> children = container->children();
  for (GameObject* child : children) {
    // The container may hold other things; only objects tagged as corpses can expire.
    if (child->destroyed() || child->tag != kTagCorpse) continue;
    const auto* corpse = child->GetComponent<DeathWarrior_Scripts>();
    if (corpse && now > corpse->create_time + kCorpseLifetime) msc.scene().Destroy(child);
  }
}

// The distance comes in ground units and is converted to canvas units to match position(). The
// limit itself counts as near, and the result is in the scene's order, not sorted by distance.
std::vector<GameObject*> corpses_near(platform::Scene& scene, platform::Vec2 at, float ground_distance) {
  std::vector<GameObject*> out;
  const float limit = ground_distance * platform::kCanvasPerGround;
  for (GameObject* o : scene.FindGameObjectsWithTag(kTagCorpse))
    if (!o->destroyed() && platform::distance(o->position(), at) <= limit) out.push_back(o);
  return out;
}

void register_corpse_template() {
  platform::Scene::RegisterTemplate("DeathCorpse", [](platform::Scene& scene, GameObject* parent) {
    GameObject* object = scene.Create("corpse", parent);
    object->tag = std::string(kTagCorpse);
    auto* marker = object->AddComponent<platform::SpriteRenderer>();
    // Only a default: new_corpse puts in the picture for a warrior or a mutant.
    marker->sprite = kWarriorSprite;
    marker->size = {kCorpseMarkerSize, kCorpseMarkerSize};
    marker->sorting_layer = platform::sorting::kUnderUnits;
    object->AddComponent<DeathWarrior_Scripts>();
    return object;
  });
}

}  // namespace karvell
