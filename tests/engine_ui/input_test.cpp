#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/camera.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/widgets.h"

namespace {

using namespace platform;

// Records the gestures a scene object receives.
struct Recorder : Component {
  std::vector<std::string> log;
  std::vector<Vec2> drag_world;
  bool wants_pointer() const override { return true; }
  void OnPointerDown(const PointerEvent&) override { log.push_back("down"); }
  void OnPointerUp(const PointerEvent&) override { log.push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { log.push_back("click"); }
  void OnBeginDrag(const PointerEvent& e) override {
    log.push_back("begin");
    drag_world.push_back(e.world_pos);
  }
  void OnDrag(const PointerEvent& e) override {
    log.push_back("drag");
    drag_world.push_back(e.world_pos);
  }
  void OnEndDrag(const PointerEvent& e) override {
    log.push_back("end");
    drag_world.push_back(e.world_pos);
  }
};

GameObject* unit(Scene& scene, const char* name, Vec2 at, float radius, int layer) {
  GameObject* o = scene.Create(name);
  o->localPosition = at;
  o->AddComponent<SpriteRenderer>()->sorting_layer = layer;
  o->AddComponent<PointerArea>()->radius = radius;
  return o;
}

using Log = std::vector<std::string>;

TEST(Gestures, ClickNeedsPressAndReleaseOnTheSameObjectWithoutDrag) {
  karvell::testing::Harness h;
  Camera& cam = h.engine().camera();
  cam.position = {100, 0};
  cam.orthographicSize = 200;
  auto* a = unit(h.scene(), "a", {100, 0}, 10, sorting::kUnits)->AddComponent<Recorder>();
  auto* b = unit(h.scene(), "b", {150, 0}, 10, sorting::kUnits)->AddComponent<Recorder>();

  h.tap_map({102, 3});
  EXPECT_EQ(a->log, (Log{"down", "up", "click"}));

  // Small jitter under the threshold is still a click.
  a->log.clear();
  const Vec2 p = cam.world_to_screen({100, 0});
  h.drag_screen(p, p + Vec2{5, 5}, 3);
  EXPECT_EQ(a->log, (Log{"down", "up", "click"}));

  // Pressed on a, released on b (a drag): a gets its drag, b gets nothing.
  a->log.clear();
  h.drag_map({100, 0}, {150, 0}, 4);
  EXPECT_EQ(a->log, (Log{"down", "begin", "drag", "drag", "drag", "drag", "up", "end"}));  // each step is past the threshold
  EXPECT_TRUE(b->log.empty());
}

TEST(Gestures, DragBeginsPastThresholdAndReportsMapPositions) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  Camera& cam = e.camera();
  cam.position = {-50, 40};
  cam.orthographicSize = 150;  // 3 pixels per map unit at 900 px
  auto* w = unit(h.scene(), "warrior", {-50, 40}, 12, sorting::kUnits)->AddComponent<Recorder>();
  const Vec2 start = cam.world_to_screen({-50, 40});

  e.input().push(PointerDown{0, start});
  e.input().push(PointerMove{0, start + Vec2{Input::kDragThreshold, 0}});  // not past it yet
  h.step_frames(1);
  EXPECT_EQ(w->log, (Log{"down"}));
  e.input().push(PointerMove{0, start + Vec2{9, 0}});
  h.step_frames(1);
  EXPECT_EQ(w->log, (Log{"down", "begin", "drag"}));
  e.input().push(PointerMove{0, start + Vec2{30, -60}});
  e.input().push(PointerUp{0, start + Vec2{30, -60}});
  h.step_frames(1);
  EXPECT_EQ(w->log, (Log{"down", "begin", "drag", "drag", "up", "end"}));
  // 30 px right and 60 px up on screen is 10 map units right and 20 up on the map.
  ASSERT_FALSE(w->drag_world.empty());
  EXPECT_NEAR(w->drag_world.back().x, -40, 1e-3);
  EXPECT_NEAR(w->drag_world.back().y, 60, 1e-3);
}

TEST(Gestures, TopmostTargetWinsAndWidgetsBlockTheScene) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  e.camera().position = {};
  auto* map = unit(h.scene(), "map", {}, 400, sorting::kMap)->AddComponent<Recorder>();
  // The mark comes later in the hierarchy but on a lower layer: the unit wins where both are hit.
  auto* top = unit(h.scene(), "unit", {0, 0}, 20, sorting::kUnits)->AddComponent<Recorder>();
  auto* low = unit(h.scene(), "mark", {0, 0}, 20, sorting::kMap)->AddComponent<Recorder>();
  h.tap_map({0, 0});
  EXPECT_EQ(top->log, (Log{"down", "up", "click"}));
  EXPECT_TRUE(low->log.empty());
  EXPECT_TRUE(map->log.empty());

