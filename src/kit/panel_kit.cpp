#include "kit/panel_kit.h"

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace karvell::panel_kit {

using namespace platform;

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

Button* labelled_button(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                        Ref<Text>& label, bool bold) {
  Button* b = ui::make_button(parent, name, "", "ui/button");
  ui::rect(&b->gameObject())->anchor_at(anchor, offset, size);
  label = b->gameObject().FindChild("Text")->GetComponent<Text>();
  label->color = kText;
  label->bold = bold;
  return b;
}

}  // namespace karvell::panel_kit
