/*
 * Builds test sectors and squads by hand for cases where the real content would get in the way.
 * Both functions work on the engine and statics of the open StartedSector, so `make_squad` needs a
 * sector opened before it.
 */
#include "startup_fixture.h"

#include "platform/triggers.h"
#include "startup/sector_scene.h"

namespace karvell::testing {

void StartedSector::synthetic_campaign(int locals, int owned) {
  SectorDef def = content().sectors[0];
  def.locals.clear();
  def.exits.clear();
  def.obstacles.clear();
  // Each LocalId equals its index, and x starts at -6 and grows by 0.35: local 35 stands at 6.25.
  for (int i = 0; i < locals; ++i) {
    LocalDef l;
    l.LocalId = i;
    l.key = "l" + std::to_string(i);
    l.ground = {-6.0f + 0.35f * static_cast<float>(i), 0.0f};
    if (i < owned) {
      l.IdGpCapture = 0;
      l.Status = 1;
      l.Base = i == 0 ? 1 : 0;
    }
    def.locals.push_back(l);
  }
  // The builder runs later, when the scene is loaded, so it keeps its own copy of `def`; a
  // reference would dangle by then.
  engine().register_scene(kSyntheticScene, "Synthetic", [def](platform::Engine& e) { build_sector_scene(e, def); });
  NewCampaign c;
  c.sector = 0;
  const SectorStart start = prepare_new_campaign(engine(), c);
  ASSERT_TRUE(start.ok()) << start.error;
  // Preparing sets up the record for sector 0, but its scene index is replaced by the synthetic
  // one.
  open({kSyntheticScene, {}});
}

Squade_Scripts* StartedSector::make_squad(int group_id, platform::Vec2 at) {
  platform::Scene& sc = h.scene();
  platform::GameObject* squad_object = sc.Create("squad", loader().m_squade_cnt.get());
  squad_object->tag = std::string(kTagSquad);
  auto* squad = squad_object->AddComponent<Squade_Scripts>();
  squad->GroupId = group_id;
  squad->GC = msc().AllGC[static_cast<size_t>(group_id)];
  squad->RelSq = msc().GetRelSq(group_id);
  squad->PlNameSq = "test squad";
  platform::GameObject* w = sc.Create("warrior", squad_object);
  w->tag = std::string(kTagWarriorObject);
  w->set_position(at);
  auto* warrior = w->AddComponent<Warrior_Scripts>();
  warrior->NameWarrior = "Test";
  squad->set_warrior(0, warrior);
  platform::GameObject* body = sc.Create("body", w);
  body->tag = std::string(kTagWarriorBody);
  body->AddComponent<platform::Body>()->radius = 3;
  return squad;
}

}  // namespace karvell::testing
