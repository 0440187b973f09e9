/*
 * Runs the contacts page of the PDA: cards for the player's living squads and for the open groups,
 * and the scripted talk with a group's leader. Pressing a squad's card selects that squad and
 * closes the PDA, while a group's card opens the dialogue and stores the group in
 * now_group_active, which the later answers act on. A dialogue step usually clears the answer
 * buttons, adds lines to the transcript and puts up the next answers, so the state of the talk
 * lives mostly in those buttons. Asking for help, buying a location and declaring war then change
 * the game through MainScript and close the PDA.
 */
#include "ui/contakt.h"

#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "ui/camera_scroll.h"
#include "ui/game_ui.h"
#include "ui/hud_common.h"
#include "ui/hud_texts.h"
#include "ui/pda_panel.h"
#include "units/squade.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

using namespace platform;
using panel_kit::kAmber;
using panel_kit::kSilver;
using panel_kit::kText;

namespace {

constexpr Color kWarn = Color::rgb(0xFFD24A);
constexpr Color kQuiet = Color{0.75f, 0.75f, 0.72f, 0.35f};
// Cards are placed 85 apart across and 100 apart down, which leaves a gap of 5 both ways.
constexpr Vec2 kCard{80, 95};

std::string speaker(const std::string& name) { return "<color=#FFCB70><size=9>" + name + "</size></color>"; }

}  // namespace

// ---- Cards ----------------------------------------------------------------------------------

void Contakt_Npc_Scripts::Press() {
  if (!page) return;
  hud::click();
  if (MySquade) {
    // The card remembers a warrior, not the squad, so the squad is looked up through its parents
    // at each press. If the warrior is gone by then, the press only clicks.
    Squade_Scripts* squad = MyObjectingame ? MyObjectingame->GetComponentInParent<Squade_Scripts>() : nullptr;
    if (!squad) return;
    if (GameUI_Scripts* gui = GameUI_Scripts::of(engine())) gui->select_squad(*squad);
    if (Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(scene())) cam->LootAtObject(MyObjectingame.get());
    if (page->PanelMain) page->PanelMain->Press_Close_Pda();
    return;
  }
  // The name and portrait are taken from the card's own widgets, so the dialogue shows exactly
  // what the card shows, capitals included.
  page->show_dialogue_panel(GroupIds, t_name_sq ? t_name_sq->text : std::string(), Ic_Sq ? Ic_Sq->sprite : AssetKey());
}

// ---- The page -------------------------------------------------------------------------------

void Contakt_Scripts::Start() {
  // Guards against a second build: build_list removes no old cards and add_card goes on from the
  // last position, so another run would append the same contacts again below.
  if (built_) return;
  built_ = true;
  build_list();
}

// Turns a relation value into the number of the text that describes it. The tests run upwards and
// the first match wins, so their order matters: -451 gives 296, -450 gives 295, -250 gives 294, 0
// gives 297 and 401 gives 300.
int Contakt_Scripts::band_line(int v) {
  if (v < -450) return 296;
  if (v <= -251) return 295;
  if (v <= -1) return 294;
  if (v <= 100) return 297;
  if (v <= 200) return 298;
  if (v <= 400) return 299;
  if (v <= 500) return 300;
  return 301;
}

