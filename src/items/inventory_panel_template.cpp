// The inventory panel's widgets. Left: the four warrior places, the selected warrior's bar,
// weapon, armour and values. Middle: the item grid. Right: the artifact places and their sums,
// the squad's bars. Over them, when asked: the hiring box, the rename box, the detail box of the
// warrior's weapon and armour, and the item information box.
#include "items/inventory_panel.h"
#include "items/item_info_box.h"
#include "items/item_view.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "world/content_store.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

// All positions are in this box's pixels. The three columns fill its width of 784: left 14 to 250,
// grid 262 to 608, right 620 to 770, with 12 between columns and 14 at both sides. Widening one
// column means moving its neighbours too.
constexpr Vec2 kBoxSize{784, 428};
constexpr float kLeftX = 14, kLeftW = 236;
constexpr float kGridX = 262, kGridW = 346;
constexpr float kRightX = 620, kRightW = 150;
constexpr float kTop = 58;  // below the title row
// Offset of the first cell from the top-left corner of the scroll content. Y grows upwards, so
// going down takes a negative value.
constexpr Vec2 kGridOrigin{5, -5};
constexpr Color kDim = Color::rgb(0xA8A496);

std::string ev(int n) { return MainScript::event_text(n); }

// The anchor {0, 1} is the parent's top-left corner, so `at` takes a positive x to go right and a
// negative y to go down.
Text* label(GameObject* parent, const std::string& name, const std::string& text, float size, Vec2 at, Vec2 box,
            Color colour = kText, HAlign align = HAlign::Left) {
  Text* t = ui::make_text(parent, name, text, size);
  ui::rect(&t->gameObject())->anchor_at({0, 1}, at, box);
  t->color = colour;
  t->alignment = align;
  return t;
}

// The sliced type keeps the 4 pixel border unstretched, so one small frame picture serves both a
// 56 x 56 portrait and the 236 x 46 weapon place. Callers add a Button to the returned image's
// object, or put an icon inside it with icon_in.
Image* framed(GameObject* parent, const std::string& name, const std::string& frame, Vec2 at, Vec2 size) {
  Image* img = ui::make_image(parent, name, frame);
  img->type = Image::Type::Sliced;
  img->slice_border = 4;
  ui::rect(&img->gameObject())->anchor_at({0, 1}, at, size);
  return img;
}

// Made without a sprite, to be set when there is something to show. It ignores the pointer, so a
// click on the picture reaches the button on the frame behind it.
Image* icon_in(GameObject* parent, const std::string& name, float inset) {
  Image* icon = ui::make_image(parent, name);
  ui::rect(&icon->gameObject())->stretch(inset, inset, inset, inset);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  return icon;
}

// A bar: a slider without a handle that the player cannot move.
Slider* bar(GameObject* parent, const std::string& name, Vec2 at, float width, float max, Color fill) {
  // `max` fixes the unit in which the caller must later supply the value: kFullHealth for the
  // selected warrior, 1 for the squad's health (a fraction), 100 for radiation and hunger.
  Slider* s = ui::make_slider(parent, name, 0, max, 0);
  ui::rect(&s->gameObject())->anchor_at({0, 1}, at, {width, 12});
  ui::rect(s->gameObject().FindChild("Background"))->stretch();
  ui::rect(s->gameObject().FindChild("Fill Area"))->stretch(1, 1, 1, 1);
  // A slider that is not interactable is drawn in its disabled colour. White leaves the fill
  // colour untinted, so the bar does not look greyed out.
  s->interactable = false;
  s->disabledColor = {1, 1, 1, 1};
  if (GameObject* handle = s->gameObject().FindChild("Handle Slide Area")) handle->SetActive(false);
  // The parts are found by the child names that make_slider gives them. Background and Fill Area
  // must exist; only the handle is treated as optional.
  if (auto* bg = s->gameObject().FindChild("Background")->GetComponent<Image>()) {
    bg->sprite = "ui/bar_bg";
    bg->type = Image::Type::Sliced;
    bg->slice_border = 3;
    bg->color = {1, 1, 1, 1};
    bg->raycastTarget = false;
  }
  if (auto* f = s->fillRect->GetComponent<Image>()) {
    f->sprite = "ui/bar_fill";
    f->type = Image::Type::Sliced;
    f->slice_border = 3;
    f->color = fill;
  }
  return s;
}

