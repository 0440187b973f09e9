// The widget service: canvas roots, the reference-canvas scale, placement and hit testing of
// widgets, the layout pass and the text measurer. Widgets are ordinary scene objects with a
// RectTransform below a root that carries a Canvas; they are drawn above the scene, in hierarchy
// order (parents before children, siblings in order).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"

namespace platform {

class Ui;

// Widgets that place their own parts or their children before a frame is hit-tested or drawn.
class LayoutClient {
 public:
  virtual ~LayoutClient() = default;
  virtual void layout_before_children(Ui&) {}  // parents first: may use its own size
  virtual void layout_after_children(Ui&) {}   // children first: may use the children's sizes
};

struct WidgetDrawContext {
  Ui& ui;
  DrawList& out;
  Placement placement;
  Rect pixels;        // the widget's rect in window pixels, snapped to whole pixels
  float alpha = 1;    // product of the CanvasGroup alphas above
  float scale = 1;    // pixels per canvas unit
};

// Base of what a widget shows: Image and Text.
class Graphic : public Component {
 public:
  Color color;
  // Whether the pointer hits it; a hit widget blocks everything behind it.
  bool raycastTarget = true;
  virtual void draw(const WidgetDrawContext& ctx) const = 0;
  // Colour with the selectable tint (pressed, disabled) that drives this graphic.
  Color tinted(float alpha) const;
  // The picture of the selectable's state that drives this graphic, else `own`.
  const std::string& state_sprite(const std::string& own) const;

 private:
  friend class Selectable;
  Ref<Component> tint_source_;
};

class Ui : public Service {
 public:
  static constexpr float kReferenceWidth = 800.0f;
  static constexpr float kReferenceHeight = 450.0f;
  // Pixels per canvas unit below which text gets too small to read (body text 11 -> 8.8 px).
  static constexpr float kMinScale = 0.8f;

  explicit Ui(Engine& engine);
  ~Ui() override;
  Engine& engine() const { return engine_; }

  // Pixels per canvas unit: the largest scale at which 800 x 450 fits the window, but at least
  // kMinScale while the window is 450 * kMinScale pixels high.
  float scale() const;
  // (screen width, screen height) / scale: at least 800 x 450 unless kMinScale narrows it (panels
  // that must fit every window stay within 600 canvas units of width).
  Vec2 canvas_size() const;
  Vec2 screen_to_canvas(Vec2 pixels) const;
  Vec2 canvas_to_screen(Vec2 canvas) const;
  Rect to_screen(const Box& box) const;  // pixels, y down

  // The scene's default canvas, a root named "Canvas", made on first use.
  GameObject* canvas();
  // A new root canvas; a higher sort order draws above and takes the pointer first.
  GameObject* create_canvas(std::string name, int sort_order);
  // Active root canvases, bottom first.
  std::vector<GameObject*> canvases() const;

  // Where a widget is now (layout groups applied at the last layout pass); nullopt outside a canvas.
  std::optional<Placement> placement(const GameObject* widget) const;
  std::optional<Box> canvas_box(const GameObject* widget) const;
  std::optional<Rect> screen_rect(const GameObject* widget) const;

  // Lays out every canvas: fitted texts, layout groups, slider parts, scroll limits. Input and
  // drawing run it; tests that read positions right after building a panel may call it.
  void layout();
  // The topmost widget under a window pixel whose graphic is a raycast target, or nullptr.
  GameObject* raycast(Vec2 pixels) const;
  // Draws every canvas, bottom first.
  void draw(DrawList& out);

  const TextMeasurer& measurer() const { return *measurer_; }
  void set_text_measurer(std::unique_ptr<TextMeasurer> m);
  // Every measurer set from now on (and the one in place) is passed through `wrap` first; a
  // session recorder keeps what the window's fonts measured this way.
  using MeasurerWrap = std::function<std::unique_ptr<TextMeasurer>(std::unique_ptr<TextMeasurer>)>;
  void set_measurer_wrap(MeasurerWrap wrap);

  // Native size of a sprite in pixels, for preserve-aspect images; {0,0} when unknown.
  using SpriteSizeFn = std::function<Vec2(const std::string&)>;
  void set_sprite_size_provider(SpriteSizeFn fn) { sprite_size_ = std::move(fn); }
  Vec2 sprite_size(const std::string& sprite) const { return sprite_size_ ? sprite_size_(sprite) : Vec2{}; }

 private:
  Engine& engine_;
  std::unique_ptr<TextMeasurer> measurer_;
  MeasurerWrap wrap_;
  SpriteSizeFn sprite_size_;
  Ref<GameObject> default_canvas_;
};

namespace ui {

// A widget object (with a RectTransform) under `parent`, which must not be null.
GameObject* create(GameObject* parent, std::string name);
RectTransform* rect(GameObject* widget);
// True when an ancestor CanvasGroup (or the object's own) turns interaction off.
bool interaction_blocked(const GameObject* widget);

}  // namespace ui

}  // namespace platform
