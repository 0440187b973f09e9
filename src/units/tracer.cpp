/*
 * Builds and flies the streak drawn for a shot. spawn_tracer() instantiates the template that
 * make_tracer() fills in, sets it at the start point, turns it along the shot and hands it the end
 * point. From then on the component moves itself each frame and removes itself when its time is
 * up.
 */
#include "units/tracer.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kTracerTemplate = "Bullet";
constexpr float kRadToDeg = 57.2957795f;

}  // namespace

GameObject* make_tracer(platform::Scene& scene, GameObject* parent) {
  GameObject* o = scene.Create("Bullet", parent);
  auto* sprite = o->AddComponent<platform::SpriteRenderer>();
  sprite->sprite = "tracers/bullet_light";
  sprite->size = {14, 3};
  sprite->sorting_layer = platform::sorting::kOverlay;
  o->AddComponent<BulletScripts>();
  return o;
}

GameObject* spawn_tracer(platform::Scene& scene, const std::string& bullet, platform::Vec3 from, platform::Vec3 to) {
  // On the map itself: the squad container holds squads only.
  GameObject* parent = Loader::lngc ? Loader::lngc->MapCnvs.get() : nullptr;
  GameObject* o = scene.Instantiate(kTracerTemplate, parent);
  if (!o) return nullptr;
  o->set_position(platform::ground_to_map(from.x, from.z));
  const platform::Vec2 d{to.x - from.x, to.z - from.z};
  // Ground x and z serve as the plane's x and y: a shot 3 along x and 3 along z turns by 45
  // degrees.
  o->rotation = std::atan2(d.y, d.x) * kRadToDeg;
  if (auto* sprite = o->GetComponent<platform::SpriteRenderer>(); sprite && !bullet.empty()) sprite->sprite = "tracers/" + bullet;
  if (auto* tracer = o->GetComponent<BulletScripts>()) tracer->Target = to;
  return o;
}

void BulletScripts::Start() { scene().Destroy(&gameObject(), kTracerLife); }

void BulletScripts::Update() {
  const platform::Vec2 target = platform::ground_to_map(Target.x, Target.z);
  const platform::Vec2 at = gameObject().position();
  const platform::Vec2 to_go = target - at;
  const float step = speedbullet * platform::kCanvasPerGround * engine().time.unscaledDeltaTime;
  const float left = to_go.length();
  // Lands exactly on the target once within one step, which prevents overshoot and a division by
  // zero at no distance; with 10 units left and a step of 4 it covers 4/10 of the way.
  gameObject().set_position(left <= step ? target : at + to_go * (step / left));
}

}  // namespace karvell
