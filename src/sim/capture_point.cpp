/*
 * Runs a capture from its first moment to the change of owner, and presents the reward for a
 * completed sector. A marker fills over time while it keeps checking that the squad is near, then
 * either gives up or hands the local to MainScript. The sector panel pauses the game, grants and
 * saves its rewards at once, and only afterwards plays them back as a moving bar, started by its
 * opening animation. The scene templates at the end build both objects and wire their references.
 */
#include "sim/capture_point.h"

#include <algorithm>

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/triggers.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/seams.h"
#include "sim/sector_access.h"
#include "world/local.h"

namespace karvell {

namespace {

using platform::GameObject;

// The squads' side of the capture, on the main controller's object.
UnitRules* unit_rules() {
  MainScript* msc = sim::main_script();
  return msc ? msc->gameObject().GetComponent<UnitRules>() : nullptr;
}

// The first trigger body of the local, as it may carry other bodies too; null when it has none.
platform::Body* trigger_sphere(GameObject& local) {
  for (platform::Body* body : local.GetComponents<platform::Body>())
    if (body->is_trigger) return body;
  return nullptr;
}

}  // namespace

// Capture marker.

void CapturePoint_Scripts::Start() {
  // The time to capture in seconds: 20 for other groups, up_capturing for the player's.
  Speed_capt_value = 20;
  if (MainScript* msc = sim::main_script(); msc && id_zhv == msc->player_group_id()) Speed_capt_value = msc->up_capturing;
  // Update divides by this value, so zero or less becomes one second.
  if (Speed_capt_value <= 0) Speed_capt_value = 1;
}

void CapturePoint_Scripts::Update() {
  const float dt = engine().time.deltaTime;
  // Val runs from 0 to 1. With a value of 20, a frame of 0.02 s adds 0.001, which makes 20 seconds
  // in all.
  Val += dt / static_cast<float>(Speed_capt_value);
  if (ImageMycircle) ImageMycircle->fill = std::min(Val, 1.0f);
  ttc -= dt;
  // Presence is tested about every half second, not every frame, so a squad may step out briefly
  // between two tests without losing the capture.
  if (ttc < 0) {
    ttc = 0.5f;
    if (!presence_check()) {
      // Returning here matters: if the ring filled in this same frame, going on would complete a
      // capture whose squad has just left.
      abort_capture();
      return;
    }
  }
  if (Val >= 1) complete_capture();
}

// The nearest warrior decides, so one close enough is sufficient. A lost squad, local or UnitRules
// counts as absence and ends the capture.
bool CapturePoint_Scripts::presence_check() const {
  if (!SquafeZahvat || !LocalZahvat) return false;
  const UnitRules* units = unit_rules();
  return units && units->nearest_warrior(*SquafeZahvat, LocalZahvat->position()) <= kCapturePresence;
}

// Undoes what the capture holds: the local's trigger sphere works again, the squad leaves the
// shelter and the marker goes. Either object may be gone by now, so each is checked by itself.
void CapturePoint_Scripts::abort_capture() {
  if (LocalZahvat)
    if (platform::Body* sphere = trigger_sphere(*LocalZahvat)) sphere->set_enabled(true);
  if (SquafeZahvat)
    if (UnitRules* units = unit_rules()) units->leave_shelter(*SquafeZahvat);
  scene().Destroy(&gameObject());
}

void CapturePoint_Scripts::complete_capture() {
  // Success needs the same release of sphere and squad. The fields are still read after this call,
  // so the destruction it requests must not take effect before this method returns.
  abort_capture();
  enabled = false;
  MainScript* msc = sim::main_script();
  if (!msc || !LocalZahvat || !SquafeZahvat) return;
  // The previous owner is read now, not when the capture began, so the loss falls on whoever holds
  // the local at this moment.
  if (auto* local = LocalZahvat->GetComponent<Local_Scripts>()) msc->Local_Captured(local->LocalId, id_zhv, local->IdGpCapture, true);
}

// Sector-complete panel.

void Sector_Capture_panel_Scripts::Start() {
  MainScript* msc = sim::main_script();
  if (!msc) return;
  Groups_Scripts* player = msc->player_group();
  if (!player) return;
  // Paused only after both lookups succeed, since the early returns above would otherwise leave
  // the game paused. press_close is the counterpart that resumes it.
  sim::pause_game(engine());

  const std::string lang = sim::language(engine());
  auto caps = [&](const std::string& s) { return platform::upper(s, lang); };
  auto set = [](platform::Ref<platform::Text>& t, const std::string& s) {
    if (t) t->text = s;
  };
  set(t_btn_close, caps(MainScript::event_text(123)));
  set(t_label, caps(MainScript::event_text(233)));
  set(t_protect_label, caps(MainScript::event_text(90)));
  set(t_protect_line1, caps(MainScript::event_text(92)));
  set(t_protect_line2, caps(MainScript::event_text(109)));
  // Written before the award below, so the line shows the earlier level until the bar wraps and
  // Update calls this again.
  show_level();
  set(t_info, caps(MainScript::event_text(336) + ":      <color=#FFCB70>+10 000 RUB</color>\n\n" +
                   MainScript::event_text(110) + "\n\n" + MainScript::event_text(248) + ":      <color=#FFCB70>" +
                   std::to_string(player->LocalCapture) + " / " + std::to_string(sim::locals().size()) +
                   "</color>\n"));

  // Plans the bar's path from the experience before the award. With Exp 700 and 500 added, the sum
  // 1200 is split into a first target of 1000 and a remainder of 200.
  AllExp = player->Exp + AddedExp;
  if (AllExp > 1000) {
    TwoAddExp = AllExp - 1000;
    AllExp = 1000;
  }
  if (sl_add) sl_add->SetValueWithoutNotify(static_cast<float>(player->Exp));

  const int id = msc->player_group_id();
  msc->AddExp(AddedExp, id);
  msc->AddMoney(10000, id);

  // The slider was set before AddExp, so it still holds the old experience, and the bar starts
  // from there.
  NewExp = sl_add ? sl_add->value() : static_cast<float>(player->Exp);
  // A fifth of the award per second: 500 gives 100, so the bar needs about five seconds of fixed
  // steps.
  speed = static_cast<float>(AddedExp / 5);
  // Saved after the award, so the file holds the new experience and money.
  if (auto* store = SavefileController_scr::Instance.get()) store->savegame("Сектор захвачен");
}

void Sector_Capture_panel_Scripts::show_level() {
  MainScript* msc = sim::main_script();
  Groups_Scripts* player = msc ? msc->player_group() : nullptr;
  if (!player || !t_inf_grouplvl) return;
  t_inf_grouplvl->text = "<color=silver>" + player->Name_Groups + "</color> " + MainScript::event_text(43) + " " +
                         std::to_string(player->LevelGroup);
}

void Sector_Capture_panel_Scripts::StartWork() { Work = true; }

void Sector_Capture_panel_Scripts::Update() {
  if (!Work) return;
  // Uses the fixed step instead of the frame time, so the bar's pace does not hang on deltaTime
  // while the game is paused. At 0.02 s and speed 100 it moves 2 per Update.
  const float step = speed * engine().time.fixedDeltaTime;
  const float target = static_cast<float>(AllExp);
  // Moves toward the target from either side and stops exactly on it.
  NewExp = NewExp < target ? std::min(NewExp + step, target) : std::max(NewExp - step, target);
  // A full bar either ends the movement or wraps once: with a remainder of 200 it restarts at 0
  // and climbs to 200. That remainder stays below 1000 for awards up to 1000 added to an Exp below
  // 1000.
  if (NewExp >= 1000) {
    if (TwoAddExp <= 0) {
      Work = false;
    } else {
      NewExp = 0;
      AllExp = TwoAddExp;
      show_level();
    }
  }
  if (sl_add) sl_add->SetValueWithoutNotify(NewExp);
}

void Sector_Capture_panel_Scripts::press_close() {
  sim::resume_game(engine());
  scene().Destroy(&gameObject());
}

// Templates.

namespace {

using namespace platform;

const Color kTextColour = Color::rgb(0xE8E4D8);
const Color kAmber = Color::rgb(0xFFCB70);
const Color kSilver = Color::rgb(0xB8B8B0);

GameObject* make_capture_point(Scene& scene, GameObject* parent) {
  GameObject* marker = scene.Create("CapturePoint", parent);
  // The ring's outer edge is the distance a warrior must keep.
  const float radius = kCapturePresence * kCanvasPerGround;
  auto* track = scene.Create("Track", marker)->AddComponent<RingRenderer>();
  track->inner = radius - 4;
  track->outer = radius;
  track->color = Color{0, 0, 0, 0.35f};
  track->sorting_layer = sorting::kUnderUnits;
  // This ring lies over the dark track with the same radii and starts empty; CapturePoint_Scripts
  // raises its fill.
  auto* ring = marker->AddComponent<RingRenderer>();
  ring->inner = radius - 4;
  ring->outer = radius;
  ring->fill = 0;
  ring->sorting_layer = sorting::kUnderUnits;
  auto* point = marker->AddComponent<CapturePoint_Scripts>();
  point->ImageMycircle = ring;
  // Handed over inactive, so checkCapture can fill in squad, local and group first.
  marker->SetActive(false);
  return marker;
}

Text* panel_text(GameObject* parent, const std::string& name, float size, Vec2 pos, Vec2 box, Color colour,
                 HAlign align = HAlign::Center) {
  Text* t = ui::make_text(parent, name, "", size);
  ui::rect(&t->gameObject())->anchor_at({0.5f, 1}, pos, box);
  t->alignment = align;
  t->verticalAlignment = VAlign::Middle;
  t->color = colour;
  return t;
}

GameObject* make_sector_capture_panel(Scene& scene, GameObject* parent) {
  // Without a parent the panel goes on the engine's UI canvas.
  GameObject* host = parent ? parent : scene.engine().ui().canvas();
  Image* shade = ui::make_image(host, "Sector_Capture_panel", "", Color{0, 0, 0, 0.55f});
  GameObject* root = &shade->gameObject();
  ui::rect(root)->stretch();
  Image* frame = ui::make_image(root, "Panel", "ui/panel");
  frame->type = Image::Type::Sliced;
  GameObject* panel = &frame->gameObject();
  ui::rect(panel)->anchor_at({0.5f, 0.5f}, {0, 0}, {440, 330});

  auto* p = root->AddComponent<Sector_Capture_panel_Scripts>();
  p->t_label = panel_text(panel, "t_label", 15, {0, -14}, {400, 26}, kAmber);
  p->t_label->bold = true;
  p->t_inf_grouplvl = panel_text(panel, "t_inf_grouplvl", 11, {0, -46}, {400, 20}, kTextColour);
  Slider* bar = ui::make_slider(panel, "sl_add", 0, 1000, 0);
  ui::rect(&bar->gameObject())->anchor_at({0.5f, 1}, {0, -72}, {360, 14});
  // The bar only displays progress; the player must not drag it.
  bar->interactable = false;
  p->sl_add = bar;
  p->t_info = panel_text(panel, "t_info", 11, {0, -96}, {380, 110}, kTextColour, HAlign::Left);
  p->t_info->verticalAlignment = VAlign::Top;
  p->t_protect_label = panel_text(panel, "t_protect_label", 10, {0, -212}, {380, 18}, kAmber);
  p->t_protect_line1 = panel_text(panel, "t_protect_line1", 9, {0, -232}, {380, 18}, kSilver);
  p->t_protect_line2 = panel_text(panel, "t_protect_line2", 9, {0, -250}, {380, 18}, kSilver);
  Button* close = ui::make_button(panel, "btn_close", "", "ui/button");
  ui::rect(&close->gameObject())->anchor_at({0.5f, 0}, {0, 16}, {160, 30});
  // Relies on make_button giving the button a child named "Text".
  p->t_btn_close = close->gameObject().FindChild("Text")->GetComponent<Text>();
  // The callbacks hold a Ref and test it, because they may fire after the panel has been
  // destroyed.
  Ref<Sector_Capture_panel_Scripts> ref = p;
  close->onClick.AddListener([ref] {
    if (ref) ref->press_close();
  });

  auto* anim = root->AddComponent<Animator>();
  // Fades and scales the panel in, then lets the bar move, so the player sees it from its starting
  // value.
  anim->add_clip("open", 0.35f)
      .alpha("", {{0, 0.0f}, {0.35f, 1.0f}})
      .scale("Panel", {{0, 0.85f}, {0.35f, 1.0f}})
      .on_end([ref] {
        if (ref) ref->StartWork();
      });
  // A looping clip that follows "open" and holds the panel fully opaque.
  anim->add_clip("shown", 1, true).alpha("", {{0, 1.0f}});
  anim->on_end("open", "shown");
  return root;
}

}  // namespace

void register_capture_templates() {
  Scene::RegisterTemplate("CapturePoint", make_capture_point);
  Scene::RegisterTemplate("Sector_Capture_panel", make_sector_capture_panel);
}

}  // namespace karvell
