#include "items/item_info_box.h"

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
  const int third = static_cast<int>(std::floor(hsfx)) / 3;
  const float x = hsfx >= at_x ? at_x + static_cast<float>(third) : at_x - static_cast<float>(third);
  ui::rect(box)->anchoredPosition = engine.ui().screen_to_canvas({x, at_y});
  box->SetActive(true);
  box->SetAsLastSibling();
}

}  // namespace karvell
