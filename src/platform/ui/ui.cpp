/*
 * Walks the canvas trees for layout, hit testing and drawing, working out placements from the
 * canvas size downwards on every call, so no position is cached. Drawing visits canvases and
 * children forwards and hit testing visits them backwards, so what is painted last is hit first.
 * Neither raycast nor draw calls layout, which must have run before them for fitted sizes to be
 * current. Canvas coordinates have y up from the bottom left and window pixels have y down;
 * scale() links the two.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/selectable.h"

namespace platform {

Ui& Engine::ui() { return service<Ui>(); }

namespace {

template <class T>
bool has_enabled(const GameObject* o) {
  auto* c = o->GetComponent<T>();
  return c && c->enabled;
}

Placement child_placement(const Placement& parent, const GameObject* child) {
  auto* rt = child->GetComponent<RectTransform>();
  if (!rt) return parent;  // a plain object inside a canvas takes its parent's rect
  // The child's rect depends on the parent's size, so placements can only be computed from the
  // root down.
  return parent.child(rt->rect_in_parent(parent.size), rt->pivot, child->localScale);
}

bool clips_children(const GameObject* o) { return has_enabled<RectMask>(o); }

}  // namespace

Ui::Ui(Engine& engine) : engine_(engine), measurer_(std::make_unique<ApproxTextMeasurer>()) {}
Ui::~Ui() = default;

float Ui::scale() const {
  // The whole reference canvas fits: a window wider than it gets more canvas width, a narrower
  // one more canvas height, so a panel laid out for 800 x 450 is not cut off. Only a window too
  // narrow for text to stay readable (a phone held upright) keeps kMinScale and a narrower canvas.
  const float w = static_cast<float>(std::max(1, engine_.screen_width));
  // At least 1, as a window of zero size would otherwise give a scale of 0, by which other methods
  // divide.
  const float h = static_cast<float>(std::max(1, engine_.screen_height));
  const float fit = std::min(h / kReferenceHeight, w / kReferenceWidth);
  // A 1600 x 900 window gives 2. An upright 400 x 800 one would fit at 0.5 but is held at 0.8, for
  // a canvas of 500 x 1000. The inner min lets a low window go below kMinScale: 400 x 225 stays at
  // 0.5, so the canvas keeps its full height.
  return std::max(fit, std::min(kMinScale, h / kReferenceHeight));
}

Vec2 Ui::canvas_size() const {
  const float s = scale();
  return {static_cast<float>(std::max(1, engine_.screen_width)) / s,
          static_cast<float>(std::max(1, engine_.screen_height)) / s};
}

Vec2 Ui::screen_to_canvas(Vec2 p) const {
  const float s = scale();
  // Flips y: in a window 900 high at scale 2, pixel row 100 is canvas y (900 - 100) / 2 = 400.
  return {p.x / s, (static_cast<float>(engine_.screen_height) - p.y) / s};
}

Vec2 Ui::canvas_to_screen(Vec2 c) const {
  const float s = scale();
  return {c.x * s, static_cast<float>(engine_.screen_height) - c.y * s};
}

Rect Ui::to_screen(const Box& b) const {
  // Snapping each edge (not the size) keeps neighbouring widgets flush on any scale.
  const float s = scale();
  const float h = static_cast<float>(engine_.screen_height);
  const float x0 = std::round(b.min.x * s), x1 = std::round(b.max.x * s);
  // The box's max.y becomes the top edge, because y grows downwards in the window.
  const float y0 = std::round(h - b.max.y * s), y1 = std::round(h - b.min.y * s);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Ui::set_text_measurer(std::unique_ptr<TextMeasurer> m) {
  // Null brings back the approximate measurer, so measurer() has one to return.
  measurer_ = m ? std::move(m) : std::make_unique<ApproxTextMeasurer>();
  if (wrap_) measurer_ = wrap_(std::move(measurer_));
}

void Ui::set_measurer_wrap(MeasurerWrap wrap) {
  wrap_ = std::move(wrap);
  // Wraps the measurer already in place, so a second call nests a new wrapper around the first.
  // Clearing the wrap affects later measurers only and does not unwrap this one.
  if (wrap_) measurer_ = wrap_(std::move(measurer_));
}

GameObject* Ui::canvas() {
  // The cached canvas may have been destroyed since. In that case a root that already carries the
  // name and a Canvas is adopted before a new one is made.
  if (default_canvas_ && !default_canvas_->destroyed()) return default_canvas_.get();
  for (GameObject* r : engine_.scene().roots())
    if (r->name == "Canvas" && r->GetComponent<Canvas>()) {
      default_canvas_ = r;
      return r;
    }
  GameObject* c = create_canvas("Canvas", 0);
  default_canvas_ = c;
  return c;
}

GameObject* Ui::create_canvas(std::string name, int sort_order) {
  GameObject* root = engine_.scene().Create(std::move(name));
  root->AddComponent<RectTransform>()->stretch();
  root->AddComponent<Canvas>()->sort_order = sort_order;
  return root;
}

std::vector<GameObject*> Ui::canvases() const {
  std::vector<GameObject*> out;
  // Layout, raycast and draw all start from this list, so a root that is inactive or has its
  // Canvas disabled drops out of all three.
  for (GameObject* r : engine_.scene().roots())
    if (r->activeSelf() && !r->destroyed() && has_enabled<Canvas>(r)) out.push_back(r);
  // Stable, so canvases of equal sort order keep the order of the scene's roots.
  std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
    return a->GetComponent<Canvas>()->sort_order < b->GetComponent<Canvas>()->sort_order;
  });
  return out;
}

std::optional<Placement> Ui::placement(const GameObject* widget) const {
  if (!widget) return std::nullopt;
  std::vector<const GameObject*> chain;
  for (const GameObject* o = widget; o; o = o->parent()) chain.push_back(o);
  // The chain runs from the widget up to its root, and only a Canvas on that root counts.
  if (!chain.back()->GetComponent<Canvas>()) return std::nullopt;
  Placement p{canvas_size(), 1, {0, 0}};
  // Starts one past the root: a canvas covers the whole window whatever its own RectTransform
  // says.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) p = child_placement(p, *it);
  return p;
}

std::optional<Box> Ui::canvas_box(const GameObject* widget) const {
  auto p = placement(widget);
  if (!p) return std::nullopt;
  return p->box();
}

std::optional<Rect> Ui::screen_rect(const GameObject* widget) const {
  auto b = canvas_box(widget);
  if (!b) return std::nullopt;
  return to_screen(*b);
}

namespace {

void layout_node(Ui& ui, GameObject* o) {
  if (!o->activeSelf()) return;
  // Collected up front as references, because a layout callback may add or remove components. The
  // null checks below skip those that have gone in the meantime.
  auto clients = [&] {
    std::vector<Ref<Component>> out;
    for (const auto& c : o->components())
      if (dynamic_cast<LayoutClient*>(c.get()) && c->enabled) out.emplace_back(c.get());
    return out;
  }();
  for (auto& c : clients)
    if (c) dynamic_cast<LayoutClient*>(c.get())->layout_before_children(ui);
  // A copy, so that children added while the walk runs do not disturb the loop.
  const auto children = o->children();
  for (GameObject* child : children) layout_node(ui, child);
  for (auto& c : clients)
    if (c) dynamic_cast<LayoutClient*>(c.get())->layout_after_children(ui);
}

// Draws one canvas. clips holds the active clip boxes in canvas units, each already cut to the one
// around it, and grows and shrinks in step with the PushClip and PopClip commands.
struct Drawer {
  Ui& ui;
  DrawList& out;
  std::vector<Box> clips;

  void node(GameObject* o, const Placement& p, float alpha) {
    if (!o->activeSelf()) return;
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    // Alpha is only ever multiplied by factors up to 1 on the way down, so nothing below could be
    // visible either.
    if (alpha <= 0.0f) return;
    const WidgetDrawContext ctx{ui, out, p, ui.to_screen(p.box()), alpha, ui.scale()};
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled) g->draw(ctx);
    // The object's own graphics are drawn before its clip is pushed, so a mask cuts its children
    // but not itself.
    const bool clip = clips_children(o);
    if (clip) {
      // Intersecting with the enclosing clip keeps a nested mask from showing what an outer one
      // hides.
      const Box b = clips.empty() ? p.box() : clips.back().intersect(p.box());
      clips.push_back(b);
      out.add(PushClip{ui.to_screen(b)});
    }
    for (GameObject* child : o->children()) node(child, child_placement(p, child), alpha);
    if (clip) {
      clips.pop_back();
      out.add(PopClip{});
    }
  }
};

// Returns the topmost hit in this subtree, asking the children in reverse drawing order before the
// object itself. clipped_out says that a mask further up excludes the point.
GameObject* hit_node(GameObject* o, const Placement& p, Vec2 c, bool clipped_out) {
  if (!o->activeSelf()) return nullptr;
  // Takes the whole subtree out of hit testing, so the pointer reaches what lies behind it.
  if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled && !g->blocksRaycasts) return nullptr;
  const bool inside = p.box().contains(c);
  // Being outside the object alone does not rule out its children, which may reach beyond its
  // rect. Only a mask that misses the point does.
  const bool children_out = clipped_out || (clips_children(o) && !inside);
  const auto& kids = o->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (GameObject* hit = hit_node(*it, child_placement(p, *it), c, children_out)) return hit;
  if (clipped_out || !inside) return nullptr;
  for (const auto& comp : o->components())
    if (auto* g = dynamic_cast<const Graphic*>(comp.get()); g && g->enabled && g->raycastTarget) return o;
  return nullptr;
}

}  // namespace

void Ui::layout() {
  for (GameObject* root : canvases()) layout_node(*this, root);
}

GameObject* Ui::raycast(Vec2 pixels) const {
  const Vec2 c = screen_to_canvas(pixels);
  const auto roots = canvases();
  const Placement base{canvas_size(), 1, {0, 0}};
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (GameObject* hit = hit_node(*it, base, c, false)) return hit;
  return nullptr;
}

void Ui::draw(DrawList& out) {
  const Placement base{canvas_size(), 1, {0, 0}};
  for (GameObject* root : canvases()) {
    Drawer d{*this, out, {}};
    d.node(root, base, 1.0f);
  }
}

Color Graphic::tinted(float alpha) const {
  Color c = color;
  // A disabled Selectable leaves the graphic in its plain colour, not in the disabled tint.
  if (auto* s = dynamic_cast<Selectable*>(tint_source_.get()); s && s->enabled) c = c * s->current_tint();
  return c.with_alpha(c.a * alpha);
}

const std::string& Graphic::state_sprite(const std::string& own) const {
  // The result refers either to `own` or to a string inside the Selectable, so it must not be kept
  // beyond their lifetime.
  if (auto* s = dynamic_cast<Selectable*>(tint_source_.get()); s && s->enabled) return s->current_sprite(own);
  return own;
}

namespace ui {

GameObject* create(GameObject* parent, std::string name) {
  GameObject* o = parent->scene().Create(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return o;
}

RectTransform* rect(GameObject* widget) { return widget ? widget->GetComponent<RectTransform>() : nullptr; }

bool interaction_blocked(const GameObject* widget) {
  // One blocking group anywhere up to the root is enough; a group further down cannot allow
  // interaction again.
  for (const GameObject* o = widget; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled && !g->interactable) return true;
  return false;
}

}  // namespace ui

}  // namespace platform
