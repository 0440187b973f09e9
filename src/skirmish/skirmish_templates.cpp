// The skirmish panels' widgets: the set-up panel (a modal box of player rows), the goal panels
// (small boxes at the top left that fold to their heading) and the end panel (a modal box).
#include <string>

#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "skirmish/end_panel.h"
#include "skirmish/goal_panels.h"
#include "skirmish/skirmish_setup.h"
#include "skirmish/survive.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kSilver;
using panel_kit::kText;

constexpr Color kWell{0.06f, 0.065f, 0.055f, 0.9f};

// The text starts empty, to be set by the caller or the panel's script. Offsets run from the
// anchor with y pointing up, so {0, 1} with {16, -12} is 16 right of and 12 below the parent's top
// left corner. Wrapping is off unless the caller turns it on.
Text* label(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, float font = 11,
            Color color = kText, HAlign align = HAlign::Left, bool bold = false) {
  Text* t = ui::make_text(parent, name, "", font);
  ui::rect(&t->gameObject())->anchor_at(anchor, offset, size);
  t->color = color;
  t->alignment = align;
  t->verticalAlignment = VAlign::Middle;
  t->bold = bold;
  t->wrap = false;
  return t;
}

Button* button(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, Ref<Text>& caption,
               bool bold = false) {
  return panel_kit::labelled_button(parent, name, anchor, offset, size, caption, bold);
}

// Shows its whole list at once (no scrolling), so every entry can be tapped where it is.
Dropdown* dropdown(GameObject* parent, const std::string& name, Vec2 offset, float width) {
  // The list starts empty. DropdownOpening fills the group and local lists when they open; the
  // team and variant lists are not filled in these builders.
  Dropdown* d = ui::make_dropdown(parent, name, {});
  // The anchor is fixed at the parent's top left, unlike that of label and button, so a caller
  // that wants right alignment works out x itself.
  ui::rect(&d->gameObject())->anchor_at({0, 1}, offset, {width, 24});
  if (auto* frame = d->gameObject().GetComponent<Image>()) {
    frame->sprite = "ui/dropdown";
    frame->type = Image::Type::Sliced;
    frame->color = Color{1, 1, 1, 1};
  }
  d->itemHeight = 18;
  d->itemFontSize = 10;
  // With entries of 18, 24 of them take 432 and fit under this cap; a 25th would need 450, and the
  // whole list would no longer show at once.
  d->maxListHeight = 440;
  if (d->captionText) {
    d->captionText->fontSize = 10;
    d->captionText->color = kText;
  }
  return d;
}

// Fills a drop-down's list the moment it is tapped open.
class DropdownOpening : public Component {
 public:
  std::function<void()> fill;
  bool wants_pointer() const override { return true; }
  void OnPointerClick(const PointerEvent&) override {
    // The fill runs only if the list is expanded when the click arrives here, so the Dropdown on
    // the same object must have handled that click first. A tap that leaves the list closed fills
    // nothing.
    auto* dd = gameObject().GetComponent<Dropdown>();
    if (dd && dd->IsExpanded() && fill) fill();
  }
};

// ---- Set-up panel ----------------------------------------------------------------------------

constexpr Vec2 kSetupBox{600, 330};
// Row i starts at -84 - 38 * i, so the fifth starts at -236 and ends at -260. The buttons' upper
// edge is at -286 in the box of height 330, so a sixth row (-274 to -298) would run into them.
constexpr float kRowTop = -84;
constexpr float kRowStep = 38;
// The columns leave gaps of 8: the group column ends at 66 + 196 = 262 and the local one at 270 +
// 196 = 466. The team column ends at 586 in a box 600 wide, so widening one column means moving
// those to its right.
constexpr float kGroupX = 66, kLocalX = 270, kTeamX = 474;
constexpr float kColumnWidth = 196, kTeamWidth = 112;

