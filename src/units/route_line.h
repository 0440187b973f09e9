// Movement aids: the route line drawn along a warrior's path while the player presses or drags
// it, and PathFinder, which keeps an agent heading for an object.
#pragma once

#include "platform/handle.h"
#include "platform/nav.h"
#include "platform/object.h"
#include "platform/render/scene_renderers.h"

namespace karvell {

// On the main controller's line object (MainScript::LineRender). Shown while it has an agent.
class MoveLiner_Scripts : public platform::Component {
 public:
  platform::Ref<platform::NavAgent> Agent;
  platform::Ref<platform::LineRenderer> LinerThis;
  platform::Ref<platform::GameObject> FlagMoveNow;
  float speed_offset = 1;  // texture scroll per frame, in texture repeats
  float cur_offset = 0;

  // Draws `newagent`'s path, ending at `FlagNew`; the flag shown so far is removed.
  void reload_sq_informer(platform::GameObject* FlagNew, platform::NavAgent* newagent);
  void show();
  // Forgets the agent and removes the shown flag.
  void hide();

  void Awake() override;
  void Update() override;
};

// The line object of the route line (its template, "PathLine").
platform::GameObject* make_path_line(platform::Scene& scene, platform::GameObject* parent);

class PathFinder : public platform::Component {
 public:
  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::NavAgent> Nag;
  void Update() override;
};

}  // namespace karvell
