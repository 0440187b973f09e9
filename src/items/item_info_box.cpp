/*
 * Builds the tooltip once, hidden, and on each call fills, places and shows it. The anchors sit at
 * the parent's zero corner and the pivot at the centre, so the canvas point worked out in
 * show_item_info goes straight into anchoredPosition as the centre of the box. Half of the same
 * sizeDelta then serves as the margin to the screen edges.
 */
#include "items/item_info_box.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "items/item_view.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "world/loader.h"

namespace karvell {

using namespace platform;

ItemInfoBox make_item_info_box(GameObject* root) {
  Image* info = ui::make_image(root, "Panel_InfoItem", "ui/tooltip");
  info->type = Image::Type::Sliced;
  info->raycastTarget = false;
  GameObject* box = &info->gameObject();
  auto* rt = ui::rect(box);
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {210, 132};
  Text* name = ui::make_text(box, "t_info_name_item", "", 9);
  ui::rect(&name->gameObject())->stretch(10, 8, 10, 8);
  name->color = panel_kit::kText;
  Text* descr = ui::make_text(box, "t_info_descr", "", 9);
  ui::rect(&descr->gameObject())->stretch(10, 8, 10, 8);
  descr->verticalAlignment = VAlign::Bottom;
  descr->color = panel_kit::kText;
  box->SetActive(false);
  return {box, name, descr};
}

void show_item_info(Engine& engine, GameObject* box, Text* name, Text* descr, int id, std::string_view tag, float hsfx,
                    float at_x, float at_y) {
  if (!box) return;
  MainScript* m = Loader::msc.get();
  if (name) name->text = m ? caps(engine, m->GetDescript_Items(id, tag)) : "";
  if (descr) descr->text.clear();
  // With hsfx 1280 the shift is 426 pixels: a press at x 300 puts the centre at 726, a press at
  // 1500 puts it at 1074.
  const int third = static_cast<int>(std::floor(hsfx)) / 3;
  const float x = hsfx >= at_x ? at_x + static_cast<float>(third) : at_x - static_cast<float>(third);
  // Kept whole on the screen: beside a button near an edge the box would hang over it.
  Vec2 at = engine.ui().screen_to_canvas({x, at_y});
  const Vec2 a = engine.ui().screen_to_canvas({0, 0});
  const Vec2 b = engine.ui().screen_to_canvas({static_cast<float>(engine.screen_width), static_cast<float>(engine.screen_height)});
  const Vec2 half = ui::rect(box)->sizeDelta * 0.5f;
  // A box larger than the screen gives lo > hi, which std::clamp does not allow, so the coordinate
  // then stays as it was.
  const auto keep = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : v; };
  // The two screen corners are sorted by min and max because a canvas axis may run against the
  // screen axis.
  at.x = keep(at.x, std::min(a.x, b.x) + half.x, std::max(a.x, b.x) - half.x);
  at.y = keep(at.y, std::min(a.y, b.y) + half.y, std::max(a.y, b.y) - half.y);
  ui::rect(box)->anchoredPosition = at;
  box->SetActive(true);
  box->SetAsLastSibling();
}

}  // namespace karvell