// A bar with its picture and caption in front.
Slider* captioned_bar(GameObject* parent, const std::string& name, const std::string& icon, const std::string& caption,
                      Vec2 at, float width, float max, Color fill) {
  // Picture and caption share one line and the bar goes 16 lower, which leaves 2 pixels under the
  // 14 pixel picture. With y = -262 the bar covers -278 to -290, and the next captioned bar can
  // start at -298.
  Image* pic = ui::make_image(parent, name + "_icon", icon);
  ui::rect(&pic->gameObject())->anchor_at({0, 1}, at, {14, 14});
  pic->preserveAspect = true;
  pic->raycastTarget = false;
  label(parent, name + "_label", caption, 8, at + Vec2{18, 1}, {width - 18, 12}, kDim);
  return bar(parent, name, at + Vec2{0, -16}, width, max, fill);
}

// Serves both as the "Inventory_Item" template and as a direct call for the grid's first cell.
// Without a parent the button goes on the UI canvas. MainPanel, Id, TagItem and CountItems keep
// their defaults here, so whoever creates a button has to fill them.
GameObject* make_item_button(Scene& scene, GameObject* parent) {
  GameObject* host = parent ? parent : scene.engine().ui().canvas();
  Image* frame = ui::make_image(host, "Inventory_Item", "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->slice_border = 4;
  GameObject* o = &frame->gameObject();
  auto* rt = ui::rect(o);
  // With both anchors and the pivot in the top-left corner, anchoredPosition is the cell's own
  // top-left corner and sizeDelta is its real size. The 30 x 30 matches the default of size_cells
  // in the panel and has to change with it.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->sizeDelta = {30, 30};
  o->AddComponent<Button>();
  auto* item = o->AddComponent<Inventory_Item_Scripts>();
  item->Icn = icon_in(o, "Icn", 2);
  Text* count = ui::make_text(o, "t_count", "", 8);
  ui::rect(&count->gameObject())->stretch(1, 0, 2, 0);
  count->alignment = HAlign::Right;
  count->verticalAlignment = VAlign::Bottom;
  count->color = kText;
  count->bold = true;
  item->t_count = count;
  return o;
}

// Shows and hides the detail box while the values are held down.
class StatPress : public Component {
 public:
  // Set by the builder right after the component is added. Both handlers test it, so a press or
  // release with no panel does nothing.
  Ref<Inventory_Scripts> panel;
  bool wants_pointer() const override { return true; }
  void OnPointerDown(const PointerEvent&) override {
    if (panel) panel->DownToStat();
  }
  void OnPointerUp(const PointerEvent&) override {
    if (panel) panel->UpToStat();
  }
};

// Builds the box once, hidden, with one row per rank in the content. The title, rank, name and
// price texts stay empty here and are filled when the box is used.
void make_hiring_box(Inventory_Scripts& panel, GameObject* box, Engine& engine) {
  Image* cover = ui::make_image(box, "Panel_added_warrior", "ui/panel_plain", Color::rgb(0x1E211B));
  cover->type = Image::Type::Sliced;
  GameObject* hire = &cover->gameObject();
  ui::rect(hire)->stretch(8, 8, 8, 8);
  panel.Panel_added_warrior = hire;
  Text* title = ui::make_text(hire, "t_rekrut_labelpanel", "", 14);
  ui::rect(&title->gameObject())->anchor_at({0.5f, 1}, {0, -10}, {400, 24});
  title->alignment = HAlign::Center;
  title->color = kAmber;
  title->bold = true;
  panel.t_rekrut_labelpanel = title;

  std::vector<HiringEntryDef> ranks;
  // While the store is not ready the list stays empty: the box then has its title and back button
  // but no rows.
  if (ContentStore& store = engine.service<ContentStore>(); store.ready()) ranks = store.content().interface.hiring;
  const float row_h = 66;
  for (size_t i = 0; i < ranks.size(); ++i) {
    // Rows step down by 72: the first at -48, the second at -120, the third at -192. The box is
    // 412 high (428 less 8 at top and bottom) and the back button takes the lowest 40, so four
    // rows, ending at 330, fit above it; a fifth would end at 402 and overlap the button.
    const float y = -48 - static_cast<float>(i) * (row_h + 6);
    Image* row = framed(hire, "rank_" + std::to_string(ranks[i].IdRank), "ui/slot", {40, y}, {688, row_h});
    GameObject* r = &row->gameObject();
    auto* entry = r->AddComponent<Inventory_WarAdded_Scripts>();
    // Only the rank and its required level come from the content here; Price and RandomName keep
    // their defaults.
    entry->IdRank = ranks[i].IdRank;
    entry->NeedgpLvl = ranks[i].NeedgpLvl;
    entry->Invent = &panel;
    Image* portrait_frame = framed(r, "portrait", "ui/slot", {6, -5}, {56, 56});
    entry->Iconka = icon_in(&portrait_frame->gameObject(), "Iconka", 3);
    entry->t_label_rank = label(r, "t_label_rank", "", 12, {74, -10}, {300, 18}, kAmber);
    entry->t_label_rank->bold = true;
    entry->t_label_name = label(r, "t_label_name", "", 11, {74, -32}, {380, 18});
    // labelled_button hands the label back through this argument, while its return value is the
    // button itself.
    Ref<Text> buy_text;
    Button* buy = panel_kit::labelled_button(r, "btn_buy", {1, 0.5f}, {-10, 0}, {170, 34}, buy_text, true);
    entry->t_btn_buy_text = buy_text.get();
    entry->btn_buy = buy;
    // The listener keeps a Ref and tests it instead of holding the raw pointer, so a click does
    // nothing once the entry is gone.
    Ref<Inventory_WarAdded_Scripts> ref = entry;
    buy->onClick.AddListener([ref] {
      if (ref) ref->Press_buy();
    });
    // Created after the buy button, so it is drawn over it. The button spans 10 to 180 from the
    // row's right edge and the lock 80 to 108, which puts it at the button's middle.
    Image* lock = ui::make_image(r, "blockImg", "hud/lock");
    ui::rect(&lock->gameObject())->anchor_at({1, 0.5f}, {-80, 0}, {28, 28});
    lock->preserveAspect = true;
    lock->color = kDim;
    entry->blockImg = &lock->gameObject();
    // The entries are kept in the order of the content's list, which is also the order of the rows
    // from top to bottom.
    panel.hiring_entries.emplace_back(entry);
  }
  Ref<Text> back_label;
  Ref<Inventory_Scripts> ref = &panel;
  panel_kit::labelled_button(hire, "btn_hire_back", {0.5f, 0}, {0, 12}, {160, 28}, back_label)->onClick.AddListener([ref] {
    if (ref) ref->close_hiring();
  });
  back_label->text = caps(engine, ev(123));
  hire->SetActive(false);
}

// One box edits both the squad's name and the warrior's. The fields are created empty, so the
// current names have to be put in when the box is opened.
void make_rename_box(Inventory_Scripts& panel, GameObject* box, Engine& engine) {
  Image* cover = ui::make_image(box, "Panel_editName", "ui/panel");
  cover->type = Image::Type::Sliced;
  GameObject* edit = &cover->gameObject();
  ui::rect(edit)->anchor_at({0.5f, 0.5f}, {0, 0}, {360, 190});
  panel.Panel_editName = edit;
  label(edit, "t_squad_name_label", caps(engine, ev(441)), 9, {20, -16}, {320, 14}, kDim);
  InputField* squad_name = ui::make_input_field(edit, "inp_cnhangename", "");
  ui::rect(&squad_name->gameObject())->anchor_at({0, 1}, {20, -32}, {320, 30});
  squad_name->characterLimit = 32;
  panel.inp_cnhangename = squad_name;
  label(edit, "t_warrior_name_label", caps(engine, ev(442)), 9, {20, -72}, {320, 14}, kDim);
  InputField* warrior_name = ui::make_input_field(edit, "inp_change_warname", "");
  ui::rect(&warrior_name->gameObject())->anchor_at({0, 1}, {20, -88}, {320, 30});
  warrior_name->characterLimit = 32;
  panel.inp_change_warname = warrior_name;
  Ref<Inventory_Scripts> ref = &panel;
  Ref<Text> save_label, back_label;
  panel_kit::labelled_button(edit, "btn_save_name", {0, 0}, {20, 14}, {150, 28}, save_label, true)->onClick.AddListener([ref] {
    if (ref) ref->Press_Save_Name();
  });
  save_label->text = caps(engine, ev(181));
  // Back only hides the box. Press_Save_Name is not called, so the typed text is not applied.
  panel_kit::labelled_button(edit, "btn_name_back", {1, 0}, {-20, 14}, {150, 28}, back_label)->onClick.AddListener([ref] {
    if (ref && ref->Panel_editName) ref->Panel_editName->SetActive(false);
  });
  back_label->text = caps(engine, ev(123));
  edit->SetActive(false);
}

// Builds the widgets and wires the buttons, but binds no squad: the texts are empty and the bars
// have no values until Start_Inventory is given one. Siblings are drawn in the order of creation,
// so the boxes that must cover the columns are made last.
GameObject* make_inventory_panel(Scene& scene, GameObject* parent) {
  Engine& engine = scene.engine();
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "Inventory", kBoxSize);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* panel = root->AddComponent<Inventory_Scripts>();
  Ref<Inventory_Scripts> ref = panel;

  // Title row.
  Image* emblem = ui::make_image(box, "ic_inventory", "hud/inventory");
  ui::rect(&emblem->gameObject())->anchor_at({0, 1}, {kLeftX, -12}, {30, 30});
  emblem->preserveAspect = true;
  emblem->raycastTarget = false;
  panel->t_squade_info = label(box, "t_squade_info", "", 10, {kLeftX + 38, -10}, {420, 36});
  panel->t_squade_info->verticalAlignment = VAlign::Middle;
  panel->t_squade_info->bold = true;
  Ref<Text> rename_label, close_label;
  // Sits left of the close button: 14 margin + 160 width + 10 gap = 184 from the right edge. A
  // wider close button needs this offset changed as well.
  panel_kit::labelled_button(box, "btn_rename", {1, 1}, {-184, -12}, {150, 28}, rename_label)->onClick.AddListener([ref] {
    if (ref) ref->Press_changeName();
  });
  rename_label->text = caps(engine, ev(440));
  panel_kit::labelled_button(box, "btn_close", {1, 1}, {-14, -12}, {160, 28}, close_label)->onClick.AddListener([ref] {
    if (ref) ref->Press_Close_Invent(true);
  });
  close_label->text = caps(engine, ev(123));
  Image* divider = ui::make_image(box, "divider", "ui/divider");
  ui::rect(&divider->gameObject())->anchor_at({0.5f, 1}, {0, -50}, {kBoxSize.x - 28, 2});
  divider->raycastTarget = false;

  // Left: warriors and the selected one's equipment.
  for (int i = 0; i < kSquadSlots; ++i) {
    // The 56 wide places step by 60, so four of them start at 14, 74, 134 and 194 and end at 250,
    // exactly the left column's width.
    Image* frame = framed(box, "warrior_" + std::to_string(i), "ui/slot", {kLeftX + static_cast<float>(i) * 60, -kTop}, {56, 56});
    auto* b = frame->gameObject().AddComponent<Button>();
    // Keeps the frame's look unchanged when the place's button is not interactable.
    b->disabledColor = {1, 1, 1, 1};
    // The index is captured by value, so each button reports its own slot; a reference would not
    // outlive the loop.
    b->onClick.AddListener([ref, i] {
      if (ref) ref->Press_To_Warrior(i);
    });
    panel->Warriror_Btn[static_cast<size_t>(i)] = b;
    panel->warrior_portraits[static_cast<size_t>(i)] = icon_in(&frame->gameObject(), "portrait", 3);
  }
  panel->t_warrior_name = label(box, "t_warrior_name", "", 11, {kLeftX, -120}, {kLeftW, 16}, kAmber);
  panel->t_warrior_name->bold = true;
  panel->sl_hp = bar(box, "sl_hp", {kLeftX, -139}, kLeftW, static_cast<float>(kFullHealth), Color::rgb(0x7FC46A));

  // The whole frame is the button, so a single click anywhere on it ends in DblClcToWeapon(0). The
  // armour frame below does the same with DblClcToArmore(0).
  Image* weapon_frame = framed(box, "Icon_Weapon_frame", "ui/slot", {kLeftX, -156}, {kLeftW, 46});
  auto* take_off_weapon = weapon_frame->gameObject().AddComponent<Button>();
  take_off_weapon->onClick.AddListener([ref] {
    if (ref) ref->Press_To_WarWeapon();
  });
  panel->Icon_Weapon = icon_in(&weapon_frame->gameObject(), "Icon_Weapon", 4);
  panel->t_name_weapon = label(box, "t_name_weapon", "", 8, {kLeftX, -205}, {kLeftW, 12});

  Image* armour_frame = framed(box, "Icon_Armore_frame", "ui/slot", {kLeftX, -222}, {62, 88});
  auto* take_off_armour = armour_frame->gameObject().AddComponent<Button>();
  take_off_armour->onClick.AddListener([ref] {
    if (ref) ref->Press_To_WarArmore();
  });
  panel->Icon_Armore = icon_in(&armour_frame->gameObject(), "Icon_Armore", 6);
  GameObject* stats = ui::create(box, "stats");
  ui::rect(stats)->anchor_at({0, 1}, {kLeftX + 70, -222}, {kLeftW - 70, 88});
  // Fully transparent: it only gives the area a surface that the pointer can hit, so that
  // StatPress receives the press and the release.
  Image* stats_hit = stats->AddComponent<Image>();
  stats_hit->color = {0, 0, 0, 0};
  stats->AddComponent<StatPress>()->panel = panel;
  std::string names;
  // The six captions form one text, one per line. The values in t_stat are a separate text over
  // the same area, so they must be written in this same order, one per line.
  for (int line : {13, 14, 15, 16, 34, 171}) names += (names.empty() ? "" : "\n") + ev(line);
  Text* stat_names = label(stats, "t_stat_names", caps(engine, names), 8, {0, 0}, {kLeftW - 70, 88}, kDim);
  stat_names->lineSpacing = 1.2f;
  panel->t_stat = label(stats, "t_stat", "", 8, {0, 0}, {kLeftW - 70, 88}, kText, HAlign::Right);
  // Size and line spacing must equal those of stat_names, or the values drift away from their
  // captions.
  panel->t_stat->lineSpacing = 1.2f;
  panel->t_stat->bold = true;
  panel->t_name_armore = label(box, "t_name_armore", "", 8, {kLeftX, -314}, {kLeftW, 12});

  Text* hint = label(box, "t_hint", caps(engine, ev(443)), 7, {kLeftX, -334}, {kLeftW, 40}, kDim);
  hint->lineSpacing = 1.1f;
  Ref<Text> dismiss_label;
  panel_kit::labelled_button(box, "btn_dlete_unit", {0, 0}, {kLeftX, 12}, {kLeftW, 28}, dismiss_label)->onClick.AddListener([ref] {
    if (ref) ref->press_delete_selected_warrior();
  });
  // No text is set here; the panel keeps the label so that it can be written later.
  panel->t_btn_dlete_unit = dismiss_label.get();

  // Middle: the grid.
  Image* grid_frame = framed(box, "grid_frame", "ui/panel_plain", {kGridX, -kTop}, {kGridW, kBoxSize.y - kTop - 12});
  grid_frame->color = {0.05f, 0.06f, 0.05f, 0.6f};
  ScrollRect* list = ui::make_scroll_view(&grid_frame->gameObject(), "Scroll", /*list=*/false);
  ui::rect(&list->gameObject())->stretch(2, 2, 2, 2);
  // The grid scrolls up and down only, so a row of cells has to fit the frame's width.
  list->horizontal = false;
  panel->InventRc = list->content.get();
  // Made by the same function as the other item buttons, so its anchoring is the same and its
  // position can be used for them directly. It remains a child of the content, so code that walks
  // the children has to pass over this inactive cell.
  GameObject* first = make_item_button(scene, list->content.get());
  ui::rect(first)->anchoredPosition = kGridOrigin;
  first->SetActive(false);
  panel->Pf_cont = first;

  // Right: artifacts and the squad's bars.
  label(box, "t_art_label", caps(engine, ev(173)), 9, {kRightX, -kTop}, {kRightW, 14}, kDim);
  for (int i = 0; i < kArtSlots; ++i) {
    // The 44 wide places step by 50: 620, 670 and 720, the third ending at 764 inside the column's
    // 770. They reach down to -120, and the texts below start at -128.
    Image* frame = framed(box, "artefact_" + std::to_string(i), "ui/slot_empty", {kRightX + static_cast<float>(i) * 50, -kTop - 18}, {44, 44});
    auto* b = frame->gameObject().AddComponent<Button>();
    b->onClick.AddListener([ref, i] {
      if (ref) ref->Press_to_Artifact(i);
    });
    panel->Array_btn_artefact[static_cast<size_t>(i)] = b;
    panel->artefact_icons[static_cast<size_t>(i)] = icon_in(&frame->gameObject(), "icon", 5);
  }
  panel->t_art_stat = label(box, "t_art_stat", "", 8, {kRightX, -128}, {kRightW, 62});
  panel->t_art_stat_b = label(box, "t_art_stat_b", "", 8, {kRightX, -192}, {kRightW, 62});
  panel->sl_all_health = captioned_bar(box, "sl_all_health", "hud/health", caps(engine, ev(157)), {kRightX, -262}, kRightW, 1, Color::rgb(0x7FC46A));
  panel->Sl_rad = captioned_bar(box, "Sl_rad", "hud/radiation", caps(engine, ev(69)), {kRightX, -298}, kRightW, 100, Color::rgb(0xE3C74A));
  panel->sl_hung = captioned_bar(box, "sl_hung", "hud/hunger", caps(engine, ev(172)), {kRightX, -334}, kRightW, 100, Color::rgb(0xD98B3A));

  // Held-down details of the selected warrior's weapon and armour.
  Image* detail = ui::make_image(box, "Pnl_info_statarmwpn", "ui/tooltip");
  detail->type = Image::Type::Sliced;
  detail->raycastTarget = false;
  ui::rect(&detail->gameObject())->anchor_at({0, 1}, {kLeftX + 70, -70}, {250, 240});
  panel->t_info_statarmwpn = ui::make_text(&detail->gameObject(), "t_info_statarmwpn", "", 8);
  ui::rect(&panel->t_info_statarmwpn->gameObject())->stretch(10, 8, 10, 8);
  panel->t_info_statarmwpn->color = kText;
  panel->Pnl_info_statarmwpn = &detail->gameObject();
  detail->gameObject().SetActive(false);

  // Both boxes come after the columns so that they are drawn over them, and both start hidden.
  make_hiring_box(*panel, box, scene.engine());
  make_rename_box(*panel, box, scene.engine());

  // Placed on the root and not in the box, so it is drawn over everything in the box, the hiring
  // and rename boxes included.
  const ItemInfoBox info = make_item_info_box(root);
  panel->Panel_InfoItem = info.box;
  panel->t_info_name_item = info.name;
  panel->t_info_descr = info.descr;

  panel_kit::add_open_animation(root);
  panel_kit::on_back_key(root, [ref] {
    if (ref) ref->back_key();
  });
  return root;
}

}  // namespace

// Has to run before a scene is asked for either template by name. The item button has a name of
// its own so that single cells can be created apart from the panel.
void register_inventory_panel_template() {
  Scene::RegisterTemplate("Inventory", make_inventory_panel);
  Scene::RegisterTemplate("Inventory_Item", make_item_button);
}

}  // namespace karvell
