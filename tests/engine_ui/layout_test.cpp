#include <gtest/gtest.h>

#include <algorithm>

#include "harness/harness.h"
#include "platform/render/draw_builder.h"
#include "platform/ui/widgets.h"

namespace {

using namespace platform;

struct Window {
  const char* name;
  int w, h;
};

// 16:9, 21:9, 4:3, 16:9 at twice the pixel density, a wide low one and a tall narrow one.
const Window kWindows[] = {{"16:9", 1600, 900},         {"21:9", 2100, 900},      {"4:3", 1200, 900},
                           {"16:9 hi-dpi", 3200, 1800}, {"wide low", 1600, 600}, {"narrow", 1000, 750},
                           {"portrait", 600, 1000},     {"phone upright", 480, 854}};

TEST(Anchoring, CornerEdgeAndCentrePanelsFitEveryWindow) {
  for (const Window& win : kWindows) {
    SCOPED_TRACE(win.name);
    karvell::testing::Harness h;
    Engine& e = h.engine();
    e.screen_width = win.w;
    e.screen_height = win.h;
    Ui& ui = e.ui();
    // The largest scale at which the whole 800 x 450 reference canvas fits, but not below the
    // readable minimum: an upright phone gets a canvas narrower than 800 instead.
    const float fit = std::min(static_cast<float>(win.h) / 450.0f, static_cast<float>(win.w) / 800.0f);
    const float s = std::max(fit, Ui::kMinScale);
    EXPECT_FLOAT_EQ(ui.scale(), s);
    EXPECT_FLOAT_EQ(ui.canvas_size().x, static_cast<float>(win.w) / s);
    EXPECT_FLOAT_EQ(ui.canvas_size().y, static_cast<float>(win.h) / s);
    EXPECT_GE(ui.canvas_size().x, std::min(800.0f, static_cast<float>(win.w) / Ui::kMinScale) - 1e-3f);
    EXPECT_GE(ui.canvas_size().x, 600.0f - 1e-3f);
    EXPECT_GE(ui.canvas_size().y, 450.0f - 1e-3f);

    GameObject* canvas = ui.canvas();
    ui::make_image(canvas, "TopRight");
    GameObject* corner = ui::find(h.scene(), "Canvas/TopRight");
    ASSERT_NE(corner, nullptr);
    ui::rect(corner)->anchor_at({1, 1}, {-10, -10}, {200, 100});
    GameObject* bottom = &ui::make_image(canvas, "BottomBar")->gameObject();
    ui::rect(bottom)->anchorMin = {0, 0};
    ui::rect(bottom)->anchorMax = {1, 0};
    ui::rect(bottom)->pivot = {0.5f, 0};
    ui::rect(bottom)->sizeDelta = {-40, 30};  // 20 in from each side
    GameObject* centre = &ui::make_image(canvas, "Centre")->gameObject();
    ui::rect(centre)->sizeDelta = {300, 200};
    ui::rect(centre)->anchoredPosition = {0, 25};
    GameObject* full = &ui::make_image(canvas, "FullPanel")->gameObject();
    ui::rect(full)->sizeDelta = {790, 440};  // laid out for the reference canvas

    const float W = static_cast<float>(win.w), H = static_cast<float>(win.h);
    constexpr float kPixel = 1.0f;  // edges snap to whole pixels
    const Rect tr = *ui.screen_rect(corner);
    EXPECT_NEAR(tr.x + tr.w, W - 10 * s, kPixel);
    EXPECT_NEAR(tr.y, 10 * s, kPixel);
    EXPECT_NEAR(tr.w, 200 * s, kPixel);
    EXPECT_NEAR(tr.h, 100 * s, kPixel);

    const Rect b = *ui.screen_rect(bottom);
    EXPECT_NEAR(b.x, 20 * s, kPixel);
    EXPECT_NEAR(b.x + b.w, W - 20 * s, kPixel);
    EXPECT_NEAR(b.y + b.h, H, kPixel);
    EXPECT_NEAR(b.h, 30 * s, kPixel);

    const Rect c = *ui.screen_rect(centre);
    EXPECT_NEAR(c.center().x, W / 2, kPixel);
    EXPECT_NEAR(c.center().y, H / 2 - 25 * s, kPixel);  // up on the canvas is up on screen

    const Rect f = *ui.screen_rect(full);
    if (fit >= Ui::kMinScale) {
      EXPECT_GE(f.x, 0);
      EXPECT_GE(f.y, 0);
      EXPECT_LE(f.x + f.w, W);
      EXPECT_LE(f.y + f.h, H);
    }
  }
}

TEST(Anchoring, ScaleAboutPivotCarriesChildren) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  GameObject* panel = &ui::make_image(ui.canvas(), "Panel")->gameObject();
  ui::rect(panel)->sizeDelta = {200, 100};
  ui::rect(panel)->pivot = {0, 1};
  ui::rect(panel)->anchoredPosition = {-100, 50};  // top-left at the canvas centre + (-100, 50)
  GameObject* child = &ui::make_image(panel, "Child")->gameObject();
  ui::rect(child)->stretch(10, 10, 10, 10);
  panel->localScale = 0.5f;
  const Box p = *ui.canvas_box(panel);
  const Vec2 mid = ui.canvas_size() * 0.5f;
  EXPECT_FLOAT_EQ(p.min.x, mid.x - 100);  // the top-left pivot stays put
  EXPECT_FLOAT_EQ(p.max.y, mid.y + 50);
  EXPECT_FLOAT_EQ(p.width(), 100);
  const Box c = *ui.canvas_box(child);
  EXPECT_FLOAT_EQ(c.min.x, p.min.x + 5);
  EXPECT_FLOAT_EQ(c.width(), 90);
}

