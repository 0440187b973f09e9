// The journal's widgets: the tab column on the left (history, then the six kinds of the
// encyclopedia), and on the right either the history list or the encyclopedia's list with its
// description box. The stand-alone panel puts the same journal into a modal box with a close
// button.
#include "encounters/journal_panel.h"
#include "items/item_view.h"
#include "kit/panel_kit.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "world/content_store.h"
#include "world/loader.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

// The step leaves 30 - 26 = 4 units between tabs.
constexpr float kTabW = 150, kTabH = 26, kTabStep = 30;
constexpr float kListW = 210;
constexpr Color kDim = Color::rgb(0xA8A496);
constexpr Color kListBack{0.05f, 0.06f, 0.05f, 0.6f};

// Makes a tab at height y. The label is a reference to one of the journal's own fields, which
// labelled_button() fills; it must run before the font size is set, and Start() later writes the
// text through the same field.
Button* tab(GameObject* parent, const std::string& name, float y, Ref<Text>& label, std::function<void()> press) {
  Button* b = panel_kit::labelled_button(parent, name, {0, 1}, {0, y}, {kTabW, kTabH}, label);
  label->fontSize = 10;
  b->onClick.AddListener(std::move(press));
  return b;
}

// Makes a vertical list whose content lays out its own children, so callers add entries without
// placing them. The padding of 6 on both sides is what the entry width in make_pedia_item() allows
// for.
ScrollRect* list_view(GameObject* parent, const std::string& name, float spacing) {
  ScrollRect* s = ui::make_scroll_view(parent, name, /*list=*/true);
  s->horizontal = false;
  if (auto* bg = s->gameObject().GetComponent<Image>()) bg->color = kListBack;
  if (auto* layout = s->content->GetComponent<LayoutGroup>()) {
    layout->spacing = spacing;
    layout->padLeft = layout->padRight = 6;
    layout->padTop = layout->padBottom = 6;
  }
  return s;
}

// The text object is itself the entry. Its height of 35 fits a short message; Start() raises it
// for longer ones. Without a parent it goes to the canvas.
GameObject* make_history_item(Scene& scene, GameObject* parent) {
  Text* t = ui::make_text(parent ? parent : scene.engine().ui().canvas(), "Journal_History_Item", "", 9);
  t->color = kText;
  ui::rect(&t->gameObject())->sizeDelta = {400, 35};
  return &t->gameObject();
}

GameObject* make_pedia_item(Scene& scene, GameObject* parent) {
  Button* b = ui::make_button(parent ? parent : scene.engine().ui().canvas(), "Journal_InfoPanel_Item", "", "ui/slot");
  slot_button_states(b);
  auto* img = b->gameObject().GetComponent<Image>();
  img->type = Image::Type::Sliced;
  img->slice_border = 4;
  GameObject* o = &b->gameObject();
  // The list's width less its padding of 6 on the left and right: 210 - 12 = 198.
  ui::rect(o)->sizeDelta = {kListW - 12, 26};
  auto* entry = o->AddComponent<Journal_InfoPanel_Item_Scripts>();
  // The button's built-in label serves as the name here, so it is restyled and not replaced.
  // created() writes the text into it.
  Text* name = o->FindChild("Text")->GetComponent<Text>();
  name->fontSize = 9;
  name->color = kText;
  name->alignment = HAlign::Left;
  ui::rect(&name->gameObject())->stretch(8, 0, 6, 0);
  entry->t_name_item = name;
  Ref<Journal_InfoPanel_Item_Scripts> ref = entry;
  b->onClick.AddListener([ref] {
    if (ref) ref->Press();
  });
  return o;
}