  // A child with no receiver passes the gesture to its parent's components.
  GameObject* body = h.scene().Create("body", &top->gameObject());
  body->AddComponent<PointerArea>()->radius = 5;
  top->log.clear();
  h.tap_map({0, 0});
  EXPECT_EQ(top->log, (Log{"down", "up", "click"}));

  // A panel over the unit takes the pointer even with nothing on it that listens.
  GameObject* panel = &ui::make_image(e.ui().canvas(), "Panel")->gameObject();
  ui::rect(panel)->stretch();
  top->log.clear();
  h.tap_map({0, 0});
  EXPECT_TRUE(top->log.empty());
  const Input::Pick pick = e.input().pick(e.camera().world_to_screen({0, 0}));
  EXPECT_TRUE(pick.over_ui);
  EXPECT_EQ(pick.hit, panel);
  EXPECT_EQ(pick.receiver, nullptr);

  // Not when its group lets rays through, nor when it is hidden.
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  h.tap_map({0, 0});
  EXPECT_EQ(top->log, (Log{"down", "up", "click"}));
  panel->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  panel->SetActive(false);
  top->log.clear();
  h.tap_map({0, 0});
  EXPECT_EQ(top->log, (Log{"down", "up", "click"}));
}

TEST(Button, ClicksOnlyWhenInteractableAndReleasedOnItself) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  Button* ok = ui::make_button(ui.canvas(), "btn_ok", "OK");
  Button* other = ui::make_button(ui.canvas(), "btn_other", "X");
  ui::rect(&other->gameObject())->anchoredPosition = {0, -100};
  int clicks = 0;
  ok->onClick.AddListener([&] { ++clicks; });

  ASSERT_TRUE(h.tap_widget("Canvas/btn_ok"));
  EXPECT_EQ(clicks, 1);

  // Pressed while held: tinted; after release: back to normal.
  const Vec2 c = *ui::screen_center(h.engine(), &ok->gameObject());
  h.engine().input().push(PointerDown{0, c});
  h.step_frames(1);
  EXPECT_TRUE(ok->pressed());
  EXPECT_EQ(ok->current_tint(), ok->pressedColor);
  // Released over another button: no click on either.
  h.engine().input().push(PointerUp{0, *ui::screen_center(h.engine(), &other->gameObject())});
  h.step_frames(1);
  EXPECT_FALSE(ok->pressed());
  EXPECT_EQ(clicks, 1);

  // Hidden while held, it never sees the release, yet does not come back looking pressed.
  h.engine().input().push(PointerDown{0, c});
  h.step_frames(1);
  ok->gameObject().SetActive(false);
  h.engine().input().push(PointerUp{0, c});
  h.step_frames(1);
  ok->gameObject().SetActive(true);
  EXPECT_FALSE(ok->pressed());
  EXPECT_EQ(clicks, 1);

  ok->interactable = false;
  h.tap_widget("Canvas/btn_ok");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ok->current_tint(), ok->disabledColor);

  // A non-interactable group above disables it just the same.
  ok->interactable = true;
  ui.canvas()->AddComponent<CanvasGroup>()->interactable = false;
  h.tap_widget("Canvas/btn_ok");
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ok->IsInteractable());
}

