// The exchange panel's widgets: the two squads' names over their lists, the item and warrior
// mode buttons with the hint of the mode, the leave button, and the box of the chosen warrior.
#include "items/exchange_panel.h"
#include "items/item_view.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

constexpr Vec2 kBoxSize{720, 420};
// kTop keeps the space above the lists for the names, the mode buttons and the hint, which ends at
// 82 + 16 = 98 and so leaves 10 free.
constexpr float kListW = 334, kMargin = 18, kTop = 108;
constexpr Color kDim = Color::rgb(0xA8A496);

// Builds the button that new_button instantiates. Label and icon stay empty until load_items or
// load_warriors fill them.
GameObject* make_exchange_item(Scene& scene, GameObject* parent) {
  Button* b = ui::make_button(parent ? parent : scene.engine().ui().canvas(), "exchange_panel_item", "", "ui/slot");
  slot_button_states(b);
  auto* img = b->gameObject().GetComponent<Image>();
  img->type = Image::Type::Sliced;
  img->slice_border = 4;
  GameObject* o = &b->gameObject();
  // 334 - 12 = 322: the list pads its content by 6 on either side, and this width fits between the
  // two.
  ui::rect(o)->sizeDelta = {kListW - 12, 38};
  // The button's built-in label is switched off because t_label_item shows the text beside the
  // icon.
  if (GameObject* label = o->FindChild("Text")) label->SetActive(false);
  auto* item = o->AddComponent<exchange_panel_item_scripts>();
  Image* icon = ui::make_image(o, "ic_item");
  ui::rect(&icon->gameObject())->anchor_at({0, 0.5f}, {5, 0}, {30, 30});
  icon->preserveAspect = true;
  // The icon lets pointer events through, so a click on it still reaches the button.
  icon->raycastTarget = false;
  item->ic_item = icon;
  Text* t = ui::make_text(o, "t_label_item", "", 9);
  // The left inset of 42 clears the icon, which ends at 5 + 30 = 35.
  ui::rect(&t->gameObject())->stretch(42, 2, 6, 2);
  t->verticalAlignment = VAlign::Middle;
  t->color = kText;
  item->t_label_item = t;
  // The listener keeps a Ref instead of the raw pointer, so a click that arrives after the
  // component is gone does nothing. The panel's own listeners below follow the same rule.
  Ref<exchange_panel_item_scripts> ref = item;
  b->onClick.AddListener([ref] {
    if (ref) ref->Press();
  });
  return o;
}

Text* caption(GameObject* parent, const std::string& name, float size, Vec2 anchor, Vec2 at, Vec2 box, Color colour,
              HAlign align = HAlign::Center) {
  Text* t = ui::make_text(parent, name, "", size);
  ui::rect(&t->gameObject())->anchor_at(anchor, at, box);
  t->color = colour;
  t->alignment = align;
  t->verticalAlignment = VAlign::Middle;
  return t;
}

// Returns the scroll view's content rather than the view itself: new buttons are parented to it,
// and clear looks through its children.
GameObject* list(GameObject* box, const std::string& name, float x) {
  ScrollRect* s = ui::make_scroll_view(box, name, /*list=*/true);
  s->horizontal = false;
  // The height is 420 - 108 - 54 = 258. The 54 at the bottom holds the leave button, which reaches
  // up to 12 + 28 = 40.
  ui::rect(&s->gameObject())->anchor_at({0, 1}, {x, -kTop}, {kListW, kBoxSize.y - kTop - 54});
  if (auto* bg = s->gameObject().GetComponent<Image>()) bg->color = {0.05f, 0.06f, 0.05f, 0.6f};
  if (auto* layout = s->content->GetComponent<LayoutGroup>()) {
    layout->spacing = 4;
    layout->padLeft = layout->padRight = layout->padTop = layout->padBottom = 6;
  }
  return s->content.get();
}