// Builds the widgets, stores them in the fields of FG_Config_Panel and its rows, and connects
// their events to the methods. Apart from the row numbers, no text is set here.
GameObject* make_setup_panel(Scene& scene, GameObject* parent) {
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, kSetupPanelTemplate, kSetupBox);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* panel = root->AddComponent<FG_Config_Panel>();
  // The handlers capture this Ref instead of the raw pointer and test it on each call, so an event
  // that arrives after the panel is gone does nothing.
  Ref<FG_Config_Panel> ref = panel;

  panel->t_player_label = label(box, "t_player_label", {0, 1}, {16, -12}, {220, 24}, 14, kAmber, HAlign::Left, true);
  // x is 600 - 16 - 200 = 384, which puts the right edge 16 inside the box.
  Dropdown* variant = dropdown(box, "dd_game_variable", {kSetupBox.x - 16 - 200, -12}, 200);
  variant->onValueChanged.AddListener([ref](int) {
    if (ref) ref->ReloadGameVariable();
  });
  panel->dd_game_variable = variant;

  Image* divider = ui::make_image(box, "divider", "ui/divider", Color{1, 1, 1, 0.5f});
  divider->raycastTarget = false;
  ui::rect(&divider->gameObject())->anchor_at({0.5f, 1}, {0, -44}, {kSetupBox.x - 32, 2});

  panel->t_head_group = label(box, "t_head_group", {0, 1}, {kGroupX, -52}, {kColumnWidth, 16}, 9, kSilver);
  panel->t_head_local = label(box, "t_head_local", {0, 1}, {kLocalX, -52}, {kColumnWidth, 16}, 9, kSilver);
  panel->t_head_team = label(box, "t_head_team", {0, 1}, {kTeamX, -52}, {kTeamWidth, 16}, 9, kSilver);

  GameObject* rows = ui::create(box, "Rows");
  // The container and each row stretch over the whole box, so row offsets are measured from the
  // box's top left, just like those of the headings.
  ui::rect(rows)->stretch();
  // PlayersArray gets one row per pass, so its index is the row number. dpdns gets two entries per
  // row: row i has its group list at 2 * i and its local list at 2 * i + 1, as long as the emplace
  // order below is kept.
  const int count = 5;
  for (int i = 0; i < count; ++i) {
    GameObject* row_object = ui::create(rows, "Row" + std::to_string(i));
    ui::rect(row_object)->stretch();
    auto* row = row_object->AddComponent<FG_Config_Player>();
    row->MainFGPanel = panel;
    const float y = kRowTop - kRowStep * static_cast<float>(i);
    // Row 0 stands out by its colour and smaller font and is left without text, as t_you, for the
    // panel to fill. The other rows show i + 1, so 2 to 5.
    Text* number = label(row_object, "t_row", {0, 1}, {16, y}, {44, 24}, i == 0 ? 10 : 12, i == 0 ? kAmber : kSilver,
                         HAlign::Left, true);
    if (i == 0) panel->t_you = number;
    else number->text = std::to_string(i + 1);

    Ref<FG_Config_Player> r = row;
    Dropdown* group = dropdown(row_object, "dd_group", {kGroupX, y}, kColumnWidth);
    group->onValueChanged.AddListener([r](int) {
      if (r) r->Reselect_Group();
    });
    group->gameObject().AddComponent<DropdownOpening>()->fill = [ref, r] {
      if (ref && r) ref->Open_DropDown_Group(*r);
    };
    Dropdown* local = dropdown(row_object, "dd_local", {kLocalX, y}, kColumnWidth);
    local->onValueChanged.AddListener([r](int) {
      if (r) r->Reselect_Local();
    });
    local->gameObject().AddComponent<DropdownOpening>()->fill = [ref, r] {
      if (ref && r) ref->Open_DropDown_Local(*r);
    };
    // The team list gets no filler and stays out of dpdns, so unlike the other two it is not
    // rebuilt on opening.
    Dropdown* team = dropdown(row_object, "dd_team", {kTeamX, y}, kTeamWidth);
    team->onValueChanged.AddListener([r](int) {
      if (r) r->Reselect_Team();
    });
    row->dd_group = group;
    row->dd_local = local;
    row->dd_team = team;
    panel->PlayersArray.emplace_back(row);
    panel->dpdns.emplace_back(group);
    panel->dpdns.emplace_back(local);
  }

  button(box, "btn_exit", {0, 0}, {16, 14}, {160, 30}, panel->t_exit)->onClick.AddListener([ref] {
    if (ref) ref->Press_to_menu();
  });
  button(box, "btn_start", {1, 0}, {-16, 14}, {160, 30}, panel->t_start, true)->onClick.AddListener([ref] {
    if (ref) ref->Prss_Start_Game();
  });

  panel_kit::add_open_animation(root);
  return root;
}

// ---- Goal panels -----------------------------------------------------------------------------

constexpr float kSideWidth = 236;
constexpr float kHeaderHeight = 30;

// The header and the body are siblings under root, so switching the body off leaves the heading
// and the components on root active.
struct SideBox {
  GameObject* root = nullptr;    // anchored at the top left of the interface
  GameObject* header = nullptr;  // always shown
  GameObject* body = nullptr;    // folds away
};

