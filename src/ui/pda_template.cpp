// The PDA's widgets: the frame with its header (time, money, population, the advertisement
// button), the four tabs and their pages; the roster page with its rank buttons, the composition
// and the mercenaries.
#include "encounters/journal_panel.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "ui/contakt.h"
#include "ui/hud_common.h"
#include "ui/hud_texts.h"
#include "ui/pda_panel.h"
#include "ui/task_panel.h"
#include "world/content_store.h"

namespace karvell {

namespace {

using namespace platform;
using panel_kit::kAmber;
using panel_kit::kSilver;
using panel_kit::kText;

// Both pages' layouts hang on this size. page_object takes 28 off each side, so a page is 544
// wide, and 26 off the bottom and 72 off the top, so it is 298 high. The columns of the roster and
// task pages are set in fixed numbers to suit, so a new box size means redoing them.
constexpr Vec2 kBox{600, 396};

Text* text_at(GameObject* parent, const std::string& name, float size, Vec2 anchor, Vec2 offset, Vec2 box,
              Color colour = kText) {
  Text* t = hud::label(parent, name, size, anchor, offset, box);
  t->color = colour;
  return t;
}

// Some of these icons lie on buttons, so the image takes no raycasts; otherwise it would catch the
// click meant for the button under it.
Image* icon_at(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset, float size,
               Color colour = kText) {
  Image* img = ui::make_image(parent, name, sprite, colour);
  img->preserveAspect = true;
  img->raycastTarget = false;
  ui::rect(&img->gameObject())->anchor_at(anchor, offset, {size, size});
  return img;
}

// The top inset of 72 is where the tabs end: they start 50 down and are 22 high. Moving or
// resizing the tabs means changing it too.
GameObject* page_object(GameObject* parent, const std::string& name) {
  GameObject* p = ui::create(parent, name);
  ui::rect(p)->stretch(28, 26, 28, 72);
  return p;
}

// A tab: the open one cannot be pressed, but its label stays bright (it is the open one, not an
// unavailable one), so it is no dimming panel button.
Button* tab(GameObject* box, const std::string& name, int index, Ref<Text>& caption) {
  Button* b = ui::make_button(box, name, "", "ui/tab");
  ui::rect(&b->gameObject())->anchor_at({0, 1}, {30.0f + 124.0f * static_cast<float>(index), -50}, {120, 22});
  // The label is looked up by its child name and used without a test, so make_button must have
  // made a child called "Text". The caption goes back to the caller through the reference, still
  // without words.
  caption = b->gameObject().FindChild("Text")->GetComponent<Text>();
  caption->color = kText;
  caption->bold = true;
  b->highlightedSprite = "ui/tab_active";
  b->pressedSprite = "ui/tab_active";
  b->disabledSprite = "ui/tab_active";
  b->disabledColor = {1, 1, 1, 1};
  caption->fontSize = 9;
  return b;
}

// T is deduced from both the owner and the method, so the two must name the same class; a method
// inherited from a base would not compile here without a cast.
template <class T>
void listen(Button* b, T* owner, void (T::*fn)()) {
  hud::on_click(b, owner, fn);
}

// Builds one rank's button and the component that drives it. The component gets its rank, its
// roster and its widgets here, while the name text goes out through name_field, because the roster
// holds it and not the button. Name, stats, price and portrait are left blank.
Pda_Warrior_Scripts* rank_button(Engine& engine, GameObject* parent, Pda_SquadePanel_Scripts& roster, int rank, Vec2 at,
                                 Ref<Text>& name_field) {
  Button* b = ui::make_button(parent, "rank_" + std::to_string(rank), "", "ui/button");
  ui::rect(&b->gameObject())->anchor_at({0, 1}, at, {128, 116});
  GameObject* o = &b->gameObject();
  auto* w = o->AddComponent<Pda_Warrior_Scripts>();
  w->WarriorId = rank;
  w->MainPanelSq = &roster;
  // With the store not ready, or no definition for this rank, NeedGroupsLevel keeps its default of
  // 0. The loop does not stop at a match, so of two definitions for one rank the later wins.
  ContentStore& store = engine.service<ContentStore>();
  if (store.ready())
    for (const RankButtonDef& def : store.content().interface.rank_buttons)
      if (def.WarriorId == rank) w->NeedGroupsLevel = def.NeedGroupsLevel;

  // The shade and its icon take no raycasts, so a press on a locked rank still reaches the button
  // beneath and its Prss_to_Warrior listener.
  Image* lock = ui::make_image(o, "BlockPanel", "ui/panel_plain", Color{0.05f, 0.05f, 0.05f, 0.72f});
  lock->type = Image::Type::Sliced;
  lock->raycastTarget = false;
  ui::rect(&lock->gameObject())->stretch(3, 3, 3, 3);
  icon_at(&lock->gameObject(), "ic_lock", "hud/lock", {1, 1}, {-6, -6}, 18, kAmber);
  w->BlockPanel = &lock->gameObject();

  Image* frame = ui::make_image(o, "portrait_frame", "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->raycastTarget = false;
  ui::rect(&frame->gameObject())->anchor_at({0, 1}, {6, -6}, {38, 38});
  Image* portrait = ui::make_image(&frame->gameObject(), "ic_rank");
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  ui::rect(&portrait->gameObject())->stretch(2, 2, 2, 2);
  w->ic_rank = portrait;
  Text* name = text_at(o, "t_name", 9, {0, 1}, {48, -8}, {76, 30}, kAmber);
  name->bold = true;
  name_field = name;
  Text* stats = text_at(o, "t_stat_warrior", 7.5f, {0, 1}, {6, -48}, {118, 44});
  stats->lineSpacing = 1.05f;
  w->t_stat_warrior = stats;
  Text* price = text_at(o, "t_price", 9, {0, 0}, {6, 4}, {118, 16});
  price->bold = true;
  w->t_price = price;
  for (Text* t : {name, stats, price}) t->raycastTarget = false;
  listen(b, w, &Pda_Warrior_Scripts::Prss_to_Warrior);
  return w;
}

// Adds the roster component first, since the listeners and the rank buttons made below keep a
// reference to it. Two areas then share the space under the page switches: the ranks with the
// composition, and the mercenaries. Only the first is left visible, and the switches are set to
// match.
void roster_page(Engine& engine, GameObject* page, pda_panel_Scripts& pda) {
  auto* roster = page->AddComponent<Pda_SquadePanel_Scripts>();
  roster->PanelMain = &pda;

  // Page switches: the one of the page shown cannot be pressed and looks chosen.
  auto page_switch = [&](const std::string& name, float x, Ref<Text>& caption) {
    Button* b = ui::make_button(page, name, "", "ui/button");
    ui::rect(&b->gameObject())->anchor_at({0, 1}, {x, 0}, {150, 20});
    caption = b->gameObject().FindChild("Text")->GetComponent<Text>();
    caption->color = kText;
    b->disabledColor = {1, 1, 1, 1};
    b->disabledSprite = "ui/button_highlight";
    return b;
  };
  Button* mine = page_switch("Btn_squademy_open", 0, roster->t_btn_warriorspanelshow);
  Button* mercs = page_switch("btn_merc_open", 154, roster->t_btn_mercpanelshow);
  roster->t_btn_warriorspanelshow->fontSize = 9;
  roster->t_btn_mercpanelshow->fontSize = 9;
  mine->interactable = false;
  roster->Btn_squademy_open = mine;
  roster->btn_merc_open = mercs;
  listen(mine, roster, &Pda_SquadePanel_Scripts::Press_Show_MySquadePanel);
  listen(mercs, roster, &Pda_SquadePanel_Scripts::Press_Show_MercSquadePanel);

  // Ranks, two by two.
  GameObject* ranks = ui::create(page, "Panel_Squade");
  ui::rect(ranks)->anchor_at({0, 1}, {0, -26}, {262, 274});
  roster->Panel_Squade = ranks;
  Text* heading = text_at(ranks, "t_recruit", 9, {0, 1}, {0, 0}, {262, 14}, kSilver);
  heading->text = hud::caps_event(engine, 283);
  // Indexed by rank, so the order novic, regular, veteran, master must stay that of WarriorId 0 to
  // 3.
  Ref<Text>* names[] = {&roster->t_name_novic, &roster->t_name_regular, &roster->t_name_veteran, &roster->t_name_master};
  for (int r = 0; r < 4; ++r) {
    // The column is r % 2 and the row r / 2: rank 3 lands at x 134 and y -18 - 122 = -140. With
    // buttons of 128 by 116 that leaves gaps of 6, and the second column ends at 262, the width of
    // the panel.
    const Vec2 at{static_cast<float>(r % 2) * 134.0f, -18.0f - static_cast<float>(r / 2) * 122.0f};
    roster->ArrayWarriorBtn[static_cast<size_t>(r)] = rank_button(engine, ranks, *roster, r, at, *names[r]);
  }

  // The squad being composed.
  GameObject* create = ui::create(page, "Panel_sq_create");
  ui::rect(create)->anchor_at({1, 1}, {0, -26}, {272, 274});
  roster->Panel_sq_create = create;
  Image* well = ui::make_image(create, "well", "ui/panel_plain", Color{0.04f, 0.05f, 0.04f, 0.75f});
  well->type = Image::Type::Sliced;
  well->raycastTarget = false;
  ui::rect(&well->gameObject())->stretch();
  Text* title = text_at(create, "t_name_new_squade", 9.5f, {0, 1}, {8, -6}, {256, 34}, kAmber);
  title->bold = true;
  roster->t_name_new_squade = title;
  // Places are 56 wide at a step of 64, so place 3 runs from 202 to 258 within the panel's 272.
  // The icon of place i is SquadeWarriorCreater[i], and a click passes the same i to
  // Press_to_clean_warrior, so the two must keep one order.
  for (int i = 0; i < 4; ++i) {
    Button* place = ui::make_button(create, "place_" + std::to_string(i), "", "ui/slot");
    ui::rect(&place->gameObject())->anchor_at({0, 1}, {10.0f + 64.0f * static_cast<float>(i), -44}, {56, 56});
    Image* icon = ui::make_image(&place->gameObject(), "icon", roster->NulSq);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    ui::rect(&icon->gameObject())->stretch(3, 3, 3, 3);
    roster->SquadeWarriorCreater[static_cast<size_t>(i)] = icon;
    Ref<Pda_SquadePanel_Scripts> ref = roster;
    place->onClick.AddListener([ref, i] {
      if (ref) ref->Press_to_clean_warrior(i);
    });
  }
  Text* weapons = text_at(create, "t_weapon_new_squade", 9, {0, 1}, {10, -108}, {252, 110});
  roster->t_weapon_new_squade = weapons;
  Button* queue = panel_kit::labelled_button(create, "btn_create_new_squade", {0.5f, 0}, {0, 8}, {220, 28}, roster->t_btn_queue, true);
  icon_at(&queue->gameObject(), "icon", "hud/hire", {0, 0.5f}, {8, 0}, 18);
  roster->t_btn_queue->text = hud::caps_event(engine, hud_text::kQueueSquad);
  roster->t_btn_queue->fontSize = 10;
  // Starts unpressable, in step with NowCreatedSquade, which begins as empty_composition().
  queue->interactable = false;
  roster->btn_create_new_squade = queue;
  listen(queue, roster, &Pda_SquadePanel_Scripts::Prss_Button_Create_New);

  // Mercenaries.
  GameObject* merc = ui::create(page, "Panel_Merc");
  ui::rect(merc)->stretch(0, 0, 0, 26);
  roster->Panel_Merc = merc;
  Text* merc_title = text_at(merc, "t_mercPanel_label", 11, {0, 1}, {0, -2}, {400, 18}, kAmber);
  merc_title->bold = true;
  roster->t_mercPanel_label = merc_title;
  // Four slots are the fallback while the content store is not ready. At a step of 72, seven slots
  // end at 496 and an eighth would end at 568, past the page's 544. A count of zero leaves
  // ArrayMercs empty.
  int slots = 4;
  ContentStore& store = engine.service<ContentStore>();
  if (store.ready()) slots = store.content().mercenaries.slots;
  for (int n = 0; n < slots; ++n) {
    Button* slot = ui::make_button(merc, "merc_" + std::to_string(n), "", "ui/slot");
    ui::rect(&slot->gameObject())->anchor_at({0, 1}, {static_cast<float>(n) * 72.0f, -26}, {64, 64});
    Image* icon = ui::make_image(&slot->gameObject(), "icon", roster->NulSq);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    ui::rect(&icon->gameObject())->stretch(4, 4, 4, 4);
    Ref<Pda_SquadePanel_Scripts> ref = roster;
    slot->onClick.AddListener([ref, n] {
      if (ref) ref->Press_to_MercSquade(n);
    });
    roster->ArrayMercs.emplace_back(slot);
  }
  roster->t_merc_null = text_at(merc, "t_merc_null", 10, {0, 1}, {0, -96}, {500, 18}, kSilver);
  roster->t_merc_null->text = hud::caps_event(engine, 284);
  GameObject* target = ui::create(merc, "subPanel_merc_target");
  ui::rect(target)->anchor_at({0, 1}, {0, -124}, {544, 130});
  roster->subPanel_merc_target = target;
  Text* target_title = text_at(target, "t_subpanel_label_tartget", 10, {0, 1}, {0, 0}, {400, 16}, kAmber);
  target_title->bold = true;
  roster->t_subpanel_label_tartget = target_title;
  Text* caption = text_at(target, "t_droplist_caption", 9, {0, 1}, {0, -22}, {300, 14}, kSilver);
  caption->text = hud::caps_event(engine, 147);
  Dropdown* drop = ui::make_dropdown(target, "DroplistLocals", {});
  ui::rect(&drop->gameObject())->anchor_at({0, 1}, {0, -40}, {260, 24});
  drop->gameObject().GetComponent<Image>()->sprite = "ui/dropdown";
  drop->gameObject().GetComponent<Image>()->type = Image::Type::Sliced;
  drop->gameObject().GetComponent<Image>()->color = {1, 1, 1, 1};
  drop->maxListHeight = 150;
  roster->DroplistLocals = drop;
  Ref<Pda_SquadePanel_Scripts> ref = roster;
  // The chosen index is dropped: SelectLocalIndpl takes no argument, so it has to get the choice
  // from elsewhere, such as the dropdown kept in DroplistLocals.
  drop->onValueChanged.AddListener([ref](int) {
    if (ref) ref->SelectLocalIndpl();
  });
  Button* deploy = panel_kit::labelled_button(target, "btn_create_merc_squade", {0, 1}, {280, -40}, {170, 26},
                                              roster->t_btn_create_merc, true);
  deploy->interactable = false;
  roster->btn_create_merc_squade = deploy;
  listen(deploy, roster, &Pda_SquadePanel_Scripts::Press_Create_MercSquade);
  // The two are hidden separately. Showing Panel_Merc again does not bring up the target panel
  // inside it, which needs a SetActive of its own.
  target->SetActive(false);
  merc->SetActive(false);
}

// The builder behind the "PdaPanel" template. The controller goes on the root before the pages are
// made, since the task, roster and contacts pages take it as a back link. The pages are filled
// while still active and hidden together at the end. The tab captions, time, money and population
// get no words here.
GameObject* make_pda(Scene& scene, GameObject* parent) {
  Engine& engine = scene.engine();
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "PdaPanel", kBox, "ui/pda_frame");
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* frame = box->GetComponent<Image>();
  frame->slice_border = 26;
  frame->slice_source = 44;
  auto* pda = root->AddComponent<pda_panel_Scripts>();

  // Header: time, money, population; the advertisement; close.
  icon_at(box, "ic_time", "hud/clock", {0, 1}, {30, -20}, 14, kSilver);
  Text* time = text_at(box, "t_time", 11, {0, 1}, {48, -20}, {50, 16});
  time->bold = true;
  pda->t_time = time;
  icon_at(box, "ic_money", "hud/money", {0, 1}, {104, -20}, 16, kAmber);
  Text* money = text_at(box, "t_money", 11, {0, 1}, {122, -20}, {120, 16});
  money->bold = true;
  money->wrap = false;
  pda->t_money = money;
  icon_at(box, "ic_population", "hud/population", {0, 1}, {246, -20}, 16, kSilver);
  Text* population = text_at(box, "t_label_population", 11, {0, 1}, {266, -20}, {60, 16});
  population->bold = true;
  pda->t_label_population = population;
  Button* ad = panel_kit::labelled_button(box, "btn_watchad_5k", {1, 1}, {-58, -16}, {176, 22}, pda->t_label_watch_ad, true);
  icon_at(&ad->gameObject(), "icon", "hud/ad", {0, 0.5f}, {6, 0}, 16, kAmber);
  ui::rect(&pda->t_label_watch_ad->gameObject())->stretch(24, 0, 4, 0);
  pda->t_label_watch_ad->fontSize = 9;
  pda->btn_watchad_5k = ad;
  listen(ad, pda, &pda_panel_Scripts::press_watch_ad_5k);
  Button* close = hud::icon_button(box, "btn_close", "hud/close", {1, 1}, {-26, -14}, 26,
                                   [] { return hud::event(hud_text::kTipClose); });
  listen(close, pda, &pda_panel_Scripts::Press_Close_Pda);

  Button* info = tab(box, "btn_info", 0, pda->t_btn_info);
  Button* squads = tab(box, "btn_squades", 1, pda->t_sq_btn_create);
  Button* contacts = tab(box, "btn_contact", 2, pda->t_btn_contact);
  Button* journal = tab(box, "btn_journal", 3, pda->t_btn_journal);
  pda->btn_info = info;
  pda->btn_squades = squads;
  pda->btn_contact = contacts;
  pda->btn_journal = journal;
  listen(info, pda, &pda_panel_Scripts::press_info_panel);
  listen(squads, pda, &pda_panel_Scripts::press_squades_panel);
  listen(contacts, pda, &pda_panel_Scripts::press_contact_panel);
  listen(journal, pda, &pda_panel_Scripts::press_journal_panel);

  GameObject* page_info = page_object(box, "panel_info");
  GameObject* page_squads = page_object(box, "panel_squades");
  GameObject* page_contacts = page_object(box, "panel_contact");
  GameObject* page_journal = page_object(box, "panel_journal");
  pda->panel_info = page_info;
  pda->panel_squades = page_squads;
  pda->panel_contact = page_contacts;
  pda->panel_journal = page_journal;
  make_task_page(*page_info, *pda);
  roster_page(engine, page_squads, *pda);
  Ref<Contakt_Scripts> contacts_page = make_contacts_page(*page_contacts, *pda);
  create_journal(*page_journal);
  // No page is open after building: all four are hidden, and current_panel and current_button stay
  // unset, so a tab has to be opened before the PDA shows any content.
  for (GameObject* p : {page_info, page_squads, page_contacts, page_journal}) p->SetActive(false);

  Ref<pda_panel_Scripts> ref = pda;
  // While an advertisement is showing, the key does nothing here. The dialogue is tested with
  // activeInHierarchy and not by its own flag, so one left open on a contacts page that is now
  // hidden does not take the key: from another tab the PDA closes at once.
  panel_kit::on_back_key(root, [ref, contacts_page] {
    if (!ref || hud::ad_showing()) return;
    // An open dialogue steps back to the contact list first, as its back button does.
    if (contacts_page && contacts_page->panel_dialogue && contacts_page->panel_dialogue->activeInHierarchy())
      contacts_page->press_close_dialogue_panel();
    else
      ref->Press_Close_Pda();
  });
  panel_kit::add_open_animation(root);
  return root;
}

}  // namespace

// Only the whole PDA is registered by name; its pages are built inside make_pda. This must run
// before a scene is asked for "PdaPanel".
void register_pda_template() { Scene::RegisterTemplate("PdaPanel", make_pda); }

}  // namespace karvell