TEST(Button, LightsUpUnderTheMouseAndShowsItsStatePictures) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  Button* b = ui::make_button(ui.canvas(), "btn", "go", "ui/button");
  ui.set_sprite_size_provider([](const std::string& name) {
    return name == "ui/button" || name == "ui/button_highlight" ? Vec2{96, 48} : Vec2{};
  });
  auto* image = b->gameObject().GetComponent<Image>();
  const Vec2 c = *ui::screen_center(h.engine(), &b->gameObject());

  h.engine().input().push(PointerMove{0, c});
  h.step_frames(1);
  EXPECT_TRUE(b->hovered());
  EXPECT_EQ(image->state_sprite(image->sprite), "ui/button_highlight");
  // A state picture the backend does not know leaves the button's own.
  h.engine().input().push(PointerDown{0, c});
  h.step_frames(1);
  EXPECT_EQ(image->state_sprite(image->sprite), "ui/button");
  h.engine().input().push(PointerUp{0, c});
  h.engine().input().push(PointerMove{0, {1, 1}});
  h.step_frames(1);
  EXPECT_FALSE(b->hovered());
  EXPECT_EQ(b->current_tint(), b->normalColor);

  // Fingers never hover.
  h.engine().input().push(PointerDown{1, c});
  h.step_frames(1);
  EXPECT_FALSE(b->hovered());
  ui.set_sprite_size_provider(nullptr);
}

TEST(Button, ListenerMayDestroyItsPanel) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  GameObject* panel = &ui::make_image(ui.canvas(), "Panel")->gameObject();
  Button* close = ui::make_button(panel, "btn_close", "X");
  int after = 0;
  close->onClick.AddListener([&] { h.scene().Destroy(panel); });
  close->onClick.AddListener([&] { ++after; });
  ASSERT_TRUE(h.tap_widget("Canvas/Panel/btn_close"));
  EXPECT_EQ(after, 1);  // listeners of one click all run
  EXPECT_EQ(ui::find(h.scene(), "Canvas/Panel"), nullptr);
}

TEST(Slider, FollowsThePointerWithWholeNumbers) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  Slider* s = ui::make_slider(ui.canvas(), "sl_volume", 0, 10, 5);
  ui::rect(&s->gameObject())->sizeDelta = {200, 20};
  s->wholeNumbers = true;
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  ui.layout();
  const Rect r = *ui.screen_rect(&s->gameObject());
  auto at = [&](float t) { return Vec2{r.x + r.w * t, r.y + r.h / 2}; };

  // The handle follows from the first move (no threshold), values snap to whole numbers.
  h.drag_screen(at(0.5f), at(0.73f), 2);
  EXPECT_FLOAT_EQ(s->value(), 7);
  h.drag_screen(at(0.7f), at(1.4f), 3);  // past the end
  EXPECT_FLOAT_EQ(s->value(), 10);
  h.tap_screen(at(0.01f));
  EXPECT_FLOAT_EQ(s->value(), 0);
  EXPECT_EQ(seen.back(), 0);
  for (float v : seen) EXPECT_EQ(v, std::round(v));

  // The fill and the handle follow the value at layout.
  s->SetValueWithoutNotify(2.5f);  // rounds to 2 (to even) or 3
  ui.layout();
  const float t = s->normalizedValue();
  const Rect fill = *ui.screen_rect(s->fillRect.get());
  const Rect area = *ui.screen_rect(s->fillRect->parent());
  EXPECT_NEAR(fill.w, area.w * t, 1.0f);
  const Rect handle = *ui.screen_rect(s->handleRect.get());
  EXPECT_NEAR(handle.center().x, r.x + r.w * t, 1.0f);

  const size_t n = seen.size();
  s->interactable = false;
  h.tap_screen(at(0.9f));
  EXPECT_EQ(seen.size(), n);
}

TEST(Toggle, GroupKeepsOneOn) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  auto* group = ui.canvas()->AddComponent<ToggleGroup>();
  Toggle* a = ui::make_toggle(ui.canvas(), "tgl_a", "A", true);
  Toggle* b = ui::make_toggle(ui.canvas(), "tgl_b", "B", false);
  ui::rect(&b->gameObject())->anchoredPosition = {0, -40};
  a->set_group(group);
  b->set_group(group);
  int changes = 0;
  a->onValueChanged.AddListener([&](bool) { ++changes; });
  h.step_frames(1);
  EXPECT_TRUE(ui::is_shown(a->graphic.get()));
  EXPECT_FALSE(ui::is_shown(b->graphic.get()));

  h.tap_widget("Canvas/tgl_b");
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(ui::is_shown(a->graphic.get()));
  h.tap_widget("Canvas/tgl_b");  // the one that is on stays on
  EXPECT_TRUE(b->isOn());
  group->allowSwitchOff = true;
  h.tap_widget("Canvas/tgl_b");
  EXPECT_FALSE(b->isOn());
  EXPECT_EQ(group->active_toggle(), nullptr);
}

