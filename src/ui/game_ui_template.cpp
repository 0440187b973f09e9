// The "GameUI" template: the top bar (pause, speeds, quicksave, clock, money), the bottom bar
// with the buttons that open the other panels, the side panel with its four contents, the pause
// sign and the tooltip.
#include <nlohmann/json.hpp>

#include "kit/panel_kit.h"
#include "kit/world_dump.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/widgets.h"
#include "sim/money_counter.h"
#include "ui/game_ui.h"
#include "ui/hud_common.h"
#include "ui/hud_layout.h"
#include "ui/hud_panels.h"
#include "ui/hud_texts.h"
#include "ui/map_declutter.h"
#include "units/creater.h"
#include "units/squade.h"

namespace karvell {

namespace {

using namespace platform;
using panel_kit::kAmber;
using panel_kit::kSilver;
using panel_kit::kText;

// The alpha of 0.94 lets a little of the map show through the bars; plates that pass no colour of
// their own get this one.
constexpr Color kBarColour = Color::rgb(0x1E211B, 0.94f);
constexpr Color kHealth = Color::rgb(0x7FBF5A);
constexpr Color kMutantHealth = Color::rgb(0xD6453D);

// Returns a closure that looks the text up when it is called, not while the interface is built, so
// the tooltip shows what the text tables hold at that moment.
std::function<std::string()> tip(Engine& engine, int line) {
  return [&engine, line] { return hud::event(line); };
}

// The sprite is drawn sliced, so its border keeps its thickness whether the plate is a wide bar or
// a small square slot.
Image* plate(GameObject* parent, const std::string& name, const std::string& sprite = "ui/panel_plain",
             Color colour = kBarColour) {
  Image* img = ui::make_image(parent, name, sprite, colour);
  img->type = Image::Type::Sliced;
  return img;
}

// Makes a square picture that the pointer passes through, so that an icon lying on a button does
// not take the press meant for the button. An icon that should react to the pointer has to go
// through explain() afterwards.
Image* icon(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset, float size,
            Color colour = kText) {
  Image* img = ui::make_image(parent, name, sprite, colour);
  img->preserveAspect = true;
  img->raycastTarget = false;
  ui::rect(&img->gameObject())->anchor_at(anchor, offset, {size, size});
  return img;
}

// An icon that explains itself when the pointer rests on it.
void explain(Image* img, Engine& engine, int line) {
  // icon() switched this off. HudTooltip finds its widget by a raycast, so without it the pointer
  // would miss the icon and the text would not appear.
  img->raycastTarget = true;
  img->gameObject().AddComponent<hud::TooltipText>()->text = tip(engine, line);
}

// A bar button: an icon and a caption.
Button* bar_button(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 offset, float width,
                   Ref<Text>& caption, std::function<std::string()> tooltip) {
  // This call fills `caption`, the caller's own handle, with the new label. A caller that reuses
  // one handle for several buttons must finish with a label before it makes the next button.
  Button* b = panel_kit::labelled_button(parent, name, {1, 0.5f}, offset, {width, 26}, caption);
  Image* pic = icon(&b->gameObject(), "icon", sprite, {0, 0.5f}, {5, 0}, 18);
  (void)pic;
  // The left inset clears the icon: it starts at 5 and is 18 wide, so it ends at 23 and leaves 3
  // before the text.
  ui::rect(&caption->gameObject())->stretch(26, 0, 4, 0);
  caption->fontSize = 9;
  caption->bold = true;
  caption->wrap = false;
  // An empty function adds no component, so such a button has no tooltip of its own.
  if (tooltip) b->gameObject().AddComponent<hud::TooltipText>()->text = std::move(tooltip);
  return b;
}

void build_top_bar(Engine& engine, GameObject* root, GameUI_Scripts& gui) {
  Image* bar = plate(root, "TopBar");
  auto* rt = ui::rect(&bar->gameObject());
  // The anchors span the full width at the top edge. A width delta of 0 then means exactly as wide
  // as the root, while the height is fixed by kTopBar.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, hud_layout::kTopBar};
  GameObject* top = &bar->gameObject();
  // Buttons and plates in this bar are centred vertically and 4 lower than it, which leaves 2
  // above and 2 below.
  const float s = hud_layout::kTopBar - 4;
  float x = 4;
  // Hands out the next position from the left and moves on by one button and a gap of 4, so the
  // order of the calls is the order on screen. The extra steps of 6 separate the groups: the
  // buttons land at 4, s + 14, 2s + 18 and 3s + 28.
  auto next = [&x, s] {
    const float at = x;
    x += s + 4;
    return Vec2{at, 0};
  };
  Button* pause = hud::icon_button(top, "btn_pause", "hud/menu", {0, 0.5f}, next(), s, tip(engine, hud_text::kTipPauseMenu));
  gui.btn_pause = pause;
  x += 6;
  Button* speed1 = hud::icon_button(top, "btn_speed_1", "hud/speed_1", {0, 0.5f}, next(), s, tip(engine, hud_text::kTipSpeedNormal));
  Button* speed2 = hud::icon_button(top, "btn_speed_2", "hud/speed_2", {0, 0.5f}, next(), s, tip(engine, hud_text::kTipSpeedTurbo));
  x += 6;
  Button* save = hud::icon_button(top, "btn_quicksave", "hud/save", {0, 0.5f}, next(), s, tip(engine, hud_text::kTipQuicksave));
  gui.btn_speed_1 = speed1;
  gui.btn_speed_2 = speed2;
  gui.btn_quicksave = save;
  hud::on_click(pause, &gui, &GameUI_Scripts::Press_pauseset);
  // The listeners keep a handle instead of the bare reference and test it on each click, so a
  // click does nothing once the handle is empty.
  Ref<GameUI_Scripts> ref = &gui;
  speed1->onClick.AddListener([ref] {
    if (ref) ref->Timechange(1);
  });
  speed2->onClick.AddListener([ref] {
    // The lock is read at the moment of the click, so unlocking turbo later takes effect without
    // touching this listener. Until then a press on the second speed changes nothing.
    if (ref && ref->turbo_unlocked) ref->Timechange(2);
  });
  save->onClick.AddListener([ref] {
    if (ref) ref->press_quicksave();
  });

  // Money at the right edge, the game clock left of it.
  Image* money_plate = plate(top, "money_plate", "ui/panel_plain", Color{0, 0, 0, 0.35f});
  ui::rect(&money_plate->gameObject())->anchor_at({1, 0.5f}, {-4, 0}, {128, s});
  icon(&money_plate->gameObject(), "ic_money", "hud/money", {0, 0.5f}, {3, 0}, 16, kAmber);
  ui_moneycounter* counter = make_money_counter(&money_plate->gameObject());
  // Leaves the money icon free: it covers 3 to 19 and the figures start at 22.
  ui::rect(&counter->gameObject())->stretch(22, 0, 6, 0);
  counter->t_money->fontSize = 11;
  gui.money_counter = counter;

  Image* clock_plate = plate(top, "clock_plate", "ui/panel_plain", Color{0, 0, 0, 0.35f});
  // The offset follows from the money plate, which ends 4 + 128 = 132 from the right edge; 136
  // adds a gap of 4. Change that plate's width and this number must change with it.
  ui::rect(&clock_plate->gameObject())->anchor_at({1, 0.5f}, {-136, 0}, {58, s});
  icon(&clock_plate->gameObject(), "ic_clock", "hud/clock", {0, 0.5f}, {3, 0}, 14, kSilver);
  Text* clock = ui::make_text(&clock_plate->gameObject(), "t_clock", "", 11);
  ui::rect(&clock->gameObject())->stretch(19, 0, 4, 0);
  clock->color = kText;
  clock->bold = true;
  clock->alignment = HAlign::Right;
  clock->verticalAlignment = VAlign::Middle;
  gui.t_clock = clock;
}

void build_bottom_bar(Engine& engine, GameObject* root, GameUI_Scripts& gui) {
  Image* bar = plate(root, "BottomBar");
  auto* rt = ui::rect(&bar->gameObject());
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, hud_layout::kBottomBar};
  GameObject* bottom = &bar->gameObject();

