/*
 * Builds a small playable map in code: coloured boxes that block the way, three units to drag
 * about and a panel of widgets. One list of boxes feeds both the sprites and the navigation mesh,
 * so what is seen and what blocks a unit stay the same. A walker turns the end of a drag into a
 * destination for its NavAgent and redraws the agent's remaining corners as a route on each
 * update. The widgets act through listeners that hold pointers to other widgets, and the slider
 * sets the time scale of the whole engine.
 */
#include "app/dev/demo_scene.h"

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/widgets.h"
#include "platform/ui/factory.h"

namespace karvell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::NavObstacle;
using platform::Vec2;

// Obstacles of the demo map in ground units: buildings, a fence and a pond.
struct DemoBox {
  Vec2 min, max;
  Color color;
};
// The list is built on the first call and shared afterwards, so the reference stays valid for the
// rest of the run.
const std::vector<DemoBox>& demo_boxes() {
  static const std::vector<DemoBox> boxes = {
      {{-4.5f, 1.0f}, {-1.5f, 3.5f}, Color::rgb(0x4A4639)},   // warehouse
      {{1.0f, -1.0f}, {1.6f, 5.0f}, Color::rgb(0x5B5547)},    // fence
      {{2.5f, -4.5f}, {5.5f, -2.5f}, Color::rgb(0x2E4A52)},   // pond
      {{-3.0f, -4.0f}, {-0.5f, -2.0f}, Color::rgb(0x4A4639)}, // barracks
  };
  return boxes;
}

// A demo unit: press it and drag to a point, release, and it walks there around the obstacles.
class DemoWalker : public platform::Component {
 public:
  bool wants_pointer() const override { return true; }

  // Update and OnEndDrag use agent_ without a check, so it has to exist from here on.
  void Awake() override {
    agent_ = gameObject().AddComponent<platform::NavAgent>();
    agent_->speed = 2.0f;
    agent_->stopping_distance = 0.05f;
  }

  void OnBeginDrag(const platform::PointerEvent& e) override { show_flag(e.world_pos); }
  void OnDrag(const platform::PointerEvent& e) override { show_flag(e.world_pos); }
  // The flag marks the point only while the drag lasts. The pointer gives map coordinates and the
  // agent works in ground units, hence the conversion.
  void OnEndDrag(const platform::PointerEvent& e) override {
    if (flag_) flag_->SetActive(false);
    agent_->SetDestination(platform::map_to_ground(e.world_pos));
  }
  void OnPointerClick(const platform::PointerEvent&) override { platform::log::info("demo: selected " + gameObject().name); }

  void Update() override {
    // The route follows what is left of the path, from the unit to the end.
    std::vector<Vec2> points;
    for (Vec2 c : agent_->corners()) points.push_back(platform::ground_to_map(c));
    // One point makes no segment, so a path with fewer than two clears the line instead of leaving
    // the last route on the map.
    route->points = points.size() >= 2 ? points : std::vector<Vec2>{};
  }

  // Both are filled in by make_walker after the component is added. Update writes through route
  // unchecked, so it must be set before the first update; flag_ may stay null, and then no marker
  // is shown.
  platform::LineRenderer* route = nullptr;
  GameObject* flag_ = nullptr;

 private:
  void show_flag(Vec2 at) {
    if (!flag_) return;
    flag_->SetActive(true);
    flag_->set_position(at);
  }
  platform::NavAgent* agent_ = nullptr;
};

// The route and the flag hang under the map beside the unit, not under the unit, so that they do
// not move along with it while it walks.
GameObject* make_walker(platform::Scene& scene, GameObject* map, const std::string& name, Vec2 ground, Color color) {
  GameObject* route_obj = scene.Create(name + "_route", map);
  auto* route = route_obj->AddComponent<platform::LineRenderer>();
  route->sorting_layer = platform::sorting::kUnderUnits;
  route->width = 5;
  route->texture = "markers/route";
  route->texture_length = 20;
  route->scroll_speed = 1.5f;
  // Keeps the route scrolling when the speed slider stands at 0.
  route->unscaled_time = true;
  route->color = color.with_alpha(0.85f);

  GameObject* flag = scene.Create(name + "_flag", map);
  auto* flag_ring = flag->AddComponent<platform::RingRenderer>();
  flag_ring->sorting_layer = platform::sorting::kOverlay;
  flag_ring->inner = 6;
  flag_ring->outer = 10;
  flag_ring->color = color;
  // Hidden until the first drag event shows it.
  flag->SetActive(false);

  GameObject* unit = scene.Create(name, map);
  unit->tag = "wrc";
  unit->set_position(platform::ground_to_map(ground));
  auto* body = unit->AddComponent<platform::RingRenderer>();
  body->sorting_layer = platform::sorting::kUnits;
  body->outer = 16;
  body->color = color;
  auto* rim = unit->AddComponent<platform::RingRenderer>();
  rim->sorting_layer = platform::sorting::kUnits;
  // The rim begins at the body's outer radius of 16, so the two rings meet without a gap.
  rim->inner = 16;
  rim->outer = 19;
  rim->color = Color::rgb(0xE8E4D8);
  auto* area = unit->AddComponent<platform::PointerArea>();
  // Reaches 3 units past the rim's 19, so a press just beside the unit still takes it.
  area->radius = 22;
  auto* walker = unit->AddComponent<DemoWalker>();
  walker->route = route;
  walker->flag_ = flag;
  return unit;
}