TEST(Dropdown, OpensChoosesAndClosesOnOutsideClick) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  Dropdown* d = ui::make_dropdown(ui.canvas(), "dpdn_group", {{"<color=#FFCB70>Бродяги</color>", "icons/g0"}, {"Стража", ""}, {"Хор", ""}});
  std::vector<int> chosen;
  d->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  h.step_frames(1);
  EXPECT_EQ(ui::text_of(ui::find(h.scene(), "Canvas/dpdn_group/Label")), "<color=#FFCB70>Бродяги</color>");
  EXPECT_EQ(ui::plain_text_of(&d->gameObject()), "Бродяги");

  ASSERT_TRUE(h.tap_widget("Canvas/dpdn_group"));
  ASSERT_TRUE(d->IsExpanded());
  EXPECT_EQ(ui::text_of(ui::find(h.scene(), "Dropdown List/List/Content/Item 1")), "Стража");
  ASSERT_TRUE(h.tap_widget("Dropdown List/List/Content/Item 2"));
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  EXPECT_EQ(ui::text_of(&d->gameObject()), "Хор");

  // A click outside closes it without a choice, and does not reach what is behind.
  Button* behind = ui::make_button(ui.canvas(), "btn_behind", "B");
  ui::rect(&behind->gameObject())->anchoredPosition = {0, 150};
  int behind_clicks = 0;
  behind->onClick.AddListener([&] { ++behind_clicks; });
  h.tap_widget("Canvas/dpdn_group");
  ASSERT_TRUE(d->IsExpanded());
  h.tap_widget("Canvas/btn_behind");
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(behind_clicks, 0);
  EXPECT_EQ(chosen.size(), 1u);

  // Choosing the current value again notifies nobody; hiding the drop-down closes its list.
  h.tap_widget("Canvas/dpdn_group");
  h.tap_widget("Dropdown List/List/Content/Item 2");
  EXPECT_EQ(chosen.size(), 1u);
  h.tap_widget("Canvas/dpdn_group");
  d->gameObject().SetActive(false);
  h.step_frames(2);
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(ui::find(h.scene(), "Dropdown List"), nullptr);
}

TEST(InputField, TypesCyrillicAndErasesWholeCodePoints) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  Ui& ui = e.ui();
  InputField* f = ui::make_input_field(ui.canvas(), "if_name", "Имя");
  f->characterLimit = 8;
  std::vector<std::string> changes, ends;
  f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  h.step_frames(1);
  EXPECT_TRUE(ui::is_shown(f->placeholder.get()));
  EXPECT_FALSE(e.input().text_input_wanted());

  h.type_text("ignored");  // not focused yet
  EXPECT_EQ(f->text(), "");

  ASSERT_TRUE(h.tap_widget("Canvas/if_name"));
  EXPECT_TRUE(f->isFocused());
  EXPECT_TRUE(e.input().text_input_wanted());
  h.type_text("Зелкер");
  EXPECT_EQ(f->text(), "Зелкер");
  EXPECT_EQ(f->caret_position(), 6u);
  e.input().press_key(Key::Backspace);
  e.input().press_key(Key::Left);
  e.input().press_key(Key::Left);
  h.type_text("ё");
  h.step_frames(3);
  EXPECT_EQ(f->text(), "Зелёке");
  e.input().press_key(Key::Delete);  // the "к" after the caret
  h.type_text("<b>12345");  // cut at the limit of 8 code points; tags are plain text here
  h.step_frames(3);
  EXPECT_EQ(f->text(), "Зелё<b>е");
  EXPECT_EQ(f->textComponent->text, "Зелё<b>е");
  EXPECT_FALSE(f->textComponent->richText);
  EXPECT_FALSE(ui::is_shown(f->placeholder.get()));
  EXPECT_EQ(changes.front(), "Зелкер");

  // A press elsewhere ends the edit once.
  h.tap_screen({5, 5});
  EXPECT_FALSE(f->isFocused());
  EXPECT_FALSE(e.input().text_input_wanted());
  EXPECT_EQ(ends, (std::vector<std::string>{"Зелё<b>е"}));
  h.type_text("x");
  EXPECT_EQ(f->text(), "Зелё<b>е");

  // Enter ends it too; Backspace at the start does nothing.
  h.tap_widget("Canvas/if_name");
  e.input().press_key(Key::Home);
  e.input().press_key(Key::Backspace);
  e.input().press_key(Key::Enter);
  h.step_frames(5);
  EXPECT_EQ(f->text(), "Зелё<b>е");
  EXPECT_EQ(ends.size(), 2u);
}

