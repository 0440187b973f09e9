// The travel panel's widgets: a modal box with the neighbouring sector's picture, the title and
// what going means, and the "back" and "go" buttons.
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "travel/travel.h"
#include "kit/panel_kit.h"
#include "world/content_store.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

// The pieces below are fitted to this box. From the top, the picture ends at 38 + 156 = 194 and
// leaves 42 beneath it, exactly the 14 margin plus a button's 28, so the back button, which
// reaches under the picture, meets its lower edge without covering it.
constexpr Vec2 kBoxSize{460, 236};
constexpr float kPictureSize = 156;
constexpr Vec2 kButtonSize{150, 28};

Button* labelled_button(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Ref<Text>& label) {
  return panel_kit::labelled_button(parent, name, anchor, offset, kButtonSize, label, /*bold=*/true);
}

// Builds the widgets blank and hands them to WayPanel_Scripts through its Refs; the texts are
// filled when the panel opens.
GameObject* make_travel_panel(Scene& scene, GameObject* parent) {
  // Modal: the map stays still behind the panel.
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "WayPanel", kBoxSize);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* panel = root->AddComponent<WayPanel_Scripts>();

  ContentStore& store = scene.engine().service<ContentStore>();
  // A sector's id is its index in this list, so one key is added per sector in content order and
  // none may be skipped. Without a ready store the list stays empty, and readers must check the
  // range.
  if (store.ready())
    for (const SectorDef& s : store.content().sectors) panel->IconsLocals.push_back("sectors/" + s.key);


  Text* title = ui::make_text(box, "t_label", "", 14);
  ui::rect(&title->gameObject())->anchor_at({0.5f, 1}, {0, -8}, {kBoxSize.x - 24, 24});
  title->alignment = HAlign::Center;
  title->verticalAlignment = VAlign::Middle;
  title->color = kAmber;
  title->bold = true;
  panel->t_label = title;

  Image* picture_frame = ui::make_image(box, "MapFrame", "ui/slot");
  picture_frame->type = Image::Type::Sliced;
  picture_frame->raycastTarget = false;
  ui::rect(&picture_frame->gameObject())->anchor_at({0, 1}, {14, -38}, {kPictureSize, kPictureSize});
  Image* picture = ui::make_image(&picture_frame->gameObject(), "ic_Map");
  ui::rect(&picture->gameObject())->stretch(3, 3, 3, 3);
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  panel->ic_Map = picture;

  // A darker well under the text, so the map behind the box does not show through it.
  Image* well = ui::make_image(box, "InfoWell", "ui/panel_plain", Color{0.06f, 0.065f, 0.055f, 0.9f});
  well->raycastTarget = false;
  // The width is what the picture leaves over: 460 - 156 - 42 = 262, where 42 is three gaps of 14
  // (left edge, middle, right edge).
  ui::rect(&well->gameObject())->anchor_at({1, 1}, {-14, -38}, {kBoxSize.x - kPictureSize - 42, 134});
  Text* info = ui::make_text(&well->gameObject(), "t_info", "", 11);
  ui::rect(&info->gameObject())->stretch(8, 8, 8, 6);
  info->color = kText;
  info->lineSpacing = 1.15f;
  panel->t_info = info;

  // The listeners hold a Ref and test it, so a click does nothing once the panel is gone.
  Ref<WayPanel_Scripts> ref = panel;
  labelled_button(box, "btn_back", {1, 0}, {-14 - kButtonSize.x - 10, 14}, panel->t_back)->onClick.AddListener([ref] {
    if (ref) ref->Press_Close();
  });
  Button* go = labelled_button(box, "btn_go", {1, 0}, {-14, 14}, panel->t_go);
  go->onClick.AddListener([ref] {
    if (ref) ref->Press_Go();
  });
  panel->btn_go = go;

  panel_kit::add_open_animation(root);
  return root;
}

}  // namespace

void register_travel_panel_template() { Scene::RegisterTemplate("WayPanel", make_travel_panel); }

}  // namespace karvell