TEST(LayoutGroup, StacksChildrenAndFitsTextHeights) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  ScrollRect* view = ui::make_scroll_view(ui.canvas(), "List");
  GameObject* content = view->content.get();
  auto* group = content->GetComponent<LayoutGroup>();
  group->spacing = 4;
  group->padTop = 6;
  ui::make_image(content, "A")->gameObject().GetComponent<RectTransform>()->sizeDelta = {50, 20};
  Text* t = ui::make_text(content, "B", std::string(60, 'x'), 10);  // wraps on the 200-wide list
  t->fit_height = true;
  GameObject* hidden = &ui::make_image(content, "Hidden")->gameObject();
  hidden->SetActive(false);
  ui::make_image(content, "C")->gameObject().GetComponent<RectTransform>()->sizeDelta = {50, 10};
  ui.layout();

  const Box list = *ui.canvas_box(&view->gameObject());
  const Box a = *ui.canvas_box(ui::find(h.scene(), "Canvas/List/Content/A"));
  const Box b = *ui.canvas_box(&t->gameObject());
  const Box c = *ui.canvas_box(ui::find(h.scene(), "Canvas/List/Content/C"));
  EXPECT_FLOAT_EQ(a.max.y, list.max.y - 6);
  EXPECT_FLOAT_EQ(a.width(), 200);  // stretched across
  EXPECT_FLOAT_EQ(b.max.y, a.min.y - 4);
  const float text_h = t->preferred_size(ui, 200).y;
  EXPECT_GT(text_h, 12.0f * 1.5f);  // more than one line
  EXPECT_NEAR(b.height(), text_h, 1e-3);
  EXPECT_FLOAT_EQ(c.max.y, b.min.y - 4);  // the inactive child takes no room
  EXPECT_NEAR(ui.canvas_box(content)->height(), 6 + 20 + 4 + text_h + 4 + 10, 1e-3);
}