// The journal filling `parent`.
GameObject* make_journal(Scene& scene, GameObject* parent) {
  // Builds the whole tree and stores the parts in the component's fields, which are what Start()
  // and the press methods work on. The listeners capture a handle to the journal and test it at
  // each press.
  GameObject* root = ui::create(parent ? parent : scene.engine().ui().canvas(), "Journal");
  ui::rect(root)->stretch();
  auto* j = root->AddComponent<Journal_Panel_scripts>();
  Ref<Journal_Panel_scripts> ref = j;

  GameObject* tabs = ui::create(root, "tabs");
  // Anchored to the left edge over the parent's full height, so a sizeDelta height of 0 means
  // exactly as tall as the parent, whatever its size.
  ui::rect(tabs)->anchorMin = {0, 0};
  ui::rect(tabs)->anchorMax = {0, 1};
  ui::rect(tabs)->pivot = {0, 1};
  ui::rect(tabs)->sizeDelta = {kTabW, 0};
  Text* title = ui::make_text(tabs, "t_label_journal", "", 14);
  ui::rect(&title->gameObject())->anchor_at({0, 1}, {0, 0}, {kTabW, 22});
  title->color = kAmber;
  title->bold = true;
  j->t_label_journal = title;
  tab(tabs, "btn_history", -28, j->t_btn_history, [ref] {
    if (ref) ref->Press_show_history();
  });
  Text* info = ui::make_text(tabs, "t_btn_info", "", 9);
  ui::rect(&info->gameObject())->anchor_at({0, 1}, {2, -64}, {kTabW, 16});
  info->color = kDim;
  j->t_btn_info = info;
  // Pairs each tag with the field that holds its tab's label. The strings are the ones
  // entry_count() and ShowInfoItem() compare with, so a changed spelling would give a tab that
  // lists nothing. The order here is the order on screen.
  const std::pair<const char*, Ref<Text> Journal_Panel_scripts::*> kinds[] = {
      {"Weapon", &Journal_Panel_scripts::t_btn_wapon},  {"Armore", &Journal_Panel_scripts::t_btn_armore},
      {"Art", &Journal_Panel_scripts::t_btn_artifact},  {"Equip", &Journal_Panel_scripts::t_btn_equip},
      {"Mutant", &Journal_Panel_scripts::t_btn_monster}, {"Gp", &Journal_Panel_scripts::t_btn_groups}};
  // Below the info heading, which spans -64 to -80. Six tabs start at -82, -112 and so on to -232,
  // and the last ends at -258; a seventh kind would need 30 units more.
  float y = -82;
  for (const auto& [tag, field] : kinds) {
    // The listener runs long after the loop has ended, so it gets a copy of the tag to keep.
    const std::string kind = tag;
    tab(tabs, std::string("btn_") + tag, y, j->*field, [ref, kind] {
      if (ref) ref->Press_to_Show_pedia(kind);
    });
    y -= kTabStep;
  }

  // The history face.
  GameObject* history = ui::create(root, "Panel_Histry");
  // The tab column's 150 and a gap of 12; the encyclopedia face uses the same inset, so the two
  // faces take turns in one place.
  ui::rect(history)->stretch(kTabW + 12, 0, 0, 0);
  Text* history_label = ui::make_text(history, "t_journal_history", "", 9);
  ui::rect(&history_label->gameObject())->anchor_at({0, 1}, {0, 0}, {300, 14});
  history_label->color = kDim;
  j->t_journal_history = history_label;
  ScrollRect* history_list = list_view(history, "Scroll", 2);
  ui::rect(&history_list->gameObject())->stretch(0, 0, 0, 0);
  // The scroll view's content, not the view itself: entries must be children of the object that
  // has the layout.
  j->history_parent = history_list->content.get();
  j->Panel_Histry = history;

  // The encyclopedia face.
  GameObject* pedia = ui::create(root, "Panel_iteminfo");
  ui::rect(pedia)->stretch(kTabW + 12, 0, 0, 0);
  ScrollRect* items = list_view(pedia, "Scroll", 4);
  ui::rect(&items->gameObject())->anchorMin = {0, 0};
  ui::rect(&items->gameObject())->anchorMax = {0, 1};
  ui::rect(&items->gameObject())->pivot = {0, 1};
  ui::rect(&items->gameObject())->anchoredPosition = {0, 0};
  ui::rect(&items->gameObject())->sizeDelta = {kListW, 0};
  // Entries are added to and removed from this content; the list's scroll view is kept apart,
  // since Press_to_Show_pedia() resets its position.
  j->contentItems = items->content.get();
  j->items_scroll = items;
  Image* describe = ui::make_image(pedia, "description", "ui/panel_plain", kListBack);
  describe->type = Image::Type::Sliced;
  // Starts at the list's 210 and a gap of 10.
  ui::rect(&describe->gameObject())->stretch(kListW + 10, 0, 0, 0);
  Image* picture = ui::make_image(&describe->gameObject(), "Ic_item");
  ui::rect(&picture->gameObject())->anchor_at({0.5f, 1}, {0, -14}, {90, 50});
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  j->Ic_item = picture;
  // A group's story runs longer than the box, in Russian most of all: the text scrolls.
  ScrollRect* describe_view = ui::make_scroll_view(&describe->gameObject(), "Scroll", /*list=*/true);
  describe_view->horizontal = false;
  // The 80 at the top clears the picture, which starts at 14 and is at most 55 high (armour), so
  // it ends at 69.
  ui::rect(&describe_view->gameObject())->stretch(16, 12, 16, 80);
  // Fully transparent, so the description's own background shows without a second layer over it.
  if (auto* bg = describe_view->gameObject().GetComponent<Image>()) bg->color = {0, 0, 0, 0};
  Text* text = ui::make_text(describe_view->content.get(), "t_pedia_infoitem", "", 10);
  // The text grows with its content. With a fixed height the scroll view would have nothing to
  // scroll for a long story.
  text->fit_height = true;
  text->color = kText;
  text->lineSpacing = 1.1f;
  j->t_pedia_infoitem = text;
  j->describe_scroll = describe_view;
  j->Panel_iteminfo = pedia;
  // Hidden from the start, as the history is the first face; Start() ends by setting the same
  // state.
  pedia->SetActive(false);

  const std::filesystem::path dir = scene.engine().assets().content_dir();
  // Both languages are loaded here and Start() picks one. The Russian text stands until then, and
  // after it if the language id is neither 0 nor 1.
  j->nameGrouphistory_rus = read_text_file(dir, "ru", "group_history.txt");
  j->nameGrouphistory_eng = read_text_file(dir, "en", "group_history.txt");
  j->nameGrouphistory = j->nameGrouphistory_rus;
  return root;
}