TEST(Camera, WorldAndScreenRoundTripAtEveryZoom) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  Camera& cam = e.camera();
  for (const Vec2 size : {Vec2{1600, 900}, Vec2{1200, 900}, Vec2{2100, 900}}) {
    e.screen_width = static_cast<int>(size.x);
    e.screen_height = static_cast<int>(size.y);
    for (float zoom : {1.5f, 2.2f, 3.0f}) {
      cam.set_ground_size(zoom);
      cam.set_ground_position({1.5f, -2.0f});
      SCOPED_TRACE(testing::Message() << size.x << " zoom " << zoom);
      // The centre of the view is the camera position; the top edge is orthographicSize above it.
      EXPECT_NEAR(cam.world_to_screen(cam.position).x, size.x / 2, 1e-3);
      EXPECT_NEAR(cam.world_to_screen(cam.position + Vec2{0, cam.orthographicSize}).y, 0, 1e-2);
      EXPECT_NEAR(cam.half_width(), cam.orthographicSize * size.x / size.y, 1e-3);
      for (const Vec2 p : {Vec2{0, 0}, Vec2{-460, 460}, Vec2{37.5f, -120.25f}}) {
        const Vec2 back = cam.screen_to_world(cam.world_to_screen(p));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
      }
    }
  }
  // With 16:9 and half-height 3 ground units, the view is 5.33 ground units wide on each side.
  e.screen_width = 1600;
  e.screen_height = 900;
  cam.set_ground_size(3);
  EXPECT_NEAR(cam.half_width() / kCanvasPerGround, 5.333f, 1e-3);
  // A degenerate size never divides by zero.
  cam.orthographicSize = 0;
  EXPECT_TRUE(std::isfinite(cam.world_to_screen({10, 10}).x));
}

TEST(InputState, TouchesPinchWheelKeysAndText) {
  karvell::testing::Harness h;
  Input& in = h.engine().input();
  in.push(PointerDown{1, {100, 100}});
  in.push(PointerDown{2, {300, 100}});
  h.step_frames(1);
  EXPECT_EQ(in.touch_count(), 2);
  EXPECT_FLOAT_EQ(in.pinch_delta(), 0);
  in.push(PointerMove{1, {80, 100}});
  in.push(PointerMove{2, {340, 100}});
  in.push(Wheel{2, {800, 450}});
  in.push(KeyDown{Key::Escape, 27});
  in.push(TextEntered{"ок"});
  h.step_frames(1);
  EXPECT_FLOAT_EQ(in.pinch_delta(), 60);
  EXPECT_EQ(in.touches()[0].delta, (Vec2{-20, 0}));
  EXPECT_FLOAT_EQ(in.wheel(), 2);
  EXPECT_TRUE(in.back_pressed());
  EXPECT_TRUE(in.key_held(Key::Escape));
  EXPECT_EQ(in.text_entered(), "ок");
  h.step_frames(1);  // one frame later only the held state remains
  EXPECT_FLOAT_EQ(in.pinch_delta(), 0);
  EXPECT_FLOAT_EQ(in.wheel(), 0);
  EXPECT_FALSE(in.back_pressed());
  EXPECT_TRUE(in.key_held(Key::Escape));
  EXPECT_EQ(in.text_entered(), "");
  in.push(PointerUp{1, {80, 100}});
  in.push(KeyUp{Key::Escape, 27});
  in.push(WindowResized{1280, 720});
  h.step_frames(1);
  EXPECT_EQ(in.touch_count(), 1);
  EXPECT_FALSE(in.key_held(Key::Escape));
  EXPECT_EQ(h.engine().screen_width, 1280);
  EXPECT_EQ(h.engine().ui().scale(), 720.0f / 450.0f);
}

}  // namespace