// A box at the top left: a heading bar and a body below it of `body_height`. "Close" folds the
// body away, "Open" brings it back.
SideBox side_box(Scene& scene, GameObject* parent, const std::string& name, float body_height) {
  GameObject* host = parent ? parent : scene.engine().ui().canvas();
  SideBox out;
  out.root = ui::create(host, name);
  // Below the interface's top bar, whose buttons (menu, speeds, hold) it would cover.
  float top = 8;
  // The bar's height is read once, when the box is built. A bar 40 high puts the box 48 below the
  // top; a host without a bar leaves it at 8.
  if (GameObject* bar = host->FindChild("TopBar")) top += ui::rect(bar)->sizeDelta.y;
  ui::rect(out.root)->anchor_at({0, 1}, {8, -top}, {kSideWidth, kHeaderHeight + body_height});

  Image* header = ui::make_image(out.root, "Header", "ui/panel_header");
  header->type = Image::Type::Sliced;
  out.header = &header->gameObject();
  ui::rect(out.header)->anchor_at({0, 1}, {0, 0}, {kSideWidth, kHeaderHeight});

  Image* body = ui::make_image(out.root, "Body", "ui/panel");
  body->type = Image::Type::Sliced;
  out.body = &body->gameObject();
  // The body is raised by 2 to overlap the heading's lower edge, so no gap shows between the two
  // sprites.
  ui::rect(out.body)->anchor_at({0, 1}, {0, -kHeaderHeight + 2}, {kSideWidth, body_height});

  // The fold has four states: open runs on into shown, and close into folded. The triggers are
  // also accepted in mid-move, so a quick second tap reverses the fold. Folded has no transition
  // for Close, and shown has none for Open.
  auto* anim = out.root->AddComponent<Animator>();
  Ref<GameObject> body_ref = out.body;
  anim->add_clip("shown", 1, true).alpha("Body", {{0, 1.0f}});
  // The body is switched off only once the fade has ended, as an inactive body could not show it.
  // For the same reason the open clip switches it on at time 0.
  anim->add_clip("close", 0.2f)
      .alpha("Body", {{0, 1.0f}, {0.2f, 0.0f}})
      .scale("Body", {{0, 1.0f}, {0.2f, 0.92f}})
      .on_end([body_ref] {
        if (body_ref) body_ref->SetActive(false);
      });
  anim->add_clip("folded", 1, true);
  anim->add_clip("open", 0.2f)
      .event(0, [body_ref] {
        if (body_ref) body_ref->SetActive(true);
      })
      .alpha("Body", {{0, 0.0f}, {0.2f, 1.0f}})
      .scale("Body", {{0, 0.92f}, {0.2f, 1.0f}});
  anim->set_entry("open");
  anim->on_end("open", "shown");
  anim->on_end("close", "folded");
  anim->on_trigger("shown", "Close", "close");
  anim->on_trigger("open", "Close", "close");
  anim->on_trigger("folded", "Open", "open");
  anim->on_trigger("close", "Open", "open");
  return out;
}

// The heading bar as a button that folds and unfolds the box.
Button* header_button(GameObject* header, const std::string& icon, Ref<Text>& title) {
  // The button sits on the header object itself, so the whole bar is the tap area; the icon and
  // the arrow let the pointer through to it.
  auto* b = header->AddComponent<Button>();
  Image* ic = ui::make_image(header, "Icon", icon);
  ic->raycastTarget = false;
  ic->preserveAspect = true;
  ui::rect(&ic->gameObject())->anchor_at({0, 0.5f}, {8, 0}, {18, 18});
  title = label(header, "t_title", {0, 0.5f}, {32, 0}, {kSideWidth - 60, 22}, 11, kAmber, HAlign::Left, true);
  Image* arrow = ui::make_image(header, "Arrow", "hud/arrow_down");
  arrow->raycastTarget = false;
  arrow->preserveAspect = true;
  ui::rect(&arrow->gameObject())->anchor_at({1, 0.5f}, {-8, 0}, {12, 12});
  return b;
}

