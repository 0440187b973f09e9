#include "kit/panel_kit.h"

#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/widgets.h"

namespace karvell::panel_kit {

using namespace platform;

namespace {

// The frame whose back key press was already handed out, so a panel that closes on it does not
// pass the same press on to the one below.
class BackKeyHandler;

class BackKeyRouter : public Service {
 public:
  explicit BackKeyRouter(Engine&) {}
  int64_t handled_frame = -1;
  // Every handler there is, so that finding the newest one looks at them alone and not at every
  // component of the scene (the interface asks each frame, and a crowded map has tens of
  // thousands).
  std::vector<BackKeyHandler*> handlers;
};

class BackKeyHandler : public Component {
 public:
  std::function<void()> action;
  uint64_t order = 0;

  ~BackKeyHandler() override {
    if (router_) std::erase(router_->handlers, this);
  }
  void Awake() override {
    static uint64_t next = 0;
    order = ++next;
    router_ = &engine().service<BackKeyRouter>();
    router_->handlers.push_back(this);
  }
  // As FindObjectsOfType finds it: on a living object that is active in the hierarchy.
  bool found() const { return !gameObject().destroyed() && gameObject().activeInHierarchy(); }
  void Update() override {
    Engine& e = engine();
    if (!e.input().back_pressed()) return;
    BackKeyRouter& router = e.service<BackKeyRouter>();
    if (router.handled_frame == e.time.frameCount) return;
    for (const BackKeyHandler* other : router.handlers)
      if (other->found() && other->enabled && other->order > order) return;
    router.handled_frame = e.time.frameCount;
    if (action) action();
  }

 private:
  BackKeyRouter* router_ = nullptr;
};

}  // namespace

Modal make_modal(Scene& scene, GameObject* parent, const std::string& name, Vec2 size, const std::string& frame,
                 Vec2 offset) {
  GameObject* host = parent ? parent : scene.engine().ui().canvas();
  Image* shade = ui::make_image(host, name, "", kShade);
  GameObject* root = &shade->gameObject();
  ui::rect(root)->stretch();
  Image* box = ui::make_image(root, "Box", frame);
  box->type = Image::Type::Sliced;
  ui::rect(&box->gameObject())->anchor_at({0.5f, 0.5f}, offset, size);
  return {root, &box->gameObject()};
}

Animator* add_open_animation(GameObject* root) {
  auto* anim = root->AddComponent<Animator>();
  anim->add_clip("open", 0.2f).alpha("", {{0, 0.0f}, {0.2f, 1.0f}}).scale("Box", {{0, 0.9f}, {0.2f, 1.0f}});
  anim->add_clip("shown", 1, true).alpha("", {{0, 1.0f}});
  anim->on_end("open", "shown");
  return anim;
}

namespace {

// A button that cannot be pressed says so with a dimmed label too, not only a dimmed frame.
class LabelFollowsButton : public Component {
 public:
  Ref<Button> button;
  Ref<Text> label;
  void Update() override {
    if (button && label) label->color.a = button->IsInteractable() ? 1.0f : 0.45f;
  }
};

}  // namespace

Button* labelled_button(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                        Ref<Text>& label, bool bold) {
  Button* b = ui::make_button(parent, name, "", "ui/button");
  ui::rect(&b->gameObject())->anchor_at(anchor, offset, size);
  label = b->gameObject().FindChild("Text")->GetComponent<Text>();
  label->color = kText;
  label->bold = bold;
  auto* follow = label->gameObject().AddComponent<LabelFollowsButton>();
  follow->button = b;
  follow->label = label.get();
  return b;
}

GameObject* back_key_owner(Scene& scene) {
  const BackKeyHandler* newest = nullptr;
  for (const BackKeyHandler* h : scene.engine().service<BackKeyRouter>().handlers)
    if (&h->scene() == &scene && h->found() && h->enabled && (!newest || h->order > newest->order)) newest = h;
  return newest ? &newest->gameObject() : nullptr;
}

void on_back_key(GameObject* root, std::function<void()> action) {
  if (!root) return;
  root->AddComponent<BackKeyHandler>()->action = std::move(action);
}

}  // namespace karvell::panel_kit