// Closes the stand-alone journal and gives the game its speed back.
class JournalWindow : public Component {
 public:
  // Reached from both the close button and the back key. The test stops a second call from giving
  // the speed back twice for the one pause made in open_journal().
  void close() {
    if (gameObject().destroyed()) return;
    sim::resume_game(engine());
    scene().Destroy(&gameObject());
  }
};

// Builds the journal directly into the modal's body, so it becomes a child of the window and goes
// away with it. The body is 784 - 28 = 756 wide and 428 - 28 = 400 high.
GameObject* make_journal_panel(Scene& scene, GameObject* parent) {
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "JournalPanel", {784, 428});
  auto* window = modal.root->AddComponent<JournalWindow>();
  GameObject* body = ui::create(modal.box, "body");
  ui::rect(body)->stretch(14, 14, 14, 14);
  make_journal(scene, body);
  Ref<JournalWindow> ref = window;
  // Filled by labelled_button() below, so the text can be set only after that call. The local
  // handle may then go; the label itself belongs to the button.
  Ref<Text> close_label;
  // Under the tab column, which leaves room at its foot.
  panel_kit::labelled_button(modal.box, "btn_close", {0, 0}, {14, 14}, {kTabW, 28}, close_label)->onClick.AddListener([ref] {
    if (ref) ref->close();
  });
  close_label->text = caps(scene.engine(), MainScript::event_text(123));
  panel_kit::add_open_animation(modal.root);
  panel_kit::on_back_key(modal.root, [ref] {
    if (ref) ref->close();
  });
  return modal.root;
}

}  // namespace

// Leaves the game speed alone, unlike open_journal(), so the page's owner decides on pausing.
// Returns null if the template gives no object.
Journal_Panel_scripts* create_journal(GameObject& page) {
  GameObject* o = page.scene().Instantiate("Journal", &page);
  return o ? o->GetComponent<Journal_Panel_scripts>() : nullptr;
}

// Needs the main script and returns null without it. The game is paused after the panel exists,
// because the panel's close() is what resumes it; a failed opening then leaves the game running.
Journal_Panel_scripts* open_journal(Engine& engine) {
  if (!Loader::msc) return nullptr;
  GameObject* o = engine.scene().Instantiate("JournalPanel", sim::interface_root(engine));
  if (!o) return nullptr;
  sim::pause_game(engine);
  return o->GetComponentInChildren<Journal_Panel_scripts>(true);
}

// The names are the keys passed to Instantiate() here and in journal_panel.cpp, so they must agree
// letter for letter, and this must run before a journal is first opened.
void register_journal_templates() {
  Scene::RegisterTemplate("Journal", make_journal);
  Scene::RegisterTemplate("JournalPanel", make_journal_panel);
  Scene::RegisterTemplate("Journal_History_Item", make_history_item);
  Scene::RegisterTemplate("Journal_InfoPanel_Item", make_pedia_item);
}

}  // namespace karvell