// The heading holds the wave number and the live count, which stay readable while the body is
// folded. It has no button: Survive_Scripts folds the box when a wave is released and unfolds it
// for the next wait.
GameObject* make_survival_panel(Scene& scene, GameObject* parent) {
  SideBox box = side_box(scene, parent, kGoalPanelTemplates[kVariantSurvival], 104);
  auto* panel = box.root->AddComponent<Survive_Scripts>();
  Ref<Survive_Scripts> ref = panel;

  Image* icon = ui::make_image(box.header, "Icon", "hud/survival");
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  ui::rect(&icon->gameObject())->anchor_at({0, 0.5f}, {8, 0}, {18, 18});
  panel->t_wave_now = label(box.header, "t_wave_now", {0, 0.5f}, {32, 0}, {40, 22}, 14, kAmber, HAlign::Left, true);
  panel->t_monster_live = label(box.header, "t_monster_live", {1, 0.5f}, {-10, 0}, {150, 22}, 10, kText, HAlign::Right);

  GameObject* body = box.body;
  panel->t_wave_newxt = label(body, "t_wave_newxt", {0, 1}, {12, -8}, {140, 20}, 12, kText, HAlign::Left, true);
  panel->t_wait_label = label(body, "t_wait_label", {1, 1}, {-54, -8}, {100, 20}, 9, kSilver, HAlign::Right);
  panel->t_timer = label(body, "t_timer", {1, 1}, {-10, -6}, {40, 24}, 16, kAmber, HAlign::Right, true);
  panel->t_reward_next = label(body, "t_reward_next", {0, 1}, {12, -32}, {kSideWidth - 24, 18}, 10);
  panel->t_monster_next = label(body, "t_monster_next", {0, 1}, {12, -50}, {kSideWidth - 24, 18}, 10);
  Button* skip = button(body, "btn_skip", {0.5f, 0}, {0, 8}, {150, 24}, panel->t_skip);
  skip->onClick.AddListener([ref] {
    if (ref) ref->Press_SkipTime();
  });
  panel->btn_skip = &skip->gameObject();
  return box.root;
}

// The body is sized from the same constants that place the lines. Half of kGoalLineTop is the
// margin above the first line, and the other half is left below the last.
GameObject* make_teamfight_panel(Scene& scene, GameObject* parent) {
  SideBox box = side_box(scene, parent, kGoalPanelTemplates[kVariantTeamFight], kGoalLineTop + kGoalLineHeight * kTeamCount);
  auto* panel = box.root->AddComponent<TeamfightPanel_Scripts>();
  panel->body = box.body;
  Ref<TeamfightPanel_Scripts> ref = panel;
  header_button(box.header, "hud/fight", panel->t_title)->onClick.AddListener([ref] {
    if (ref) ref->PressHideShow();
  });
  for (int t = 0; t < kTeamCount; ++t) {
    Text* line = label(box.body, "t_label_team" + std::to_string(t), {0, 1},
                       {12, -kGoalLineTop / 2 - kGoalLineHeight * static_cast<float>(t)}, {kSideWidth - 24, kGoalLineHeight}, 10);
    // Shown once the team has a group.
    line->gameObject().SetActive(false);
    panel->t_label_team[static_cast<size_t>(t)] = line;
  }
  return box.root;
}

GameObject* make_best_group_panel(Scene& scene, GameObject* parent) {
  constexpr int kEntries = 5;
  SideBox box = side_box(scene, parent, kGoalPanelTemplates[kVariantBestGroup], kGoalLineTop + kGoalLineHeight * kEntries);
  auto* panel = box.root->AddComponent<BestGroup_Scripts>();
  panel->body = box.body;
  Ref<BestGroup_Scripts> ref = panel;
  header_button(box.header, "hud/influence", panel->t_title)->onClick.AddListener([ref] {
    if (ref) ref->Press_Showhide();
  });
  for (int i = 0; i < kEntries; ++i) {
    GameObject* entry_object = ui::create(box.body, "Entry" + std::to_string(i));
    ui::rect(entry_object)->anchor_at({0, 1}, {0, -kGoalLineTop / 2 - kGoalLineHeight * static_cast<float>(i)},
                                      {kSideWidth, kGoalLineHeight});
    // arrayGroups holds the entries from top to bottom. The name ends at 12 + 156 = 168, just
    // where the percentage begins (236 - 12 - 56), so widening one means narrowing the other.
    auto* entry = entry_object->AddComponent<BestGroupItem_Scripts>();
    entry->t_name_groups = label(entry_object, "t_name_groups", {0, 0.5f}, {12, 0}, {kSideWidth - 80, 18}, 10);
    entry->t_percent = label(entry_object, "t_percent", {1, 0.5f}, {-12, 0}, {56, 18}, 10, kAmber, HAlign::Right, true);
    panel->arrayGroups.emplace_back(entry);
  }
  return box.root;
}