Contakt_Npc_Scripts* Contakt_Scripts::add_card() {
  // The template is only tested for being set; the card itself is built from code below. Both
  // fields are wired by make_contacts_page, and without them no card can be made.
  if (!card_template || !list_content) return nullptr;
  Button* b = ui::make_button(list_content.get(), "card_" + std::to_string(cards().size()), "", "ui/button");
  GameObject* o = &b->gameObject();
  auto* rt = ui::rect(o);
  // Anchor and pivot sit at the top left, so posx grows to the right and posy becomes more
  // negative with each row.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->sizeDelta = kCard;
  rt->anchoredPosition = {posx, posy};
  auto* card = o->AddComponent<Contakt_Npc_Scripts>();
  card->page = this;
  Image* frame = ui::make_image(o, "frame", "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->raycastTarget = false;
  ui::rect(&frame->gameObject())->anchor_at({0.5f, 1}, {0, -3}, {32, 32});
  Image* portrait = ui::make_image(&frame->gameObject(), "Ic_Sq");
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  ui::rect(&portrait->gameObject())->stretch(2, 2, 2, 2);
  card->Ic_Sq = portrait;
  Text* name = hud::label(o, "t_name_sq", 7, {0.5f, 1}, {0, -37}, {76, 17});
  name->color = kAmber;
  name->bold = true;
  name->alignment = HAlign::Center;
  name->raycastTarget = false;
  card->t_name_sq = name;
  Text* info = hud::label(o, "t_info_sq", 6, {0.5f, 1}, {0, -54}, {76, 32});
  info->color = kSilver;
  info->alignment = HAlign::Center;
  info->raycastTarget = false;
  card->t_info_sq = info;
  const char* icons[] = {"hud/health", "hud/radiation", "hud/hunger"};
  // Runs parallel to `icons`: entry i of both belongs to the same state, and the loop places them
  // at x = -22, 0 and 22.
  Ref<Image>* fields[] = {&card->ic_hp, &card->ic_rad, &card->ic_hun};
  for (int i = 0; i < 3; ++i) {
    Image* ic = ui::make_image(o, std::string("ic_") + std::to_string(i), icons[i], kQuiet);
    ic->preserveAspect = true;
    ic->raycastTarget = false;
    ui::rect(&ic->gameObject())->anchor_at({0.5f, 0}, {-22.0f + 22.0f * static_cast<float>(i), 8}, {14, 14});
    *fields[i] = ic;
  }
  Slider* rel = hud::bar(o, "sl_relative", 500, {0.5f, 0}, {0, 4}, {70, 4}, kAmber);
  // Relations can be negative, so the bar starts at -500 instead of zero; a relation of 0 then
  // stands halfway along it.
  rel->minValue = -500;
  card->sl_relative = rel;
  Ref<Contakt_Npc_Scripts> ref = card;
  b->onClick.AddListener([ref] {
    if (ref) ref->Press();
  });

  // Moves on to the next place. After the fifth card the column returns to 5, the row drops by 100
  // and al_line counts the new row at once, so five cards already give two rows and seven cards
  // give two as well.
  posx += 85;
  countContakt += 1;
  if (countContakt == 5) {
    countContakt = 0;
    posx = 5;
    posy -= 100;
    al_line += 1;
  }
  return card;
}

// Lists the player's own squads first, then the groups that can be talked to. The title and the
// player's name are set before the check for MainScript, because add_line needs the name whatever
// the list holds.
void Contakt_Scripts::build_list() {
  Engine& e = engine();
  MainScript* msc = hud::main_script();
  al_line = 1;
  if (t_title) t_title->text = hud::caps_event(e, 25);
  name_actor = hud::event(366);
  if (!msc) return;
  const int player = msc->player_group_id();
  for (GameObject* o : scene().FindGameObjectsWithTag(kTagSquad)) {
    auto* squad = o->GetComponent<Squade_Scripts>();
    if (!squad || squad->GroupId != player) continue;
    const auto living = squad->living_warriors();
    // Squads without a living warrior get no card; the front() calls below rely on this.
    if (living.empty()) continue;
    Contakt_Npc_Scripts* card = add_card();
    // A failed add_card means the page is not wired, which would be the same for the next squad,
    // so the loop stops rather than skipping one.
    if (!card) break;
    card->MySquade = true;
    card->MyObjectingame = &living.front()->gameObject();
    card->Ic_Sq->sprite = living.front()->IconNPC;
    bool wounded = false;
    // One living warrior below full health is enough to light the health icon for the whole squad.
    for (const Warrior_Scripts* w : living) wounded = wounded || w->Health < kFullHealth;
    card->ic_hp->color = wounded ? kWarn : kQuiet;
    card->ic_rad->color = squad->Radiation > 0 ? kWarn : kQuiet;
    card->ic_hun->color = squad->Hunger > 0 ? kWarn : kQuiet;
    card->t_name_sq->text = hud::caps(e, squad->PlNameSq);
    card->t_info_sq->gameObject().SetActive(false);
    card->sl_relative->gameObject().SetActive(false);
  }
  const Items* items = Loader::itmc;
  for (int g = 0; g < static_cast<int>(msc->AllGC.size()); ++g) {
    Groups_Scripts* group = msc->group(g);
    // The index in AllGC is the group id. Only groups with Open equal to 1 are listed, and the
    // player's own group is left out since its squads already have cards.
    if (!group || group->Open != 1 || g == kCustomGroup || g == player) continue;
    Contakt_Npc_Scripts* card = add_card();
    if (!card) break;
    for (auto* ic : {&card->ic_hp, &card->ic_rad, &card->ic_hun}) (*ic)->gameObject().SetActive(false);
    // The leader's number is checked against the table first; when it is out of range the card
    // keeps the portrait and name it was made with.
    if (items && group->idLeader_npc >= 0 && group->idLeader_npc < static_cast<int>(items->array_all_npc.size())) {
      const Global_npc_class& leader = items->array_all_npc[static_cast<size_t>(group->idLeader_npc)];
      card->Ic_Sq->sprite = leader.Icon;
      card->t_name_sq->text = hud::caps(e, leader.Name);
    }
    card->GroupIds = g;
    // The value is read from the group's side, indexed by the player's group. Without a valid
    // player id it counts as 0, which band_line puts in the 0 to 100 band.
    const int v = player >= 0 && player < kGroupCount ? group->Relative[static_cast<size_t>(player)] : 0;
    card->t_info_sq->text =
        hud::caps(e, hud::event(243) + " " + group->RpNameGroups + "\n" + hud::event(216) + ": " + hud::event(band_line(v)));
    card->sl_relative->SetValueWithoutNotify(static_cast<float>(v));
    card->SlidColor = msc->GetColorToActor(g);
    if (GameObject* fill = card->sl_relative->fillRect.get()) fill->GetComponent<Image>()->color = card->SlidColor;
  }
  // The cards are placed by hand, so no layout sizes the content and the scroll range must be set
  // here: two rows give 2 * 105 = 210.
  if (list_content)
    if (auto* rt = ui::rect(list_content.get())) rt->sizeDelta.y = 105.0f * static_cast<float>(al_line);
}

// Reads the cards from the content's children instead of keeping a second list that could fall out
// of step with the scene.
std::vector<Contakt_Npc_Scripts*> Contakt_Scripts::cards() const {
  std::vector<Contakt_Npc_Scripts*> out;
  if (list_content)
    for (GameObject* c : list_content->children())
      if (auto* card = c->GetComponent<Contakt_Npc_Scripts>(); card && !c->destroyed()) out.push_back(card);
  return out;
}

// ---- The dialogue ---------------------------------------------------------------------------

void Contakt_Scripts::add_line(bool player, const std::string& text) {
  if (!t_dialogue_text) return;
  t_dialogue_text->text += "\n\n" + speaker(player ? name_actor : name_dialog_npc) + "\n" + text;
  // The newest line shows: the transcript scrolls to its end.
  if (auto* view = t_dialogue_text->gameObject().GetComponentInParent<ScrollRect>()) {
    // The layout has to run before the scroll position is set; otherwise the view would go to the
    // end of the old, shorter text.
    engine().ui().layout();
    view->set_verticalNormalizedPosition(0);
  }
}

// Adds one answer to the end of the row. The listener checks the page before it runs `action`,
// which is why the actions passed in may use their own `self` without a test.
Button* Contakt_Scripts::add_button(const std::string& label, std::function<void()> action, bool usable) {
  if (!button_row) return nullptr;
  Ref<Text> caption;
  Button* b = panel_kit::labelled_button(button_row.get(), "answer_" + std::to_string(buttons().size()), {0.5f, 1}, {0, 0},
                                         {150, 24}, caption);
  caption->text = hud::caps(engine(), label);
  caption->fontSize = 8;
  ui::rect(&caption->gameObject())->stretch(6, 0, 6, 0);
  b->interactable = usable;
  Ref<Contakt_Scripts> self = this;
  b->onClick.AddListener([self, action] {
    if (!self) return;
    hud::click();
    action();
  });
  return b;
}

std::vector<Button*> Contakt_Scripts::buttons() const {
  std::vector<Button*> out;
  if (button_row)
    for (GameObject* c : button_row->children())
      if (auto* b = c->GetComponent<Button>(); b && !c->destroyed()) out.push_back(b);
  return out;
}

// Usually called from inside the click of one of these very buttons, so that button must outlive
// the call; the delayed destruction allows it.
void Contakt_Scripts::clear_buttons() {
  for (Button* b : buttons()) {
    // Out of the list's layout at once; the objects go at the end of the frame.
    b->gameObject().SetActive(false);
    scene().Destroy(&b->gameObject());
  }
}

void Contakt_Scripts::close_pda() {
  if (PanelMain) PanelMain->Press_Close_Pda();
}

// Starts a fresh talk: old answers go first, and the transcript is assigned rather than appended
// to, so nothing of the previous leader's talk remains.
void Contakt_Scripts::show_dialogue_panel(int group, const std::string& name, const AssetKey& portrait) {
  Engine& e = engine();
  MainScript* msc = hud::main_script();
  clear_buttons();
  name_dialog_npc = name;
  now_group_active = group;
  if (ic_dealog_legend) ic_dealog_legend->sprite = portrait;
  const Loader* l = Loader::lngc.get();
  const std::string group_name =
      l && group >= 0 && group < static_cast<int>(l->GroupsName.size()) ? l->GroupsName[static_cast<size_t>(group)] : std::string();
  if (t_dialog_legend_status) t_dialog_legend_status->text = hud::caps(e, hud::event(7) + " " + group_name);
  if (t_dialog_legend_name) t_dialog_legend_name->text = name;
  // Only a relation result of 1 opens the menu. Any other result, or no MainScript, gives a single
  // line and one answer that cannot be pressed.
  if (msc && msc->GetRelSq(group) == 1) {
    if (t_dialogue_text) t_dialogue_text->text = speaker(name) + "\n" + hud::event(249);
    start_buttons();
  } else {
    if (t_dialogue_text) t_dialogue_text->text = speaker(name) + "   " + hud::event(75);
    add_button(hud::event(365), [] {}, false);
  }
  if (panel_dialogue) panel_dialogue->SetActive(true);
}

// The root menu, to which refusals and cancelled branches return. It only appends, so the callers
// clear the row beforehand.
void Contakt_Scripts::start_buttons() {
  Ref<Contakt_Scripts> self = this;
  add_button(hud::event(269), [self] { self->press_dialogue_call_help_sq(); });
  add_button(hud::event(129), [self] { self->press_dialogue_buylocal(); });
  add_button(hud::event(268), [self] { self->press_dialogue_war(); });
  add_button(hud::event(46), [self] { self->press_close_dialogue_panel(); });
}

void Contakt_Scripts::press_dialogue_call_help_sq() {
  clear_buttons();
  add_line(true, hud::event(274));
  add_line(false, hud::event(281));
  Ref<Contakt_Scripts> self = this;
  for (Local_Scripts* l : sim::locals()) {
    if (!l) continue;
    // The listener keeps the id, not the pointer, and the location is looked up again when the
    // answer is pressed.
    const int id = l->LocalId;
    add_button(l->NameLocal, [self, id] { self->press_dialogue_helo_local(id); });
  }
  add_button(hud::event(311), [self] { self->press_dialogue_cancell_help(); });
}

void Contakt_Scripts::press_dialogue_cancell_help() {
  clear_buttons();
  start_buttons();
  add_line(true, hud::event(311));
  add_line(false, hud::event(312));
}

void Contakt_Scripts::press_dialogue_helo_local(int local_id) {
  clear_buttons();
  get_help(local_id);
}

// Sends up to kHelpers squads of the group in the dialogue to the location. Two cases end in a
// refusal: the wait since the last request is not over, or no squad could be sent.
void Contakt_Scripts::get_help(int local_id) {
  MainScript* msc = hud::main_script();
  Local_Scripts* local = sim::local(local_id);
  if (!msc || !local) return;
  Ref<Contakt_Scripts> self = this;
  auto refuse = [&] {
    add_line(false, hud::event(272));
    add_button(hud::event(313), [self] { self->press_dialogue_ok_help_no(); });
  };
  const float now = static_cast<float>(engine().time.time);
  // The time is kept in MainScript, so opening the page anew does not shorten the wait. A request
  // made exactly at its end is still refused.
  if (now <= msc->last_time_buy_warrior + kHelpWait) {
    refuse();
    return;
  }
  // Stamped before the search for squads, so a request that finds nobody to send starts the wait
  // too.
  msc->last_time_buy_warrior = now;
  const Vec2 to = map_to_ground(local->gameObject().position());
  int sent = 0;
  for (GameObject* o : scene().FindGameObjectsWithTag(kTagSquad)) {
    // Squads are taken in the order the scene returns them, not by distance, and those without
    // warriors do not use up a place.
    if (sent == kHelpers) break;
    auto* squad = o->GetComponent<Squade_Scripts>();
    if (!squad || squad->GroupId != now_group_active || squad->warrior_count() == 0) continue;
    squad->SquadeMoveStart({to.x, 0, to.y});
    ++sent;
  }
  if (sent == 0) {
    refuse();
    return;
  }
  msc->SendFastMessage(msc->time_header() + hud::event(271));
  close_pda();
}

void Contakt_Scripts::press_dialogue_ok_help_no() {
  clear_buttons();
  add_line(true, hud::event(313));
  start_buttons();
}

void Contakt_Scripts::press_dialogue_buylocal() {
  clear_buttons();
  add_line(true, hud::event(314));
  add_line(false, hud::event(315));
  get_list_locals();
}

// Kept apart from press_dialogue_buylocal so that the list can be shown again after a wrong choice
// without repeating the opening lines.
void Contakt_Scripts::get_list_locals() {
  Ref<Contakt_Scripts> self = this;
  for (Local_Scripts* l : sim::locals()) {
    if (!l) continue;
    const int id = l->LocalId;
    add_button(l->NameLocal, [self, id] { self->press_dialogue_tolocal(id); });
  }
  add_button(hud::event(318), [self] { self->press_dialogue_cancell_buylocal(); });
}

void Contakt_Scripts::press_dialogue_tolocal(int local_id) {
  Local_Scripts* local = sim::local(local_id);
  // Checked before the row is cleared, so a location that no longer exists leaves the present
  // answers standing.
  if (!local) return;
  clear_buttons();
  // Remembered for the agreeing answer, which takes no argument and reads the location from here.
  selected_local_to_buy = local_id;
  add_line(true, local->NameLocal + ". " + hud::event(319));
  Ref<Contakt_Scripts> self = this;
  // A group sells only what it holds itself, and not a location whose Base is 1. For one held by
  // somebody else the talk offers the list again.
  if (local->IdGpCapture == now_group_active) {
    if (local->Base == 1) {
      add_line(false, hud::event(368));
    } else {
      add_line(false, hud::event(338));
      // For whole amounts this means at least kBuyPrice: one unit less gives the dead answer, the
      // exact price the live one.
      if (hud::player_money() > kBuyPrice - 1)
        add_button(hud::event(367), [self] { self->press_dialogue_localbuy_agree(); });
      else
        add_button(hud::event(30), [] {}, false);
    }
  } else {
    add_line(false, hud::event(326));
    add_button(hud::event(339), [self] {
      self->clear_buttons();
      self->get_list_locals();
    });
  }
  add_button(hud::event(318), [self] { self->press_dialogue_cancell_buylocal(); });
}

void Contakt_Scripts::press_dialogue_localbuy_agree() {
  MainScript* msc = hud::main_script();
  Local_Scripts* local = sim::local(selected_local_to_buy);
  // Looked up and tested again, since the money or the location may have changed between the offer
  // and this press.
  if (!msc || !local || hud::player_money() <= kBuyPrice - 1) return;
  const int player = msc->player_group_id();
  msc->AddMoney(-kBuyPrice, player);
  // A purchase is no capture: only the owner changes (no counts, base, experience or payment),
  // and the seller's commander is not told.
  local->IdGpCapture = player;
  msc->SendFastMessage(msc->time_header() + hud::event(364));
  if (Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(scene())) cam->LootAtObject(&local->gameObject());
  local->GetColor(msc->GetColorToActor(player));
  msc->AddInf(sim::influence_share());
  msc->Add_New_Message_in_Histroy(hud::event(209) + " " + local->NameLocal);
  close_pda();
}

void Contakt_Scripts::press_dialogue_cancell_buylocal() {
  clear_buttons();
  add_line(true, hud::event(318));
  add_line(false, hud::event(325));
  start_buttons();
}

// Only asks for confirmation; war is declared by the first of the two answers, and the second
// leads back to the root menu.
void Contakt_Scripts::press_dialogue_war() {
  clear_buttons();
  add_line(true, hud::event(273));
  add_line(false, hud::event(275));
  Ref<Contakt_Scripts> self = this;
  add_button(hud::event(276), [self] { self->press_dialogue_make_war(); });
  add_button(hud::event(279), [self] { self->press_dialogue_no_war(); });
}

void Contakt_Scripts::press_dialogue_make_war() {
  MainScript* msc = hud::main_script();
  if (!msc || now_group_active == kNone) return;
  msc->go_to_war(now_group_active);
  msc->SendFastMessage(msc->time_header() + hud::event(288));
  close_pda();
}

void Contakt_Scripts::press_dialogue_no_war() {
  clear_buttons();
  add_line(true, hud::event(279));
  add_line(false, hud::event(280));
  start_buttons();
}

void Contakt_Scripts::press_close_dialogue_panel() {
  // Only hides the window. Its transcript and answers stay until show_dialogue_panel replaces
  // them.
  if (panel_dialogue) panel_dialogue->SetActive(false);
}

// ---- Widgets ----------------------------------------------------------------------------------

Contakt_Scripts* make_contacts_page(GameObject& page, pda_panel_Scripts& pda) {
  auto* c = page.AddComponent<Contakt_Scripts>();
  c->PanelMain = &pda;
  Text* title = hud::label(&page, "t_title", 10, {0, 1}, {0, 0}, {300, 14});
  title->color = kSilver;
  c->t_title = title;
  // Made without a list layout because add_card sets each card's position itself; the transcript
  // and the answers below do use one.
  ScrollRect* list = ui::make_scroll_view(&page, "list", /*list=*/false);
  ui::rect(&list->gameObject())->stretch(0, 0, 0, 18);
  list->gameObject().GetComponent<Image>()->color = Color{0.04f, 0.05f, 0.04f, 0.75f};
  c->list_content = list->content.get();
  c->card_template = &list->gameObject();

  // The dialogue covers the list: the leader on the left, the transcript, the answers.
  // Opaque: the cards behind must not show through the transcript.
  Image* window = ui::make_image(&page, "panel_dialogue", "", Color::rgb(0x101209));
  GameObject* d = &window->gameObject();
  // The same inset as the list, so the window covers it exactly and leaves the 18 at the top for
  // the title.
  ui::rect(d)->stretch(0, 0, 0, 18);
  c->panel_dialogue = d;
  Image* frame = ui::make_image(d, "frame", "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->raycastTarget = false;
  ui::rect(&frame->gameObject())->anchor_at({0, 1}, {10, -10}, {96, 96});
  Image* portrait = ui::make_image(&frame->gameObject(), "ic_dealog_legend");
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  ui::rect(&portrait->gameObject())->stretch(3, 3, 3, 3);
  c->ic_dealog_legend = portrait;
  Text* name = hud::label(d, "t_dialog_legend_name", 10, {0, 1}, {10, -112}, {120, 30});
  name->color = kAmber;
  name->bold = true;
  c->t_dialog_legend_name = name;
  Text* status = hud::label(d, "t_dialog_legend_status", 8, {0, 1}, {10, -144}, {120, 30});
  status->color = kSilver;
  c->t_dialog_legend_status = status;

  ScrollRect* transcript = ui::make_scroll_view(d, "transcript", /*list=*/true);
  ui::rect(&transcript->gameObject())->anchor_at({0, 1}, {140, -8}, {228, 266});
  transcript->gameObject().GetComponent<Image>()->color = Color{0.03f, 0.035f, 0.03f, 0.9f};
  if (auto* layout = transcript->content->GetComponent<LayoutGroup>()) {
    layout->padLeft = layout->padRight = 8;
    layout->padTop = layout->padBottom = 6;
  }
  Text* text = ui::make_text(transcript->content.get(), "t_dialogue_text", "", 9);
  // The text grows with each line added, which gives the scroll view its length.
  text->fit_height = true;
  text->color = kText;
  c->t_dialogue_text = text;

  ScrollRect* answers = ui::make_scroll_view(d, "answers", /*list=*/true);
  ui::rect(&answers->gameObject())->anchor_at({1, 1}, {-6, -8}, {160, 266});
  answers->gameObject().GetComponent<Image>()->color = Color{0, 0, 0, 0};
  if (auto* layout = answers->content->GetComponent<LayoutGroup>()) {
    layout->spacing = 4;
    // Side padding of 4 each way around the 150 wide answers makes 158, which fits the 160 of the
    // view.
    layout->padLeft = layout->padRight = 4;
  }
  // clear_buttons removes the buttons found in this row, so the back button is put on the window
  // instead and survives each step.
  c->button_row = answers->content.get();
  c->button_template = answers->content.get();
  // Every dialogue has a way back to the list, the hostile one too, whose only answer is dead.
  Ref<Text> back_label;
  Button* back = panel_kit::labelled_button(d, "btn_back", {0, 0}, {10, 10}, {120, 24}, back_label, true);
  back_label->text = hud::caps_event(page.engine(), hud_text::kBack);
  back_label->fontSize = 9;
  back->gameObject().AddComponent<hud::TooltipText>()->text = [] { return hud::event(hud_text::kBack) + " (Esc)"; };
  hud::on_click(back, c, &Contakt_Scripts::press_close_dialogue_panel);
  d->SetActive(false);
  return c;
}

}  // namespace karvell