// Builds and wires the widgets but knows no squads yet. Most labels are still blank, and rStart
// must run to set them and fill the lists.
GameObject* make_exchange_panel(Scene& scene, GameObject* parent) {
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "exchange_panel", kBoxSize);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* panel = root->AddComponent<exchange_panel_scripts>();
  Ref<exchange_panel_scripts> ref = panel;

  panel->t_1_label = caption(box, "t_1_label", 13, {0, 1}, {kMargin, -12}, {kListW, 22}, kAmber, HAlign::Left);
  panel->t_1_label->bold = true;
  panel->t_2_label = caption(box, "t_2_label", 13, {1, 1}, {-kMargin, -12}, {kListW, 22}, kAmber, HAlign::Right);
  panel->t_2_label->bold = true;
  Image* arrows = ui::make_image(box, "ic_exchange", "hud/exchange");
  ui::rect(&arrows->gameObject())->anchor_at({0.5f, 1}, {0, -12}, {22, 22});
  arrows->preserveAspect = true;
  arrows->raycastTarget = false;

  // The last argument receives the button's label, which is how rStart can set its text later.
  Button* items = panel_kit::labelled_button(box, "btn_items", {0.5f, 1}, {-84, -44}, {160, 26}, panel->t_items_label);
  items->onClick.AddListener([ref] {
    if (ref) ref->press_item_exchange();
  });
  Button* warriors = panel_kit::labelled_button(box, "btn_warriors", {0.5f, 1}, {84, -44}, {160, 26}, panel->t_warriors_label);
  warriors->onClick.AddListener([ref] {
    if (ref) ref->press_warrior_exchange();
  });
  // One hint line: the opening text, then the mode's.
  Text* hint = caption(box, "t_label_descript", 9, {0.5f, 1}, {0, -82}, {kBoxSize.x - 2 * kMargin, 16}, kDim);
  // Both fields name the same Text. rStart writes through t_descr_label, and the mode buttons
  // later replace the words through t_label_descript, so the two must not be given different texts
  // at once.
  panel->t_label_descript = hint;
  panel->t_descr_label = hint;

  panel->container_first = list(box, "list_1", kMargin);
  // The second list starts at 720 - 18 - 334 = 368, while the first ends at 18 + 334 = 352, which
  // leaves a gap of 16.
  panel->container_secnd = list(box, "list_2", kBoxSize.x - kMargin - kListW);

  panel_kit::labelled_button(box, "btn_exit", {0.5f, 0}, {0, 12}, {170, 28}, panel->t_exit_label)->onClick.AddListener([ref] {
    if (ref) ref->press_close_panel();
  });

  // The cover stretches over the whole root and, unlike the icons, is left as a raycast target, so
  // the lists behind it get no clicks while the warrior box is open.
  Image* cover = ui::make_image(root, "panel_warrior_operation", "", panel_kit::kShade);
  GameObject* op = &cover->gameObject();
  ui::rect(op)->stretch();
  Image* op_box_img = ui::make_image(op, "Box", "ui/panel");
  op_box_img->type = Image::Type::Sliced;
  GameObject* op_box = &op_box_img->gameObject();
  ui::rect(op_box)->anchor_at({0.5f, 0.5f}, {0, 0}, {380, 200});
  Image* portrait_frame = ui::make_image(op_box, "portrait", "ui/slot");
  portrait_frame->type = Image::Type::Sliced;
  ui::rect(&portrait_frame->gameObject())->anchor_at({0.5f, 1}, {0, -14}, {60, 60});
  Image* portrait = ui::make_image(&portrait_frame->gameObject(), "ic_warrior_operation");
  ui::rect(&portrait->gameObject())->stretch(3, 3, 3, 3);
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  panel->ic_warrior_operation = portrait;
  panel->t_waroper_warriorname = caption(op_box, "t_waroper_warriorname", 12, {0.5f, 1}, {0, -88}, {340, 20}, kAmber);
  panel->t_waroper_warriorname->bold = true;
  panel_kit::labelled_button(op_box, "btn_pushwarrior", {0, 0}, {14, 50}, {170, 28}, panel->t_btn_pushwarrior_label, true)
      ->onClick.AddListener([ref] {
        if (ref) ref->press_push_warrior();
      });
  panel_kit::labelled_button(op_box, "btn_deletewarrior", {1, 0}, {-14, 50}, {170, 28}, panel->t_btn_deletewarrior_labe)
      ->onClick.AddListener([ref] {
        if (ref) ref->press_delete_warrior();
      });
  // A local is enough for this label: its text is set once right here, and no method of the panel
  // touches it again.
  Ref<Text> back_label;
  panel_kit::labelled_button(op_box, "btn_warrior_back", {0.5f, 0}, {0, 12}, {150, 28}, back_label)->onClick.AddListener([ref] {
    if (ref) ref->close_warrior_operation();
  });
  back_label->text = caps(scene.engine(), MainScript::event_text(123));
  panel->panel_warrior_operation = op;
  // Switched off once it is complete; show_warrior_operation then needs only to set the name and
  // picture and turn it on.
  op->SetActive(false);

  panel_kit::add_open_animation(root);
  // Back leaves the warrior box if it is open, else the panel, as on every other panel (a key
  // that does nothing here would leave the player stuck on a paused map).
  panel_kit::on_back_key(root, [ref] {
    if (!ref) return;
    if (ref->panel_warrior_operation && ref->panel_warrior_operation->activeSelf())
      ref->close_warrior_operation();
    else
      ref->press_close_panel();
  });
  return root;
}

}  // namespace

// The names must match kTemplate and kItemTemplate in exchange_panel.cpp, and this must run before
// open_exchange_panel first instantiates them.
void register_exchange_panel_template() {
  Scene::RegisterTemplate("exchange_panel", make_exchange_panel);
  Scene::RegisterTemplate("exchange_panel_item", make_exchange_item);
}

}  // namespace karvell
