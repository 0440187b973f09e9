// The interaction panel's widgets: the squad's portrait and name, the entry buttons in two
// columns, the "nothing here" box and the close button.
#include <algorithm>

#include "encounters/interaction_panel.h"
#include "items/item_view.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

// An entry and its gap make a step of 56 units down and 220 across. The same step places the
// entries and sizes the box, so a change here moves both together.
constexpr float kEntryW = 214, kEntryH = 50, kEntryGap = 6;
constexpr float kHeader = 58, kFooter = 50, kSide = 14;
constexpr int kDefaultButtons = 8;

// Takes the count from the content's interface settings. A store that is not ready, or a count of
// zero or less, falls back to kDefaultButtons, so the panel always has entries to fill.
int button_count(Engine& engine) {
  ContentStore& store = engine.service<ContentStore>();
  const int n = store.ready() ? store.content().interface.interaction_buttons : 0;
  return n > 0 ? n : kDefaultButtons;
}

// Builds one hidden entry, placed from the box's top left corner. The button's built-in label is
// switched off because the entry carries its own text, which starts 52 units in to clear the icon
// (5 in, 40 wide).
IteractionNpc_Scripts* make_entry(GameObject* parent, int index, Vec2 at) {
  Button* b = ui::make_button(parent, "npc_" + std::to_string(index), "", "ui/slot");
  slot_button_states(b);
  auto* img = b->gameObject().GetComponent<Image>();
  img->type = Image::Type::Sliced;
  img->slice_border = 5;
  GameObject* o = &b->gameObject();
  ui::rect(o)->anchor_at({0, 1}, at, {kEntryW, kEntryH});
  if (GameObject* label = o->FindChild("Text")) label->SetActive(false);
  auto* entry = o->AddComponent<IteractionNpc_Scripts>();
  Image* icon = ui::make_image(o, "Ic_Npc");
  ui::rect(&icon->gameObject())->anchor_at({0, 0.5f}, {5, 0}, {40, 40});
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  entry->Ic_Npc = icon;
  Text* name = ui::make_text(o, "t_name_npc", "", 10);
  ui::rect(&name->gameObject())->stretch(52, 3, 6, 3);
  name->verticalAlignment = VAlign::Middle;
  name->color = kText;
  name->bold = true;
  entry->t_name_npc = name;
  // The listener keeps a handle and tests it at press time, so a click has nothing to call once
  // the entry is gone.
  Ref<IteractionNpc_Scripts> ref = entry;
  b->onClick.AddListener([ref] {
    if (ref) ref->Press();
  });
  o->SetActive(false);
  return entry;
}

GameObject* make_interaction_panel(Scene& scene, GameObject* parent) {
  const int buttons = button_count(scene.engine());
  // Rounds up, so an odd last entry still gets a row: 7 or 8 buttons make 4 rows. The box is then
  // 14 * 2 + 214 * 2 + 6 = 462 wide and 58 + 4 * 56 + 50 = 332 high.
  const int rows = (buttons + 1) / 2;
  const Vec2 size{kSide * 2 + kEntryW * 2 + kEntryGap, kHeader + static_cast<float>(rows) * (kEntryH + kEntryGap) + kFooter};
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "IteractionPanel", size);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* panel = root->AddComponent<IteractionPanel_Scripts>();

  Image* frame = ui::make_image(box, "frame_my", "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->slice_border = 4;
  ui::rect(&frame->gameObject())->anchor_at({0, 1}, {kSide, -10}, {40, 40});
  Image* portrait = ui::make_image(&frame->gameObject(), "Ic_MySquade");
  ui::rect(&portrait->gameObject())->stretch(3, 3, 3, 3);
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  panel->Ic_MySquade = portrait;
  Text* name = ui::make_text(box, "t_name_my", "", 14);
  ui::rect(&name->gameObject())->anchor_at({0, 1}, {kSide + 50, -10}, {size.x - kSide * 2 - 50, 40});
  name->verticalAlignment = VAlign::Middle;
  name->color = kAmber;
  name->bold = true;
  panel->t_name_my = name;
  Image* divider = ui::make_image(box, "divider", "ui/divider");
  ui::rect(&divider->gameObject())->anchor_at({0.5f, 1}, {0, -kHeader + 4}, {size.x - kSide * 2, 2});
  divider->raycastTarget = false;

  for (int i = 0; i < buttons; ++i) {
    // Entries run left to right, then down: entry 3 is column 1 of row 1, at x = 14 + 220 = 234
    // and y = -58 - 56 = -114. ArrayNPC_Button keeps this order.
    const Vec2 at{kSide + static_cast<float>(i % 2) * (kEntryW + kEntryGap),
                  -kHeader - static_cast<float>(i / 2) * (kEntryH + kEntryGap)};
    panel->ArrayNPC_Button.emplace_back(make_entry(box, i, at));
  }

  GameObject* null_box = ui::create(box, "PanelNull");
  // Takes the same area between header and footer as the entries do.
  ui::rect(null_box)->stretch(kSide, kFooter, kSide, kHeader);
  Text* null_label = ui::make_text(null_box, "t_nullabel", "", 12);
  ui::rect(&null_label->gameObject())->stretch();
  null_label->alignment = HAlign::Center;
  null_label->verticalAlignment = VAlign::Middle;
  null_label->color = Color::rgb(0xA8A496);
  panel->PanelNull = null_box;
  panel->t_nullabel = null_label;

  Ref<IteractionPanel_Scripts> ref = panel;
  panel_kit::labelled_button(box, "btn_close", {0.5f, 0}, {0, 12}, {160, 28}, panel->t_close)->onClick.AddListener([ref] {
    if (ref) ref->Press_Close();
  });

  Animator* anim = panel_kit::add_open_animation(root);
  // The end of the fade is what calls Destroythis(). Without it a closed panel would stay in the
  // scene and the game speed would not be restored.
  anim->add_clip("close", 0.15f).alpha("", {{0, 1.0f}, {0.15f, 0.0f}}).on_end([ref] {
    if (ref) ref->Destroythis();
  });
  anim->on_trigger("", "Close", "close");
  panel_kit::on_back_key(root, [ref] {
    if (ref) ref->Press_Close();
  });
  return root;
}

}  // namespace

void register_interaction_panel_template() { Scene::RegisterTemplate("IteractionPanel", make_interaction_panel); }

}  // namespace karvell