// The heading gets no click handler, so unlike in the team and group panels a tap does not fold
// the box. The two body lines take 6 to 24 and 24 to 42 of the 48.
GameObject* make_operation_panel(Scene& scene, GameObject* parent) {
  SideBox box = side_box(scene, parent, kGoalPanelTemplates[kVariantOperation], 48);
  auto* panel = box.root->AddComponent<Operation_Scripts>();
  Image* icon = ui::make_image(box.header, "Icon", "hud/document");
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  ui::rect(&icon->gameObject())->anchor_at({0, 0.5f}, {8, 0}, {18, 18});
  panel->t_title = label(box.header, "t_title", {0, 0.5f}, {32, 0}, {kSideWidth - 40, 22}, 11, kAmber, HAlign::Left, true);
  panel->t_item_name = label(box.body, "t_item_name", {0, 1}, {12, -6}, {kSideWidth - 24, 18}, 10);
  panel->t_titleoperation = label(box.body, "t_titleoperation", {0, 1}, {12, -24}, {kSideWidth - 24, 18}, 11, kText,
                                  HAlign::Left, true);
  return box.root;
}

// ---- End panel -------------------------------------------------------------------------------

constexpr Vec2 kEndBox{400, 250};

GameObject* make_end_panel(Scene& scene, GameObject* parent) {
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, kEndPanelTemplate, kEndBox);
  GameObject* box = modal.box;
  auto* panel = modal.root->AddComponent<FastGame_EndPfb_Spripts>();
  Ref<FastGame_EndPfb_Spripts> ref = panel;
  panel->t_title_endgame = label(box, "t_title_endgame", {0.5f, 1}, {0, -14}, {kEndBox.x - 32, 28}, 16, kAmber, HAlign::Center, true);
  panel->t_resinfo = label(box, "t_resinfo", {0.5f, 1}, {0, -48}, {kEndBox.x - 32, 22}, 12, kText, HAlign::Center);

  // The coin and the amount are children of the well and move with it. The amount starts at 220 -
  // 14 - 160 = 46, clear of the coin, which ends at 38.
  Image* well = ui::make_image(box, "CreditWell", "ui/panel_plain", kWell);
  well->raycastTarget = false;
  ui::rect(&well->gameObject())->anchor_at({0.5f, 1}, {0, -80}, {220, 44});
  Image* coin = ui::make_image(&well->gameObject(), "Icon", "hud/credits");
  coin->raycastTarget = false;
  coin->preserveAspect = true;
  ui::rect(&coin->gameObject())->anchor_at({0, 0.5f}, {12, 0}, {26, 26});
  panel->t_addcoin = label(&well->gameObject(), "t_addcoin", {1, 0.5f}, {-14, 0}, {160, 30}, 18, kAmber, HAlign::Right, true);

  Text* best = label(box, "t_best", {0.5f, 1}, {0, -134}, {kEndBox.x - 32, 36}, 10, kSilver, HAlign::Center);
  // Overrides the single line that label sets; the height of 36 leaves room for text of this size
  // to wrap.
  best->wrap = true;
  panel->t_best = best;

  Button* exit = button(box, "btn_exit", {0, 0}, {16, 14}, {170, 30}, panel->t_exit);
  exit->onClick.AddListener([ref] {
    if (ref) ref->Press_Exit();
  });
  Button* restart = button(box, "btn_restart", {1, 0}, {-16, 14}, {170, 30}, panel->t_restart, true);
  restart->onClick.AddListener([ref] {
    if (ref) ref->Prss_reloadGame();
  });
  panel->btn_exit = exit;
  panel->btn_restart = restart;
  panel_kit::add_open_animation(modal.root);
  return modal.root;
}

}  // namespace

void register_skirmish_setup_template() { Scene::RegisterTemplate(kSetupPanelTemplate, make_setup_panel); }

void register_survival_template() { Scene::RegisterTemplate(kGoalPanelTemplates[kVariantSurvival], make_survival_panel); }

// Covers the three variants other than survival, whose template has its own registration. Both
// functions must run before every name in kGoalPanelTemplates can be instantiated.
void register_goal_panel_templates() {
  Scene::RegisterTemplate(kGoalPanelTemplates[kVariantOperation], make_operation_panel);
  Scene::RegisterTemplate(kGoalPanelTemplates[kVariantTeamFight], make_teamfight_panel);
  Scene::RegisterTemplate(kGoalPanelTemplates[kVariantBestGroup], make_best_group_panel);
}

void register_end_panel_template() { Scene::RegisterTemplate(kEndPanelTemplate, make_end_panel); }

}  // namespace karvell