TEST(ScrollRect, ClipsContentAndScrollsByWheelAndDrag) {
  karvell::testing::Harness h;
  Engine& e = h.engine();
  Ui& ui = e.ui();
  ScrollRect* view = ui::make_scroll_view(ui.canvas(), "List");
  ui::rect(&view->gameObject())->sizeDelta = {200, 100};
  int clicks[10] = {};
  for (int i = 0; i < 10; ++i) {
    Button* b = ui::make_button(view->content.get(), "Item" + std::to_string(i), "item");
    ui::rect(&b->gameObject())->sizeDelta = {0, 40};
    b->onClick.AddListener([&clicks, i] { ++clicks[i]; });
  }
  ui.layout();
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);

  // Items are drawn between a clip push and pop of the viewport's pixels.
  DrawList list = build_draw_list(e);
  const Rect viewport = *ui.screen_rect(&view->gameObject());
  size_t push = 0, pop = 0;
  for (size_t i = 0; i < list.commands.size(); ++i) {
    if (auto* c = std::get_if<PushClip>(&list.commands[i])) {
      EXPECT_EQ(c->rect, viewport);
      push = i;
    }
    if (std::holds_alternative<PopClip>(list.commands[i])) pop = i;
  }
  ASSERT_GT(pop, push);
  EXPECT_EQ(pop - push - 1, 20u);  // ten button frames and ten labels

  // Item 3 lies below the viewport: a tap where it is drawn (clipped) reaches nothing.
  const Rect item3 = *ui.screen_rect(ui::find(h.scene(), "Canvas/List/Content/Item3"));
  EXPECT_GT(item3.y, viewport.y + viewport.h);
  h.tap_screen(item3.center());
  EXPECT_EQ(clicks[3], 0);

  // The wheel over the list scrolls it (and is not left for the camera).
  e.input().push(Wheel{-3, viewport.center()});
  h.step_frames(1);
  EXPECT_FLOAT_EQ(e.input().wheel(), 0.0f);
  EXPECT_NEAR(ui.canvas_box(view->content.get())->max.y - ui.canvas_box(&view->gameObject())->max.y, 60, 1e-3);

  // Dragging a button moves the list instead of clicking the button; the end stays in bounds.
  view->inertia = false;
  const Rect item2 = *ui.screen_rect(ui::find(h.scene(), "Canvas/List/Content/Item2"));
  h.drag_screen(item2.center(), item2.center() + Vec2{0, 20 * ui.scale()});
  EXPECT_EQ(clicks[2], 0);
  EXPECT_NEAR(ui.canvas_box(view->content.get())->max.y - ui.canvas_box(&view->gameObject())->max.y, 40, 1e-3);
  h.drag_screen(item2.center(), item2.center() + Vec2{0, 2000});
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
  view->set_verticalNormalizedPosition(0);
  ui.layout();
  const Box content = *ui.canvas_box(view->content.get());
  EXPECT_NEAR(content.min.y, ui.canvas_box(&view->gameObject())->min.y, 1e-3);

  // Now item 9 is visible and takes a tap.
  ASSERT_TRUE(h.tap_widget("Canvas/List/Content/Item9"));
  EXPECT_EQ(clicks[9], 1);
}

}  // namespace

namespace {

TEST(ScrollRect, HorizontalStripScrollsLeftToRight) {
  karvell::testing::Harness h;
  platform::Ui& ui = h.engine().ui();
  platform::ScrollRect* view = platform::ui::make_scroll_view(ui.canvas(), "Strip");
  view->horizontal = true;
  view->vertical = false;
  view->inertia = false;
  platform::ui::rect(&view->gameObject())->sizeDelta = {200, 50};
  auto* crt = platform::ui::rect(view->content.get());
  crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};
  crt->sizeDelta = {600, 50};
  view->content->GetComponent<platform::LayoutGroup>()->axis = platform::LayoutGroup::Axis::Horizontal;
  view->content->GetComponent<platform::LayoutGroup>()->enabled = false;
  ui.layout();
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);
  const platform::Rect r = *ui.screen_rect(&view->gameObject());
  // Dragging the strip to the left shows what lies to the right.
  h.drag_screen(r.center(), r.center() - platform::Vec2{100 * ui.scale(), 0});
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.25f, 1e-4);
  view->set_horizontalNormalizedPosition(1);
  EXPECT_NEAR(ui.canvas_box(view->content.get())->max.x, ui.canvas_box(&view->gameObject())->max.x, 1e-3);
}

}  // namespace
