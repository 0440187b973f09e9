/*
 * Checks the list of draw commands that build_draw_list produces from an engine, without drawing
 * anything. Each test sets up scene objects or widgets on a fresh Harness, builds a list, picks
 * one command type out of it with commands_of and compares pixels, colours, order or texture
 * coordinates. A list reflects the state at the moment it is built, so after changing an object
 * the tests build a new one. Pixel expectations assume the default 1600 x 900 window unless a test
 * sets another size.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"
#include "platform/camera.h"
#include "platform/render/draw_builder.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/widgets.h"

namespace {

using namespace platform;

// Copies out the commands of type T and keeps their draw order. Returning copies matters because
// callers pass a temporary list and index the result after that list is gone.
template <class T>
std::vector<T> commands_of(const DrawList& list) {
  std::vector<T> out;
  for (const auto& c : list.commands)
    if (auto* t = std::get_if<T>(&c)) out.push_back(*t);
  return out;
}

std::vector<std::string> sprite_order(const DrawList& list) {
  std::vector<std::string> out;
  for (const auto& s : commands_of<DrawSprite>(list)) out.push_back(s.sprite);
  return out;
}

// Layer decides first, then position in the hierarchy, with a parent drawn before its children.
// That is why decal, created after the squad and its warriors, still comes second: it shares the
// map's layer. The hidden object is inactive and yields no command, and the canvas widget follows
// the scene sprites.
TEST(DrawList, SceneInLayerAndHierarchyOrderThenWidgets) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  Scene& scene = h.scene();
  auto sprite = [&](const char* name, GameObject* parent, int layer) {
    GameObject* o = scene.Create(name, parent);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = name;
    r->sorting_layer = layer;
    return o;
  };
  GameObject* map = sprite("map", nullptr, sorting::kMap);
  GameObject* squad = sprite("squad", nullptr, sorting::kUnits);
  sprite("w1", squad, sorting::kUnits);
  sprite("w2", squad, sorting::kUnits);
  sprite("decal", map, sorting::kMap);
  sprite("hidden", nullptr, sorting::kOverlay)->SetActive(false);
  ui::make_image(e.ui().canvas(), "hud", "ui/hud");
  EXPECT_EQ(sprite_order(build_draw_list(e)), (std::vector<std::string>{"map", "decal", "squad", "w1", "w2", "ui/hud"}));

  squad->GetChild(1)->SetAsFirstSibling();  // "drawn beneath the others"
  // Disabling the renderer removes the squad's own sprite but not its children, unlike
  // SetActive(false) on an object. With w2 moved to first sibling, the warriors come out as w2,
  // w1.
  squad->GetComponent<SpriteRenderer>()->enabled = false;
  EXPECT_EQ(sprite_order(build_draw_list(e)), (std::vector<std::string>{"map", "decal", "w2", "w1", "ui/hud"}));
}

TEST(DrawList, SceneDrawsThroughTheCamera) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  Camera& cam = e.camera();
  cam.position = {100, 100};
  // orthographicSize is half the visible height in units, so 900 px / (2 * 150) gives 3 px per
  // unit.
  cam.orthographicSize = 150;  // 3 px per unit
  GameObject* squad = h.scene().Create("squad");
  squad->localPosition = {100, 100};
  GameObject* w = h.scene().Create("w", squad);
  w->localPosition = {10, -5};
  w->rotation = 30;
  auto* sr = w->AddComponent<SpriteRenderer>();
  sr->sprite = "units/zelker";
  sr->size = {16, 20};
  sr->color = Color{1, 0, 0, 0.5f};
  auto* ring = w->AddComponent<RingRenderer>();
  ring->inner = 8;
  ring->outer = 10;
  ring->fill = 0.25f;
  auto* tint = h.scene().Create("tint")->AddComponent<MapTint>();
  tint->color = {0.4f, 0.4f, 0.4f, 0.3f};
  tint->sorting_layer = sorting::kOverlay;

  DrawList list = build_draw_list(e);
  const auto sprites = commands_of<DrawSprite>(list);
  ASSERT_EQ(sprites.size(), 1u);
  // The child stands at (110, 95) in the world, which is (10, -5) from the camera: 30 px right of
  // the screen centre and 15 px below it, because screen y grows downwards while map y grows
  // upwards.
  EXPECT_FLOAT_EQ(sprites[0].dst.center().x, 800 + 30);
  EXPECT_FLOAT_EQ(sprites[0].dst.center().y, 450 + 15);
  EXPECT_FLOAT_EQ(sprites[0].dst.w, 48);
  EXPECT_FLOAT_EQ(sprites[0].dst.h, 60);
  EXPECT_FLOAT_EQ(sprites[0].rotation, 30);
  EXPECT_EQ(sprites[0].color, (Color{1, 0, 0, 0.5f}));
  const auto rings = commands_of<DrawRing>(list);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_FLOAT_EQ(rings[0].outer, 30);
  EXPECT_FLOAT_EQ(rings[0].fill, 0.25f);
  // The tint covers the whole map (-460..460) and comes after the units on its overlay layer.
  const auto rects = commands_of<DrawRect>(list);
  ASSERT_EQ(rects.size(), 1u);
  // The left edge lies 560 units left of the camera, so it starts at 800 - 1680 = -880 px, off the
  // screen. The rectangle is not cut to the window.
  EXPECT_FLOAT_EQ(rects[0].rect.x, 800 + (-460 - 100) * 3.0f);
  EXPECT_FLOAT_EQ(rects[0].rect.w, 920 * 3.0f);
  EXPECT_TRUE(std::holds_alternative<DrawRect>(list.commands.back()));

  // Zooming out halves everything.
  cam.orthographicSize = 300;
  // 900 / (2 * 300) is 1.5 px per unit, so the 16-unit width becomes 24 px.
  EXPECT_FLOAT_EQ(commands_of<DrawSprite>(build_draw_list(e))[0].dst.w, 24);
}

// The texture offset advances by scroll_speed times elapsed time, and unscaled_time chooses which
// clock supplies that time. The offset builds up while frames are stepped, so building a draw list
// alone does not move it.
TEST(DrawList, RouteLineScrollsItsTextureOnChosenTime) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  e.camera().position = {};
  e.camera().orthographicSize = 450;  // 1 px per unit
  auto* line = h.scene().Create("route")->AddComponent<LineRenderer>();
  line->set_ground_points({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}});
  line->texture = "fx/route";
  line->texture_length = 10;
  line->scroll_speed = 0.5f;
  h.step_seconds(0.5);
  DrawList list = build_draw_list(e);
  auto lines = commands_of<DrawLine>(list);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 3u);
  EXPECT_NEAR(lines[0].points[1].x, 800 + kCanvasPerGround, 1e-3);
  EXPECT_NEAR(lines[0].points[1].y, 450 - kCanvasPerGround, 1e-3);  // ground z up the map is up the screen
  // Half a second at 0.5 per second.
  EXPECT_NEAR(lines[0].uv_offset, 0.25f, 1e-3);
  EXPECT_FLOAT_EQ(lines[0].uv_length, 10);

  e.time.timeScale = 0;
  h.step_seconds(0.5);
  EXPECT_NEAR(line->uv_offset, 0.25f, 1e-3);  // game time stopped
  // Switching clocks continues from the stored 0.25 instead of starting over: 0.25 + 0.5 * 0.5 =
  // 0.5, although timeScale is still 0.
  line->unscaled_time = true;
  h.step_seconds(0.5);
  EXPECT_NEAR(line->uv_offset, 0.5f, 1e-3);
}

TEST(Image, FillAmountCropsDestinationAndUv) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  Image* img = ui::make_image(e.ui().canvas(), "ic_capture", "ui/bar");
  ui::rect(&img->gameObject())->sizeDelta = {100, 40};
  img->type = Image::Type::Filled;
  img->fillAmount = 0.25f;
  // The expected rectangles are derived from this measured one, so they already include the window
  // scale and any pixel snapping and can be compared exactly.
  const Rect full = *e.ui().screen_rect(&img->gameObject());

  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    Rect dst, uv;
  };
  const float w = full.w, hh = full.h;
  // Origin 0 fills from the left or bottom, 1 from the right or top. Destination and uv are
  // cropped by the same fraction, so the picture is cut and not squeezed. Both measure y from the
  // top, so a quarter filled from the bottom begins at 0.75 of the height.
  const Case cases[] = {
      {"left", Image::FillMethod::Horizontal, 0, {full.x, full.y, w / 4, hh}, {0, 0, 0.25f, 1}},
      {"right", Image::FillMethod::Horizontal, 1, {full.x + w * 0.75f, full.y, w / 4, hh}, {0.75f, 0, 0.25f, 1}},
      {"bottom", Image::FillMethod::Vertical, 0, {full.x, full.y + hh * 0.75f, w, hh / 4}, {0, 0.75f, 1, 0.25f}},
      {"top", Image::FillMethod::Vertical, 1, {full.x, full.y, w, hh / 4}, {0, 0, 1, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    const auto sprites = commands_of<DrawSprite>(build_draw_list(e));
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].dst, c.dst);
    EXPECT_EQ(sprites[0].uv, c.uv);
  }
  // A radial fill keeps the whole rectangle and hands the fraction on in radial_fill instead of
  // cropping.
  img->fillMethod = Image::FillMethod::Radial360;
  auto sprites = commands_of<DrawSprite>(build_draw_list(e));
  EXPECT_EQ(sprites[0].dst, full);
  EXPECT_FLOAT_EQ(sprites[0].radial_fill, 0.25f);
  // An empty fill emits no sprite command at all, rather than one of zero width.
  img->fillAmount = 0;
  EXPECT_TRUE(commands_of<DrawSprite>(build_draw_list(e)).empty());
  img->fillAmount = 1.7f;  // clamped
  img->fillMethod = Image::FillMethod::Horizontal;
  EXPECT_EQ(commands_of<DrawSprite>(build_draw_list(e))[0].dst, full);

  img->type = Image::Type::Simple;
  img->preserveAspect = true;
  img->aspect = 1;  // a square sprite in a 100 x 40 rect
  sprites = commands_of<DrawSprite>(build_draw_list(e));
  // The height is the limiting side, so the sprite shrinks to a square as wide as the rect is high
  // and stays centred across it.
  EXPECT_FLOAT_EQ(sprites[0].dst.w, hh);
  EXPECT_FLOAT_EQ(sprites[0].dst.center().x, full.center().x);
}

TEST(DrawList, TextInPixelsWithGroupAlphaAndTint) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  e.screen_width = 3200;
  e.screen_height = 1800;  // scale 4
  GameObject* panel = &ui::make_image(e.ui().canvas(), "Panel")->gameObject();
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Text* t = ui::make_text(panel, "t_title", "<size=9>A</size> <COLOR=SILVER>b</COLOR>", 14);
  t->color = Color::rgb(0xE8E4D8);
  Button* b = ui::make_button(panel, "btn", "go");
  b->interactable = false;

  DrawList list = build_draw_list(e);
  const auto texts = commands_of<DrawText>(list);
  // The title comes first and the button's label second, in the order the widgets were created.
  ASSERT_EQ(texts.size(), 2u);
  const DrawText& title = texts[0];
  // The space between the two tags is a run of its own at the widget's size: "A" at 9, " " at 14
  // and "b" in silver at 14. At scale 4 the middle one is 14 * 4 = 56 px.
  ASSERT_EQ(title.runs.size(), 3u);
  EXPECT_FLOAT_EQ(title.runs[0].size, 36);  // 9 units at 4 px per unit
  EXPECT_FLOAT_EQ(title.runs[1].size, 56);
  EXPECT_EQ(title.runs[2].color, Color::rgb(0xC0C0C0, 0.5f));
  EXPECT_FLOAT_EQ(title.runs[0].color.a, 0.5f);
  EXPECT_FALSE(title.wrap);  // lines come broken already

  // The disabled button's frame carries the disabled tint under the group's alpha.
  const auto rects = commands_of<DrawRect>(list);
  // Neither image was given a sprite name, so each is drawn as a plain rectangle; the parent panel
  // precedes the button.
  ASSERT_EQ(rects.size(), 2u);  // the panel and the button frame
  const Color frame = b->gameObject().GetComponent<Image>()->color;
  // Three alphas multiply: the frame's own, the disabled tint's and the group's 0.5. The group
  // affects alpha alone, so red takes just the tint.
  EXPECT_NEAR(rects[1].color.a, frame.a * b->disabledColor.a * 0.5f, 1e-5);
  EXPECT_NEAR(rects[1].color.r, frame.r * b->disabledColor.r, 1e-5);

  // A fully transparent group drops its own image and everything beneath it from the list.
  panel->GetComponent<CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(build_draw_list(e).commands.empty());
}

}  // namespace