  Text* hint = ui::make_text(bottom, "t_hint", "", 8);
  // The right inset keeps the hint clear of the buttons. The leftmost one, btn_perks, reaches 220
  // + 104 = 324 from the right edge, so 336 leaves 12.
  ui::rect(&hint->gameObject())->stretch(8, 2, 336, 2);
  hint->color = kSilver;
  hint->verticalAlignment = VAlign::Middle;
  // The hint is a running sentence, so it keeps its own case instead of the capitals that captions
  // get by default.
  gui.caption(hint, hud_text::kTipMapControls, false);

  // One handle serves all three buttons. bar_button overwrites it, so gui.caption has to be called
  // for a label before the next button is made, or that label would get no text.
  Ref<Text> caption;
  Button* pda = bar_button(bottom, "btn_pda", "hud/pda", {-6, 0}, 90, caption, tip(engine, hud_text::kTipPda));
  gui.caption(caption.get(), 9);
  hud::on_click(pda, &gui, &GameUI_Scripts::Press_Pda_Open);
  // Each offset is the previous button's offset plus its width plus a gap of 6: 6 + 90 + 6 = 102,
  // then 102 + 112 + 6 = 220.
  Button* training = bar_button(bottom, "btn_training", "hud/hire", {-102, 0}, 112, caption, tip(engine, hud_text::kTipTraining));
  // The same text line also heads the training page, so the button and the page it opens carry the
  // same words.
  gui.caption(caption.get(), 165);
  hud::on_click(training, &gui, &GameUI_Scripts::Press_Open_Creater);
  Button* perks = bar_button(bottom, "btn_perks", "hud/perks", {-220, 0}, 104, caption, tip(engine, hud_text::kTipPerks));
  gui.caption(caption.get(), 260);
  hud::on_click(perks, &gui, &GameUI_Scripts::press_open_upgrade_panel);
}

// Builds the page for a squad and fills the handles of both components: `gui` gets the texts and
// portraits, `health` the bars and the heal button. The blocks pnss_mysq and pnss_nmsq lie over
// each other at the bottom of the page, so they are meant to be shown one at a time.
GameObject* squad_contents(Engine& engine, GameObject* side, GameUI_Scripts& gui, GameUI_SquadePanel_Scripts& health) {
  GameObject* p = ui::create(side, "PanelSquade");
  ui::rect(p)->stretch();
  // The name stops 36 before the right edge (12 in front, 48 less in width). The close button
  // takes the last 28, so a long name does not run under it.
  Text* name = hud::label(p, "psq_t_namesquade", 12, {0, 1}, {12, -10}, {hud_layout::kSideWidth - 48, 18});
  name->color = kAmber;
  name->bold = true;
  name->wrap = false;
  name->verticalAlignment = VAlign::Middle;
  gui.psq_t_namesquade = name;

  constexpr float kSlot = 42, kGap = 5;
  // Centres the row: four slots and three gaps take 4 * 42 + 3 * 5 = 183, and half of what remains
  // goes on the left. Slot i then starts 47 * i further right.
  const float left = (hud_layout::kSideWidth - (4 * kSlot + 3 * kGap)) / 2;
  for (int i = 0; i < 4; ++i) {
    const float x = left + static_cast<float>(i) * (kSlot + kGap);
    Image* frame = plate(p, "slot_" + std::to_string(i), "ui/slot", Color{1, 1, 1, 1});
    frame->raycastTarget = false;
    ui::rect(&frame->gameObject())->anchor_at({0, 1}, {x, -34}, {kSlot, kSlot});
    Image* portrait = ui::make_image(&frame->gameObject(), "Ic_Warriors", gui.NullSqIcon);
    portrait->preserveAspect = true;
    portrait->raycastTarget = false;
    ui::rect(&portrait->gameObject())->stretch(2, 2, 2, 2);
    // The portrait here and the health bar below use the same index in two different components,
    // so index i has to mean the same warrior in both.
    gui.Ic_Warriors[static_cast<size_t>(i)] = portrait;
    // The bar hangs 3 below its slot: 34 + 42 + 3 = 79 from the top, and ends at 85, well above
    // the first row of values at 104.
    Slider* hp = hud::bar(p, "sliders_health_" + std::to_string(i), kFullHealth, {0, 1}, {x, -34 - kSlot - 3}, {kSlot, 6}, kHealth);
    health.sliders_health[static_cast<size_t>(i)] = hp;
  }

  // Damage and armour, radiation and hunger, each an icon that names itself and a value.
  struct Stat {
    const char* name;
    const char* sprite;
    int tip_line;
    Vec2 at;
  };
  // Two columns and two rows. A value starts 20 after its icon and is 66 wide, so the first column
  // ends at 12 + 20 + 66 = 98, before the second one starts at 104.
  const Stat stats[] = {{"psq_t_damage", "hud/damage", hud_text::kTipDamage, {12, -104}},
                        {"psq_t_armore", "hud/armour", hud_text::kTipArmour, {104, -104}},
                        {"psq_t_radiation", "hud/radiation", hud_text::kTipRadiation, {12, -126}},
                        {"psq_t_hunger", "hud/hunger", hud_text::kTipHunger, {104, -126}}};
  for (const Stat& st : stats) {
    Image* ic = icon(p, std::string("ic_") + st.name, st.sprite, {0, 1}, st.at, 16, kSilver);
    explain(ic, engine, st.tip_line);
    Text* value = hud::label(p, st.name, 11, {0, 1}, st.at + Vec2{20, 0}, {66, 16});
    value->bold = true;
    value->verticalAlignment = VAlign::Middle;
    // The name in the table does double duty: it names the object and picks the handle to fill.
    // Renaming an entry without changing its comparison here would leave that handle empty.
    if (std::string(st.name) == "psq_t_damage") gui.psq_t_damage = value;
    if (std::string(st.name) == "psq_t_armore") gui.psq_t_armore = value;
    if (std::string(st.name) == "psq_t_radiation") gui.psq_t_radiation = value;
    if (std::string(st.name) == "psq_t_hunger") gui.psq_t_hunger = value;
  }
  // Both components hold this same label, so a write by either shows in the same place. It has to
  // come after the loop, which creates the label.
  health.t_radiation_squade = gui.psq_t_radiation;

  GameObject* other = ui::create(p, "pnss_nmsq");
  ui::rect(other)->anchor_at({0.5f, 0}, {0, 14}, {hud_layout::kSideWidth - 24, 60});
  Text* group = ui::make_text(other, "pnss_t_group", "", 11);
  ui::rect(&group->gameObject())->stretch();
  group->alignment = HAlign::Center;
  group->verticalAlignment = VAlign::Middle;
  group->bold = true;
  gui.pnss_nmsq = other;
  gui.pnss_t_group = group;

  GameObject* mine = ui::create(p, "pnss_mysq");
  ui::rect(mine)->anchor_at({0.5f, 0}, {0, 12}, {hud_layout::kSideWidth - 24, 40});
  gui.pnss_mysq = mine;
  Ref<GameUI_SquadePanel_Scripts> href = &health;
  // The three buttons are 36 wide and 46 apart, which leaves 10 between them and puts the row in
  // the middle of the block.
  Button* heal = hud::icon_button(mine, "btn_HealSquade", "hud/heal", {0.5f, 0.5f}, {-46, 0}, 36, tip(engine, hud_text::kTipHeal));
  heal->onClick.AddListener([href] {
    if (href) href->Press_Heal();
  });
  health.btn_HealSquade = heal;
  Text* count = ui::make_text(&heal->gameObject(), "t_medkits", "", 9);
  // The count sits in the lower right corner of the heal button, on top of it. It ignores the
  // pointer so that a press on the number still reaches the button.
  ui::rect(&count->gameObject())->stretch(2, 1, 3, 1);
  count->alignment = HAlign::Right;
  count->verticalAlignment = VAlign::Bottom;
  count->color = kAmber;
  count->bold = true;
  count->raycastTarget = false;
  health.t_medkits = count;
  Button* invent = hud::icon_button(mine, "btn_invent", "hud/inventory", {0.5f, 0.5f}, {0, 0}, 36, tip(engine, hud_text::kTipInventory));
  Button* interact = hud::icon_button(mine, "btn_iteraction", "hud/interact", {0.5f, 0.5f}, {46, 0}, 36, tip(engine, hud_text::kTipInteraction));
  hud::on_click(invent, &gui, &GameUI_Scripts::Press_Open_Invent);
  hud::on_click(interact, &gui, &GameUI_Scripts::Press_Open_Iteraction);
  gui.btn_invent = invent;
  gui.btn_iteraction = interact;
  return p;
}

GameObject* local_contents(Engine& engine, GameObject* side, GameUI_Scripts& gui) {
  GameObject* p = ui::create(side, "PanelLocal");
  ui::rect(p)->stretch();
  const float w = hud_layout::kSideWidth - 24;
  Image* frame = plate(p, "preview_frame", "ui/slot", Color{1, 1, 1, 1});
  frame->raycastTarget = false;
  // The frame is 16:9. `w` is a float and comes first, so the product is worked out in floats; `9
  // / 16 * w` would divide integers and give 0. The name and owner below repeat this height, so
  // the three must change together.
  ui::rect(&frame->gameObject())->anchor_at({0.5f, 1}, {0, -34}, {w, w * 9 / 16});
  Image* preview = ui::make_image(&frame->gameObject(), "Ic_Prewiew_local");
  preview->raycastTarget = false;
  ui::rect(&preview->gameObject())->stretch(3, 3, 3, 3);
  gui.Ic_Prewiew_local = preview;
  // Covers the same area as the preview and is created after it, so it lies over the picture,
  // while the two icons made next lie over the noise.
  Image* noise = ui::make_image(&frame->gameObject(), "IconNoise", "ui/noise");
  noise->raycastTarget = false;
  ui::rect(&noise->gameObject())->stretch(3, 3, 3, 3);
  gui.IconNoise = &noise->gameObject();
  Image* armour = icon(&frame->gameObject(), "ic_local_armore", "hud/protection", {0, 1}, {6, -6}, 20, kAmber);
  explain(armour, engine, hud_text::kTipProtected);
  // Placed beside the first icon: 6 + 20 and a gap of 4 make 30. The place stays fixed, so the
  // icon does not move up when the first one is hidden.
  Image* shelter = icon(&frame->gameObject(), "ic_local_blow", "hud/shelter", {0, 1}, {30, -6}, 20, kAmber);
  explain(shelter, engine, hud_text::kTipShelter);
  gui.ic_local_armore = &armour->gameObject();
  gui.ic_local_blow = &shelter->gameObject();

  // The frame starts at 34, so 40 plus its height puts the name 6 below it. The name is 32 tall,
  // and the owner at 74 follows after 2 more.
  Text* name = hud::label(p, "ploc_t_name_local", 12, {0.5f, 1}, {0, -40 - w * 9 / 16}, {w, 32});
  name->color = kAmber;
  name->bold = true;
  name->alignment = HAlign::Center;
  gui.ploc_t_name_local = name;
  Text* owner = hud::label(p, "ploc_t_group", 10, {0.5f, 1}, {0, -74 - w * 9 / 16}, {w, 28});
  owner->color = kSilver;
  owner->alignment = HAlign::Center;
  gui.ploc_t_group = owner;

  Ref<Text> caption;
  Button* make_base = panel_kit::labelled_button(p, "btn_make_base", {0.5f, 0}, {0, 14}, {w - 20, 28}, caption);
  gui.caption(caption.get(), hud_text::kMakeBase);
  caption->fontSize = 10;
  caption->bold = true;
  icon(&make_base->gameObject(), "icon", "hud/make_base", {0, 0.5f}, {6, 0}, 18);
  Ref<GameUI_Scripts> ref = &gui;
  make_base->onClick.AddListener([ref] {
    if (ref) ref->Press_Make_base();
  });
  gui.btn_make_base = make_base;
  return p;
}

// Builds the page for a mutant. Picture and name go to `gui`, but the health bar goes to `health`,
// the component that also holds the warriors' bars.
GameObject* mutant_contents(GameObject* side, GameUI_Scripts& gui, GameUI_SquadePanel_Scripts& health) {
  GameObject* p = ui::create(side, "PanelMonster");
  ui::rect(p)->stretch();
  Image* frame = plate(p, "picture_frame", "ui/slot", Color{1, 1, 1, 1});
  frame->raycastTarget = false;
  ui::rect(&frame->gameObject())->anchor_at({0.5f, 1}, {0, -34}, {110, 110});
  Image* picture = ui::make_image(&frame->gameObject(), "t_mut_icon");
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  ui::rect(&picture->gameObject())->stretch(4, 4, 4, 4);
  gui.t_mut_icon = picture;
  // The picture frame ends at 34 + 110 = 144, so the name starts 6 below it and ends at 182,
  // leaving 8 before the health bar at 190.
  Text* name = hud::label(p, "t_mut_name", 12, {0.5f, 1}, {0, -150}, {hud_layout::kSideWidth - 24, 32});
  name->color = kAmber;
  name->bold = true;
  name->alignment = HAlign::Center;
  gui.t_mut_name = name;
  health.sl_hp_mutant = hud::bar(p, "sl_hp_mutant", 500, {0.5f, 1}, {0, -190}, {hud_layout::kSideWidth - 44, 8}, kMutantHealth);
  return p;
}

// Unlike the other three builders, this one stores its page in `gui` itself, and build_side_panel
// relies on that when it switches the pages off.
GameObject* training_contents(Engine& engine, GameObject* root, GameObject* side, GameUI_Scripts& gui) {
  GameObject* p = ui::create(side, "PanelCreater");
  // This page can be the selection itself, like a squad or a local, so it needs a tag to be told
  // apart by.
  p->tag = std::string(kTagCreater);
  ui::rect(p)->stretch();
  Text* title = hud::label(p, "t_title", 12, {0, 1}, {12, -10}, {hud_layout::kSideWidth - 48, 18});
  title->color = kAmber;
  title->bold = true;
  gui.caption(title, 165);
  // Builds the queue's widgets inside this page. What follows adjusts them, so it has to stay
  // after this call.
  Creater_Scripts* queue = make_training_queue(*root, *p);
  if (GameObject* widgets = p->FindChild("PanelCreater")) {
    // The widgets' container has the same name as the page around it. The new name ends the
    // confusion and is the one the slot lookup below uses; without it no "queue/slot_" path would
    // match and the slots would not become buttons.
    widgets->name = "queue";
    ui::rect(widgets)->anchor_at({0.5f, 1}, {0, -36}, {170, 78});
  }
  // The training progress reads as the interface's other bars, not as a greyed-out slider.
  if (queue->sl_Progress) hud::style_bar(queue->sl_Progress.get(), kAmber);
  // A press on a queued squad cancels it (its price comes back only while it is in training).
  Ref<Creater_Scripts> qref = queue;
  for (int i = 0; i < kQueueSlots; ++i) {
    GameObject* slot = p->FindChild("queue/slot_" + std::to_string(i));
    if (!slot) continue;
    auto* b = slot->AddComponent<Button>();
    // Values above 1 brighten the slot under the pointer, which shows that it can be pressed.
    b->highlightedColor = {1.4f, 1.4f, 1.4f, 1};
    // Both texts are looked up when the tooltip asks for them and joined with a space. Nothing is
    // captured, as the words are the same for all slots.
    slot->AddComponent<hud::TooltipText>()->text = [] {
      return hud::event(hud_text::kTipCancelTraining) + " " + hud::event(hud_text::kTipCancelRefund);
    };
    // `i` is captured by value, so each button keeps the index of its own slot after the loop has
    // moved on. The handle is tested first, so without a queue there is neither a click sound nor
    // a cancel.
    b->onClick.AddListener([qref, i] {
      if (!qref) return;
      hud::click();
      qref->PrssCancel(i);
    });
  }
  // What the queue may still take, and the way to the roster that fills it.
  Image* pop_icon = icon(p, "ic_population", "hud/population", {0, 1}, {14, -124}, 16, kSilver);
  explain(pop_icon, engine, hud_text::kTipPopulation);
  // The icon covers 14 to 30, so the figures start 6 after it.
  Text* population = hud::label(p, "t_population", 11, {0, 1}, {36, -124}, {120, 16});
  population->bold = true;
  population->verticalAlignment = VAlign::Middle;
  gui.t_population = population;
  Ref<Text> hire_caption;
  Button* hire = panel_kit::labelled_button(p, "btn_hire", {0.5f, 0}, {0, 14}, {hud_layout::kSideWidth - 40, 28}, hire_caption, true);
  icon(&hire->gameObject(), "icon", "hud/hire", {0, 0.5f}, {8, 0}, 18);
  gui.caption(hire_caption.get(), 283);
  hire_caption->fontSize = 10;
  // Opens the same panel as the button in the bottom bar, through the same method.
  hud::on_click(hire, &gui, &GameUI_Scripts::Press_Pda_Open);
  gui.PanelCreater = p;
  return p;
}

// The side panel slides in from the right edge; "reload" slides it half out and back while the
// contents change.
Animator* side_animation(GameObject* side, GameUI_Scripts& gui) {
  // The panel hangs by its right edge, so these are distances of that edge from the screen's: 6
  // inside when shown, and a full width plus 20 outside when hidden. At 0.6 of the width, two
  // fifths of the panel stay in view.
  const Vec2 shown{-6, hud_layout::kSideOffsetY};
  const Vec2 hidden{hud_layout::kSideWidth + 20, hud_layout::kSideOffsetY};
  const Vec2 half{hud_layout::kSideWidth * 0.6f, hud_layout::kSideOffsetY};
  Ref<GameUI_Scripts> ref = &gui;
  // The animation decides when the contents change. Selecting something sets the animator going,
  // and the clips call this at a time when the swap is least visible.
  auto fill = [ref] {
    if (ref) ref->ShowCurrentInformer();
  };
  auto* anim = side->AddComponent<Animator>();
  anim->add_clip("hidden", 1, true).position("", {{0, hidden}});
  // The contents are filled right at the start, while the panel is still off the screen, so it
  // slides in with the new page already on it.
  anim->add_clip("show", 0.18f).position("", {{0, hidden}, {0.18f, shown}}).event(0.0001f, fill);
  anim->add_clip("shown", 1, true).position("", {{0, shown}});
  // The swap at 0.1 falls on the middle key, where the panel is furthest out.
  anim->add_clip("reload", 0.2f).position("", {{0, shown}, {0.1f, half}, {0.2f, shown}}).event(0.1f, fill);
  anim->add_clip("hide", 0.15f).position("", {{0, shown}, {0.15f, hidden}});
  anim->on_bool("hidden", "show", true, "show");
  // Showing again while the panel slides out restarts the show clip, which begins at the hidden
  // place and fills the contents anew.
  anim->on_bool("hide", "show", true, "show");
  anim->on_end("show", "shown");
  // The trigger is wired from "shown" alone; a panel still sliding in or out has no transition for
  // it.
  anim->on_trigger("shown", "reload", "reload");
  anim->on_end("reload", "shown");
  // Closing works from all states in which the panel is in view, even in the middle of a slide.
  // "hidden" and "hide" need no such step, as they are already on that way.
  for (const char* from : {"show", "shown", "reload"}) anim->on_bool(from, "show", false, "hide");
  anim->on_end("hide", "hidden");
  return anim;
}

void build_side_panel(Engine& engine, GameObject* root, GameUI_Scripts& gui, GameUI_SquadePanel_Scripts& health) {
  Image* frame = plate(root, "SidePanel", "ui/panel", Color{1, 1, 1, 1});
  GameObject* side = &frame->gameObject();
  auto* rt = ui::rect(side);
  rt->anchorMin = rt->anchorMax = {1, 0.5f};
  rt->pivot = {1, 0.5f};
  rt->sizeDelta = {hud_layout::kSideWidth, hud_layout::kSideHeight};
  // Starts at the same place as the "hidden" clip in side_animation. The two must agree, or the
  // panel would jump when the animator takes over.
  rt->anchoredPosition = {hud_layout::kSideWidth + 20, hud_layout::kSideOffsetY};
  gui.PanelSquade = squad_contents(engine, side, gui, health);
  gui.PanelLocal = local_contents(engine, side, gui);
  gui.PanelMonster = mutant_contents(side, gui, health);
  training_contents(engine, root, side, gui);
  // The pages fill the same area, so all of them start switched off. The loop uses the four
  // handles without a test, so the builders must have run before it.
  for (GameObject* p : {gui.PanelSquade.get(), gui.PanelLocal.get(), gui.PanelMonster.get(), gui.PanelCreater.get()})
    p->SetActive(false);
  // Made after the pages, which stretch over the whole panel, so that it lies on top of them and
  // can be pressed.
  Button* close = hud::icon_button(side, "btn_close", "hud/close", {1, 1}, {-6, -6}, 22, tip(engine, hud_text::kTipClose));
  Ref<GameUI_Scripts> ref = &gui;
  close->onClick.AddListener([ref] {
    if (!ref) return;
    hud::click();
    ref->Press_Close_Panel();
  });
  gui.panel_animator = side_animation(side, gui);
}

// Follows the pointer over a widget that explains itself, after it has rested a moment.
class HudTooltip : public Component {
 public:
  Ref<GameObject> box;
  Ref<Text> text;
  // Runs each frame: finds the widget under the pointer, decides whether its text is due, then
  // sizes and places the box. A frame that fails one of the tests hides the box again.
  void Update() override {
    if (!box || !text) return;
    const Input& in = engine().input();
    // What the pointer is over, not only what it could press: icons explain themselves too.
    hud::TooltipText* t = nullptr;
    // Without a mouse `t` stays null and the box is hidden. Otherwise the search climbs from the
    // object hit through its parents to the nearest TooltipText, so a label inside a button shows
    // the button's text.
    if (in.mouse_present())
      for (GameObject* o = engine().ui().raycast(in.pointer_position()); o && !t; o = o->parent())
        t = o->GetComponent<hud::TooltipText>();
    // The text function is tested before it is called, since calling an empty std::function
    // throws. The pointer must have rested 0.45 seconds, and holding it down hides the box.
    if (!t || !t->text || in.hover_seconds() < 0.45f || in.pointer_held()) {
      box->SetActive(false);
      return;
    }
    // Asked anew in each frame the box is up, so a text that changes meanwhile is shown at its new
    // value and size.
    const std::string s = t->text();
    if (s.empty()) {
      box->SetActive(false);
      return;
    }
    text->text = s;
    Ui& ui = engine().ui();
    // The text wraps at 220. The 14 and 8 added are the insets that build_tooltip gives the label,
    // 7 on the left and right and 4 above and below.
    const Vec2 size = text->preferred_size(ui, 220) + Vec2{14, 8};
    auto* rt = ui::rect(box.get());
    rt->sizeDelta = size;
    // Beside the pointer, kept on the screen.
    const Vec2 canvas = ui.canvas_size();
    // This is the box's top left corner, with y counted upwards from the bottom of the canvas: 12
    // to the right of the pointer and 14 below it.
    Vec2 at = ui.screen_to_canvas(in.pointer_position()) + Vec2{12, -14};
    // On a canvas 800 wide, a box 150 wide with the pointer at 700 would run from 712 to 862. That
    // is past 796, so it moves to 646 and ends 4 before the edge.
    if (at.x + size.x > canvas.x - 4) at.x = canvas.x - 4 - size.x;
    // The box hangs down from `at.y`. With the pointer at 20 and a height of 24 it would reach
    // from 6 to -18, so its top is raised to 28 and its bottom rests at 4.
    if (at.y - size.y < 4) at.y = 4 + size.y;
    rt->anchoredPosition = at;
    box->SetActive(true);
    // Other widgets may have been added to the root since, so the box moves to the end of the
    // order to be drawn over them.
    box->SetAsLastSibling();
  }
};

void build_tooltip(GameObject* root) {
  Image* box = plate(root, "Tooltip", "ui/tooltip", Color{1, 1, 1, 1});
  box->raycastTarget = false;
  auto* rt = ui::rect(&box->gameObject());
  // HudTooltip's arithmetic depends on these: positions count from the bottom left of the canvas,
  // and the pivot is the box's top left corner.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 1};
  Text* text = ui::make_text(&box->gameObject(), "t_tooltip", "", 9);
  ui::rect(&text->gameObject())->stretch(7, 4, 7, 4);
  text->color = kText;
  // The component sits on the root and not on the box, because it switches the box off. On an
  // inactive object its own Update would stop and the box could not come back.
  auto* tt = root->AddComponent<HudTooltip>();
  tt->box = &box->gameObject();
  tt->text = text;
  box->gameObject().SetActive(false);
}

// Builds the whole interface under one root. Both components are added before the builders run,
// since these fill the components' handles as they create the widgets.
GameObject* make_game_ui(Scene& scene, GameObject* parent) {
  Engine& engine = scene.engine();
  GameObject* root = scene.Create("GameUI", parent);
  root->AddComponent<RectTransform>()->stretch();
  // Without a parent the root needs a canvas of its own to be drawn on; under a parent it belongs
  // to the canvas above it.
  if (!parent) root->AddComponent<Canvas>()->sort_order = 10;
  auto* gui = root->AddComponent<GameUI_Scripts>();
  auto* health = root->AddComponent<GameUI_SquadePanel_Scripts>();
  // Nothing is selected yet, so the health display has nothing to update.
  health->enabled = false;
  root->AddComponent<MapDeclutter>();

  // The order matters for drawing: what is made later lies over what is made earlier, so the bars
  // come above the side panel, and the pause sign and the tooltip above both.
  build_side_panel(engine, root, *gui, *health);
  build_top_bar(engine, root, *gui);
  build_bottom_bar(engine, root, *gui);

  Image* sign = plate(root, "pause_sign", "ui/quick_message", Color{1, 1, 1, 1});
  sign->raycastTarget = false;
  // Hangs 6 below the top bar, centred, whatever height the bar has.
  ui::rect(&sign->gameObject())->anchor_at({0.5f, 1}, {0, -hud_layout::kTopBar - 6}, {220, 26});
  Text* sign_text = ui::make_text(&sign->gameObject(), "t_paused", "", 11);
  gui->caption(sign_text, hud_text::kPausedSign);
  ui::rect(&sign_text->gameObject())->stretch(8, 0, 8, 0);
  sign_text->alignment = HAlign::Center;
  sign_text->verticalAlignment = VAlign::Middle;
  sign_text->color = kAmber;
  sign_text->bold = true;
  gui->pause_sign = &sign->gameObject();
  sign->gameObject().SetActive(false);

  build_tooltip(root);
  // The interface's root is older than every panel: it hears the back key only when none is open.
  Ref<GameUI_Scripts> ref = gui;
  panel_kit::on_back_key(root, [ref] {
    if (ref) ref->on_back();
  });
  return root;
}

// Writes the interface's state for the dump section. With no open interface the result is a JSON
// null instead of an object with empty fields.
nlohmann::json dump_hud(Engine& engine) {
  GameUI_Scripts* gui = GameUI_Scripts::of(engine);
  if (!gui) return nullptr;
  nlohmann::json out;
  GameObject* sel = gui->Informer.get();
  // Both branches are spelled out as json, because the conditional needs one common type. A
  // selection that is gone is written as null.
  out["selection"] = sel ? nlohmann::json{{"id", sel->id()}, {"tag", sel->tag}, {"name", sel->name}} : nlohmann::json(nullptr);
  out["Show"] = gui->Show;
  out["shown"] = gui->shown_tag();
  out["old_informer"] = gui->old_informer;
  out["held"] = gui->held();
  out["turbo_unlocked"] = gui->turbo_unlocked;
  if (auto* health = gui->gameObject().GetComponent<GameUI_SquadePanel_Scripts>()) {
    out["health_display"] = health->enabled;
    // The time is written while the cooldown runs and null otherwise, so a reader can tell "no
    // cooldown" from a timer that stands at 0.
    out["heal_cooldown"] = health->IsHealCalldown ? nlohmann::json(health->time_to_heal_calldown) : nlohmann::json(nullptr);
  }
  // Names the object that would hear the back key now, which shows whether a panel has taken it
  // over from the interface's root.
  GameObject* owner = panel_kit::back_key_owner(engine.scene());
  out["back_key_owner"] = owner ? nlohmann::json(owner->name) : nlohmann::json(nullptr);
  return out;
}

}  // namespace

// Needs no engine, so the templates can be registered without the dump section. It also registers
// the templates of the panels that the interface's buttons open.
void register_game_ui_template() {
  Scene::RegisterTemplate("GameUI", make_game_ui);
  register_hud_panel_templates();
}

// The full registration: the templates first, then the "hud" section, which is tied to this
// engine.
void register_game_ui(Engine& engine) {
  register_game_ui_template();
  register_dump_section(engine, "hud", dump_hud);
}

}  // namespace karvell
