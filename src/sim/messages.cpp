// The five ways the main controller tells the player something, and the boxes that show them.
#include "sim/messages.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "kit/panel_kit.h"

namespace karvell {

namespace {

using platform::GameObject;

std::string caps(platform::Engine& engine, const std::string& text) {
  return platform::upper(text, sim::language(engine));
}

GameObject* clone_into_interface(platform::Scene& scene, const std::string& template_name) {
  return scene.Instantiate(template_name, sim::interface_root(scene.engine()));
}

}  // namespace

// MainScript.

std::string MainScript::time_header() const {
  // The closing line break puts the caller's text on its own line below the coloured header.
  return "<color=#FFCB70>" + GetNowTime() + " " + event_text(9) + "</color>\n";
}

std::string MainScript::plain_header() const { return "<color=#FFCB70>" + event_text(9) + "</color>\n"; }

// Fast messages form a chain through NextMessage, and MesFast is its tail. With A on screen,
// sending B and C links A to B and B to C and leaves MesFast at C. B and C stay inactive until
// destr() of the box before them activates them.
void MainScript::SendFastMessage(const std::string& text) {
  GameObject* box = clone_into_interface(scene(), fast_message_template);
  if (!box) return;
  box->localScale = 1;
  box->rotation = 0;
  if (auto* rt = platform::ui::rect(box)) rt->anchoredPosition = {-3, Y_fast_mes_pos};
  auto* message = box->GetComponent<Message_Scripts>();
  // This relies on the handle reading as empty once the last box has been destroyed, because
  // destr() does not reset MesFast. A new message is then shown at once.
  if (MesFast) {
    if (auto* previous = MesFast->GetComponent<Message_Scripts>()) previous->NextMessage = box;
    box->SetActive(false);
  }
  MesFast = box;
  // The text goes in unchanged, unlike in r_Start(), so senders that want capitals convert the
  // parts themselves, as CheckToNewLevel() does.
  if (message && message->t_message) message->t_message->text = text;
  // The sound marks the sending, so it also plays for a message that still waits its turn.
  play_effect(ac_fast_mes);
}

void MainScript::Add_New_Message_in_Histroy(const std::string& text) {
  // With 25 entries, 23 are usable, indexes 0 to 22. The 24th message resets the count and
  // overwrites entry 0; history() then lists from that entry again, while the older texts remain
  // in the array unlisted.
  const int usable = static_cast<int>(MessagesArray.size()) - 2;
  if (usable <= 0) return;
  if (LastMessages >= usable) LastMessages = 0;
  Class_Message& entry = MessagesArray[static_cast<size_t>(LastMessages)];
  entry.TimeSenden = GetNowTime();
  entry.Message = text;
  LastMessages += 1;
}

std::vector<MainScript::Class_Message> MainScript::history() const {
  std::vector<Class_Message> out;
  // The second bound protects the array if LastMessages is ever larger than its size.
  for (int i = 0; i < LastMessages && i < static_cast<int>(MessagesArray.size()); ++i)
    if (!MessagesArray[static_cast<size_t>(i)].Message.empty()) out.push_back(MessagesArray[static_cast<size_t>(i)]);
  return out;
}

GameObject* MainScript::show_panel_message(const std::string& title, const std::string& text) {
  GameObject* box = clone_into_interface(scene(), panel_message_template);
  if (!box) return nullptr;
  // r_Start() converts both texts to capitals, so callers pass them in normal spelling.
  if (auto* message = box->GetComponent<Message_Scripts>()) message->r_Start(title, text);
  return box;
}

GameObject* MainScript::show_top_message(const std::string& text) {
  GameObject* box = clone_into_interface(scene(), top_message_template);
  if (!box) return nullptr;
  if (auto* message = box->GetComponent<Message_Scripts>()) message->r_Start("", text);
  return box;
}

GameObject* MainScript::show_quickmessage(const std::string& text) {
  GameObject* label = clone_into_interface(scene(), quick_message_template);
  if (!label) return nullptr;
  auto* quick = label->GetComponent<Quickmessage_script>();
  // The text is set before the label may be deactivated, so a waiting label is complete when
  // selfdestroy() of the shown one activates it.
  if (quick) quick->show_message(text);
  if (!old_quickmessage) {
    old_quickmessage = label;
    return label;
  }
  // One place in the queue: whoever waited there is dropped unseen.
  if (auto* shown = old_quickmessage->GetComponent<Quickmessage_script>()) {
    // With A shown and B waiting, a new C destroys B and takes its place. B is destroyed directly
    // because its selfdestroy() would activate whatever it links to.
    if (shown->next_message) scene().Destroy(shown->next_message.get());
    shown->next_message = label;
  }
  label->SetActive(false);
  return label;
}

void MainScript::play_effect(std::string_view clip) {
  if (AS_Interface) AS_Interface->PlayOneShot(clip);
}

// Message boxes.

void Message_Scripts::r_Start(const std::string& title, const std::string& text) {
  // The fast and top boxes have no title label, so either text field may be empty.
  if (t_title) t_title->text = caps(engine(), title);
  if (t_message) t_message->text = caps(engine(), text);
}

void Message_Scripts::Press_Close() {
  // With an animator the box is not removed here: the trigger starts the closing clip, whose end
  // calls destr(), as set up in make_panel_message(). Without one it goes at once.
  if (auto* anim = gameObject().GetComponent<platform::Animator>()) anim->SetTrigger("Close");
  else destr();
}

// The successor is activated before this box goes, because the link to it is held here. Destroying
// its own object must stay the last step, so that no member is used afterwards.
void Message_Scripts::destr() {
  if (NextMessage) NextMessage->SetActive(true);
  scene().Destroy(&gameObject());
}

void Quickmessage_script::show_message(const std::string& text) {
  if (t_labeltext) t_labeltext->text = caps(engine(), text);
}

void Quickmessage_script::selfdestroy() {
  if (next_message) next_message->SetActive(true);
  scene().Destroy(&gameObject());
}

// Templates.

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

GameObject* parent_or_canvas(Scene& scene, GameObject* parent) { return parent ? parent : scene.engine().ui().canvas(); }


// A banner's life: fade in, stay, fade out, then `end` (real time: banners run while paused).
void banner_animation(GameObject* box, float seconds, std::function<void()> end) {
  // The three clips add up to `seconds`: 0.25 fading in, seconds - 0.55 staying and 0.3 fading
  // out. For 3 seconds the middle clip lasts 2.45. The value must therefore be above 0.55.
  auto* anim = box->AddComponent<Animator>();
  anim->add_clip("show", 0.25f).alpha("", {{0, 0.0f}, {0.25f, 1.0f}}).scale("", {{0, 0.92f}, {0.25f, 1.0f}});
  anim->add_clip("stay", seconds - 0.55f).alpha("", {{0, 1.0f}});
  anim->add_clip("hide", 0.3f).alpha("", {{0, 1.0f}, {0.3f, 0.0f}}).on_end(std::move(end));
  // These links run the clips in sequence; `end` hangs on the last one, so the box is removed only
  // after it has faded out.
  anim->on_end("show", "stay");
  anim->on_end("stay", "hide");
}

Text* label(GameObject* parent, const std::string& name, float size, float left, float bottom, float right, float top,
            HAlign align, VAlign valign) {
  Text* t = ui::make_text(parent, name, "", size);
  ui::rect(&t->gameObject())->stretch(left, bottom, right, top);
  t->alignment = align;
  t->verticalAlignment = valign;
  t->color = kText;
  return t;
}

GameObject* make_fast_message(Scene& scene, GameObject* parent) {
  Image* bg = ui::make_image(parent_or_canvas(scene, parent), "FastMessage", "ui/fast_message");
  bg->type = Image::Type::Sliced;
  bg->raycastTarget = false;
  GameObject* box = &bg->gameObject();
  // The position is a starting value: SendFastMessage() replaces it with {-3, Y_fast_mes_pos}.
  ui::rect(box)->anchor_at({0.5f, 1}, {-3, -110}, {300, 46});
  auto* message = box->AddComponent<Message_Scripts>();
  message->t_message = label(box, "t_message", 10, 14, 5, 8, 5, HAlign::Left, VAlign::Middle);
  // The callback holds a handle and tests it, because the box may be destroyed by other means
  // before its animation ends.
  Ref<Message_Scripts> ref = message;
  banner_animation(box, kFastMessageSeconds, [ref] {
    if (ref) ref->destr();
  });
  return box;
}

GameObject* make_top_message(Scene& scene, GameObject* parent) {
  Image* bg = ui::make_image(parent_or_canvas(scene, parent), "TopMessage", "ui/top_message");
  bg->raycastTarget = false;
  GameObject* box = &bg->gameObject();
  ui::rect(box)->anchor_at({0.5f, 1}, {0, -58}, {440, 48});
  // Top messages are not chained: show_top_message() sets no NextMessage, so destr() simply
  // removes the box.
  auto* message = box->AddComponent<Message_Scripts>();
  Text* t = label(box, "t_message", 13, 20, 4, 20, 4, HAlign::Center, VAlign::Middle);
  t->color = kAmber;
  t->bold = true;
  message->t_message = t;
  Ref<Message_Scripts> ref = message;
  banner_animation(box, kTopMessageSeconds, [ref] {
    if (ref) ref->destr();
  });
  return box;
}

GameObject* make_panel_message(Scene& scene, GameObject* parent) {
  const panel_kit::Modal modal =
      panel_kit::make_modal(scene, parent_or_canvas(scene, parent), "PanelMessage", {380, 190}, "ui/message_box", {0, 10});
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  // The component belongs on the root, not on the inner box: show_panel_message() looks for it on
  // the returned object, and destr() destroys its own object, which has to be the whole modal.
  auto* message = root->AddComponent<Message_Scripts>();
  Text* title = ui::make_text(box, "t_title", "", 14);
  ui::rect(&title->gameObject())->anchor_at({0.5f, 1}, {0, -10}, {340, 24});
  title->alignment = HAlign::Center;
  title->verticalAlignment = VAlign::Middle;
  title->color = kAmber;
  title->bold = true;
  message->t_title = title;
  message->t_message = label(box, "t_message", 11, 22, 48, 22, 44, HAlign::Center, VAlign::Middle);
  Button* close = ui::make_button(box, "btn_close", "OK", "ui/button");
  ui::rect(&close->gameObject())->anchor_at({0.5f, 0}, {0, 12}, {120, 28});
  Ref<Message_Scripts> ref = message;
  close->onClick.AddListener([ref] {
    if (ref) ref->Press_Close();
  });
  // The box covers the panel that sent it: the back key closes the box, not the panel under it.
  panel_kit::on_back_key(root, [ref] {
    if (ref) ref->Press_Close();
  });

  // The animator must be on the same object as the message, since Press_Close() looks for it
  // there.
  Animator* anim = panel_kit::add_open_animation(root);
  anim->add_clip("close", 0.18f).alpha("", {{0, 1.0f}, {0.18f, 0.0f}}).on_end([ref] {
    if (ref) ref->destr();
  });
  // The trigger name must match the one Press_Close() sets; "close" in lower case is the clip it
  // starts. Button and back key both end up here.
  anim->on_trigger("", "Close", "close");
  return root;
}

GameObject* make_quick_message(Scene& scene, GameObject* parent) {
  Image* bg = ui::make_image(parent_or_canvas(scene, parent), "QuickMessage", "ui/quick_message");
  bg->type = Image::Type::Sliced;
  bg->raycastTarget = false;
  GameObject* box = &bg->gameObject();
  ui::rect(box)->anchor_at({0.5f, 0}, {0, 96}, {320, 28});
  auto* quick = box->AddComponent<Quickmessage_script>();
  quick->t_labeltext = label(box, "t_labeltext", 10, 10, 2, 10, 2, HAlign::Center, VAlign::Middle);
  Ref<Quickmessage_script> ref = quick;
  // The end of the banner calls selfdestroy(), which hands over to the label waiting in
  // next_message.
  banner_animation(box, kQuickMessageSeconds, [ref] {
    if (ref) ref->selfdestroy();
  });
  return box;
}

}  // namespace

// These names must equal the defaults of the template fields in MainScript, and registration has
// to come before the first message: the senders give up when no box can be created.
void register_message_templates() {
  Scene::RegisterTemplate("FastMessage", make_fast_message);
  Scene::RegisterTemplate("TopMessage", make_top_message);
  Scene::RegisterTemplate("PanelMessage", make_panel_message);
  Scene::RegisterTemplate("QuickMessage", make_quick_message);
}

}  // namespace karvell
