// The loot panel's widgets: a modal box with the item list, "take all" and "close", and the item
// information box shown while a button is held.
#include "items/item_info_box.h"
#include "items/loot_panel.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

constexpr Vec2 kBoxSize{372, 300};
constexpr Vec2 kListOrigin{8, -6};  // the template button's place: where the layout starts

GameObject* make_loot_button(Scene& scene, GameObject* parent) {
  GameObject* host = parent ? parent : scene.engine().ui().canvas();
  Image* frame = ui::make_image(host, "PanelLoot_Item", "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->slice_border = 4;
  GameObject* o = &frame->gameObject();
  auto* rt = ui::rect(o);
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->sizeDelta = {27.5f, 25};
  o->AddComponent<Button>();
  auto* item = o->AddComponent<PanelLoot_Item_scripts>();
  Image* icon = ui::make_image(o, "Icn");
  ui::rect(&icon->gameObject())->stretch(2, 2, 2, 2);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  item->Icn = icon;
  Text* count = ui::make_text(o, "t_count", "", 8);
  ui::rect(&count->gameObject())->stretch(1, 0, 2, 0);
  count->alignment = HAlign::Right;
  count->verticalAlignment = VAlign::Bottom;
  count->color = kText;
  count->bold = true;
  item->t_count = count;
  return o;
}

Button* labelled_button(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Ref<Text>& label) {
  return panel_kit::labelled_button(parent, name, anchor, offset, {150, 28}, label);
}

GameObject* make_loot_panel(Scene& scene, GameObject* parent) {
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "PanelLoot", kBoxSize);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* panel = root->AddComponent<PanelLoot_scripts>();

  Image* emblem = ui::make_image(box, "ic_loot", "ui/loot");
  ui::rect(&emblem->gameObject())->anchor_at({0, 1}, {12, -6}, {22, 22});
  emblem->preserveAspect = true;
  emblem->raycastTarget = false;
  Text* title = ui::make_text(box, "t_labelpanel", "", 13);
  ui::rect(&title->gameObject())->anchor_at({0.5f, 1}, {0, -6}, {300, 22});
  title->alignment = HAlign::Center;
  title->verticalAlignment = VAlign::Middle;
  title->color = kAmber;
  title->bold = true;
  panel->t_labelpanel = title;

  ScrollRect* list = ui::make_scroll_view(box, "Scroll", /*list=*/false);
  ui::rect(&list->gameObject())->stretch(10, 48, 10, 34);
  list->horizontal = false;
  GameObject* content = list->content.get();
  panel->InventRc = content;
  GameObject* item_template = make_loot_button(scene, content);
  ui::rect(item_template)->anchoredPosition = kListOrigin;
  item_template->SetActive(false);
  panel->item_template = item_template;

  platform::Ref<PanelLoot_scripts> ref = panel;
  labelled_button(box, "btn_takeall", {0, 0}, {14, 12}, panel->t_takeall)->onClick.AddListener([ref] {
    if (ref) ref->TakeAll();
  });
  labelled_button(box, "btn_close", {1, 0}, {-14, 12}, panel->t_close)->onClick.AddListener([ref] {
    if (ref) ref->PressClose();
  });

  const ItemInfoBox info = make_item_info_box(root);
  panel->Panel_InfoItem = info.box;
  panel->t_info_name_item = info.name;
  panel->t_info_descr = info.descr;

  panel_kit::add_open_animation(root);
  // Back closes the panel like its close button; left to the map, the key would open the pause
  // menu over it, whose "continue" runs the game on while the loot is still open.
  panel_kit::on_back_key(root, [ref] {
    if (ref) ref->PressClose();
  });
  return root;
}

}  // namespace

void register_loot_panel_template() {
  Scene::RegisterTemplate("PanelLoot", make_loot_panel);
  Scene::RegisterTemplate("PanelLoot_Item", make_loot_button);
}

}  // namespace karvell
