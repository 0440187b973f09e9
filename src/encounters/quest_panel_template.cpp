// The quest dialogue's widgets: the quest-giver's portrait and name, the dialogue text that grows
// in its scroll view, the answers below it, and a close button (the same as the back key).
#include "encounters/quest_panel.h"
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

// The box stacks a header, the dialogue and the answers: 428 less 74 above and 150 + 20 below
// leaves the dialogue 184 high. The answers sit 12 up from the bottom and end at 162, so an 8 gap
// separates them from the dialogue. A change to one of these sizes moves the others' room.
constexpr Vec2 kBoxSize{640, 428};
constexpr float kMargin = 16, kHeader = 74, kAnswersH = 150;
constexpr Color kListBack{0.05f, 0.06f, 0.05f, 0.6f};

// Builds one answer button with its label still empty. With a null parent the button goes straight
// onto the UI canvas.
GameObject* make_answer(Scene& scene, GameObject* parent) {
  Button* b = ui::make_button(parent ? parent : scene.engine().ui().canvas(), "QuestAnswer", "", "ui/button");
  GameObject* o = &b->gameObject();
  // The width is 640 - 2 * 16 - 12 = 596, the 608 wide answer list less the 6 of padding its
  // layout keeps on either side.
  ui::rect(o)->sizeDelta = {kBoxSize.x - 2 * kMargin - 12, 28};
  if (auto* t = o->FindChild("Text")->GetComponent<Text>()) {
    t->fontSize = 10;
    t->color = kText;
    t->alignment = HAlign::Left;
    ui::rect(&t->gameObject())->stretch(10, 0, 8, 0);
  }
  return o;
}

GameObject* make_quest_panel(Scene& scene, GameObject* parent) {
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "QuesterPanel", kBoxSize);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* panel = root->AddComponent<QuesterPanel_Scripts>();
  // The button and back key callbacks hold this handle and test it before use, because they may
  // run when the panel is already gone.
  Ref<QuesterPanel_Scripts> ref = panel;

  Image* frame = ui::make_image(box, "npc_frame", "ui/slot");
  frame->type = Image::Type::Sliced;
  ui::rect(&frame->gameObject())->anchor_at({0, 1}, {kMargin, -10}, {56, 56});
  Image* portrait = ui::make_image(&frame->gameObject(), "Ic_Npc");
  ui::rect(&portrait->gameObject())->stretch(3, 3, 3, 3);
  portrait->preserveAspect = true;
  // The portrait is decoration, so it must not take pointer events from what lies behind it.
  portrait->raycastTarget = false;
  panel->Ic_Npc = portrait;
  Text* name = ui::make_text(box, "t_name_ques", "", 11);
  // The name starts 66 right of the margin: the 56 wide portrait frame plus a gap of 10.
  ui::rect(&name->gameObject())->anchor_at({0, 1}, {kMargin + 66, -10}, {360, 56});
  name->verticalAlignment = VAlign::Middle;
  name->color = kText;
  name->bold = true;
  panel->t_name_ques = name;
  Ref<Text> close_label;
  panel_kit::labelled_button(box, "btn_close", {1, 1}, {-kMargin, -24}, {140, 28}, close_label)->onClick.AddListener([ref] {
    if (ref) ref->DestroyPanel();
  });
  close_label->text = caps(scene.engine(), MainScript::event_text(123));

  ScrollRect* dialogue = ui::make_scroll_view(box, "dialogue", /*list=*/true);
  dialogue->horizontal = false;
  ui::rect(&dialogue->gameObject())->stretch(kMargin, kAnswersH + 20, kMargin, kHeader);
  if (auto* bg = dialogue->gameObject().GetComponent<Image>()) bg->color = kListBack;
  if (auto* layout = dialogue->content->GetComponent<LayoutGroup>()) layout->padLeft = layout->padRight = layout->padTop = layout->padBottom = 8;
  Text* text = ui::make_text(dialogue->content.get(), "t_mestext", "", 10);
  // The label's height follows its text, so the scroll content gets longer with every line
  // appended to the conversation.
  text->fit_height = true;
  text->color = kText;
  panel->t_mestext = text;
  panel->dialogue_scroll = dialogue;

  ScrollRect* answers = ui::make_scroll_view(box, "answers", /*list=*/true);
  answers->horizontal = false;
  ui::rect(&answers->gameObject())->anchor_at({0.5f, 0}, {0, 12}, {kBoxSize.x - 2 * kMargin, kAnswersH});
  // Fully transparent, so the answers stand on the box itself while the dialogue keeps its darker
  // backing.
  if (auto* bg = answers->gameObject().GetComponent<Image>()) bg->color = {0, 0, 0, 0};
  if (auto* layout = answers->content->GetComponent<LayoutGroup>()) {
    layout->spacing = 4;
    layout->padLeft = layout->padRight = 6;
    layout->padTop = layout->padBottom = 2;
  }
  // This first button stays inactive in the list and is handed to the panel as pfb_button, which
  // marks where the real answers are added.
  GameObject* first = make_answer(scene, answers->content.get());
  first->SetActive(false);
  panel->pfb_button = first;

  panel_kit::add_open_animation(root);
  // The back key takes the same path as the close button, so both end the dialogue through
  // DestroyPanel.
  panel_kit::on_back_key(root, [ref] {
    if (ref) ref->DestroyPanel();
  });
  return root;
}

}  // namespace

// These names are the keys the templates are found under, so a rename here must be matched
// wherever a panel or an answer is created.
void register_quest_panel_template() {
  Scene::RegisterTemplate("QuesterPanel", make_quest_panel);
  Scene::RegisterTemplate("QuestAnswer", make_answer);
}

}  // namespace karvell
