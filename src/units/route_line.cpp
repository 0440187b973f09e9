/*
 * Draws the route line from a path agent's current corners and keeps a second kind of agent user,
 * PathFinder, heading for its target object. reload_sq_informer hands the line an agent and a flag
 * and switches it on; Update then redraws it every frame until hide is called or the agent is
 * gone.
 */
#include "units/route_line.h"

#include <cmath>

#include "platform/scene.h"

namespace karvell {

using platform::GameObject;

void MoveLiner_Scripts::Awake() {
  if (!LinerThis) LinerThis = gameObject().GetComponent<platform::LineRenderer>();
}

void MoveLiner_Scripts::reload_sq_informer(GameObject* FlagNew, platform::NavAgent* newagent) {
  Agent = newagent;
  // Passing the flag already shown keeps it alive; only a different one is destroyed.
  if (FlagMoveNow && FlagMoveNow.get() != FlagNew) scene().Destroy(FlagMoveNow.get());
  FlagMoveNow = FlagNew;
  show();
}

void MoveLiner_Scripts::show() {
  // Drops the previous agent's path, so it is not seen before the next Update.
  if (LinerThis) LinerThis->points.clear();
  gameObject().SetActive(true);
}

void MoveLiner_Scripts::hide() {
  Agent.reset();
  if (FlagMoveNow) scene().Destroy(FlagMoveNow.get());
  FlagMoveNow.reset();
  if (LinerThis) LinerThis->points.clear();
  gameObject().SetActive(false);
}

void MoveLiner_Scripts::Update() {
  if (!Agent) {
    hide();
    return;
  }
  if (LinerThis) {
    LinerThis->points.clear();
    for (platform::Vec2 c : Agent->corners()) LinerThis->points.push_back(platform::ground_to_map(c));
    // The step may be negative: from 0, a step of -0.04 gives -0.04, and the floor below turns
    // that into 0.96.
    cur_offset += speed_offset;
    // The texture repeats, so only the fraction shows; dropping the rest keeps it precise.
    cur_offset -= std::floor(cur_offset);
    LinerThis->uv_offset = cur_offset;
  }
}

GameObject* make_path_line(platform::Scene& scene, GameObject* parent) {
  GameObject* line = scene.Create("PathLine", parent);
  auto* renderer = line->AddComponent<platform::LineRenderer>();
  renderer->sorting_layer = platform::sorting::kUnderUnits;
  renderer->width = 5;
  renderer->texture = "markers/route";
  renderer->texture_length = 18;
  renderer->color = platform::Color::rgb(0xFFCB70, 0.9f);
  auto* liner = line->AddComponent<MoveLiner_Scripts>();
  liner->LinerThis = renderer;
  // A whole repeat per frame would stand still; a small step makes the dashes run to the flag.
  liner->speed_offset = -0.04f;
  line->SetActive(false);
  return line;
}

void PathFinder::Update() {
  // Sent again every frame, so a moving target is followed.
  if (target && Nag) Nag->SetDestination(platform::map_to_ground(target->position()));
}

}  // namespace karvell