void build_widgets(platform::Engine& engine) {
  namespace ui = platform::ui;
  GameObject* canvas = engine.ui().canvas();

  auto* panel = ui::make_image(canvas, "DemoPanel", "", Color::rgb(0x1E211B, 0.92f));
  auto& rt = *panel->gameObject().GetComponent<platform::RectTransform>();
  rt.anchorMin = rt.anchorMax = {1, 1};  // top-right corner
  rt.pivot = {1, 1};
  rt.anchoredPosition = {-10, -10};
  rt.sizeDelta = {230, 250};
  GameObject* p = &panel->gameObject();

  // Hangs a widget from the middle of the panel's top edge, with y negative downwards. The rows
  // are stacked by hand: the title starts at -8 and is 56 high, so it ends at -64, and the status
  // line follows at -68. A taller row means moving those below it.
  auto place = [](platform::Component* c, float y, float w = 200, float h = 24) {
    auto* r = c->gameObject().GetComponent<platform::RectTransform>();
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->anchoredPosition = {0, y};
    r->sizeDelta = {w, h};
  };

  auto* title = ui::make_text(p, "t_title",
                              "<color=#FFCB70>KARVELL</color> <size=9><color=silver>engine demo</color></size>\n"
                              "Зона ждёт. <color=#99FF9C>Тяни бойца</color> к точке.\n"
                              "Drag a unit to a point.", 11);
  place(title, -8, 210, 56);

  auto* status = ui::make_text(p, "t_status", "<color=silver>press the button</color>", 9);
  place(status, -68, 210, 18);

  auto* button = ui::make_button(p, "btn_demo", "PRESS / НАЖМИ");
  place(button, -90);
  // The count sits in a component on the status text, so the scene object owns it; a local
  // variable would be gone by the time a press runs the listener.
  struct PressCount : platform::Component {
    int presses = 0;
  };
  auto* count = status->gameObject().AddComponent<PressCount>();
  button->onClick.AddListener([status, count] {
    ++count->presses;
    status->text = "<color=#99FF9C>pressed " + std::to_string(count->presses) + "</color>";
  });

  // Runs from 0, which stops game time, to 2, double speed, and starts at the normal 1.
  auto* slider = ui::make_slider(p, "sl_speed", 0, 2, 1);
  place(slider, -124, 200, 16);
  auto* speed = ui::make_text(p, "t_speed", "game speed 1.0", 9);
  place(speed, -142, 200, 16);
  platform::Engine* e = &engine;
  slider->onValueChanged.AddListener([e, speed](float v) {
    e->time.timeScale = v;
    char buf[48];
    std::snprintf(buf, sizeof buf, "game speed %.1f", static_cast<double>(v));
    speed->text = buf;
  });

  auto* dropdown = ui::make_dropdown(p, "dpdn_lang", {{"<color=#FFCB70>Русский</color>"}, {"English"}});
  place(dropdown, -164);
  auto* field = ui::make_input_field(p, "if_name", "имя / name");
  place(field, -196);
  // Shares the status line with the button: typing replaces the text there, but the number of
  // presses is kept and shows again with the next press.
  field->onValueChanged.AddListener([status](const std::string& v) {
    status->text = "<color=silver>" + v + "</color>";
  });
}

}  // namespace

void build_demo_scene(platform::Engine& engine) {
  auto& scene = engine.scene();
  GameObject* map = scene.Create("Map");

  auto* ground = map->AddComponent<platform::SpriteRenderer>();
  ground->size = {920, 920};
  ground->color = Color::rgb(0x3B3F2E);

  std::vector<NavObstacle> obstacles;
  for (const auto& b : demo_boxes()) {
    obstacles.push_back(NavObstacle::box(b.min, b.max));
    GameObject* o = scene.Create("obstacle", map);
    // The sprite is placed by its centre: the fence from (1.0, -1.0) to (1.6, 5.0) gets the centre
    // (1.3, 2.0) and the size (0.6, 6.0), both in ground units before the conversion.
    o->set_position(platform::ground_to_map((b.min + b.max) * 0.5f));
    auto* s = o->AddComponent<platform::SpriteRenderer>();
    // Converting a size with the function for points relies on that conversion being a plain scale
    // without an offset.
    s->size = platform::ground_to_map(b.max - b.min);
    s->color = b.color;
  }
  // A failed build is only logged; the walkers and widgets are still made.
  if (!engine.nav().build(obstacles)) platform::log::warn("demo: the navigation mesh could not be built");

  make_walker(scene, map, "walker_a", {-5.5f, -1.0f}, Color::rgb(0x3FB8AF));
  make_walker(scene, map, "walker_b", {-5.0f, 5.0f}, Color::rgb(0xE0B050));
  make_walker(scene, map, "walker_c", {4.5f, 2.5f}, Color::rgb(0xD0583C));

  auto& cam = engine.camera();
  cam.position = {0, 0};
  // As half the visible height, 470 shows the 920 unit map with 10 units to spare above and below.
  cam.orthographicSize = 470;

  build_widgets(engine);
}

void register_demo_scene(platform::Engine& engine) {
  engine.register_scene(kDemoSceneIndex, "DemoScene", [](platform::Engine& e) { build_demo_scene(e); });
}

}  // namespace karvell
