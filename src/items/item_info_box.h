// The box that describes an item while its button is held, shared by the inventory, trade and
// loot panels: built once per panel, placed beside the pressed button, hidden on release.
#pragma once

#include <string_view>

#include "platform/object.h"
#include "platform/ui/widgets.h"

namespace karvell {

struct ItemInfoBox {
  platform::GameObject* box = nullptr;
  platform::Text* name = nullptr;
  platform::Text* descr = nullptr;
};

// "Panel_InfoItem" with its texts "t_info_name_item" and "t_info_descr", hidden, under `root`:
// it is placed by its centre at a point of the whole screen, so it hangs from the root's corner.
ItemInfoBox make_item_info_box(platform::GameObject* root);

// Fills the box with the item's description and shows it at the pressed point (`at_x`, `at_y`
// in screen pixels), a third of `hsfx` towards the middle of the screen from there.
void show_item_info(platform::Engine& engine, platform::GameObject* box, platform::Text* name, platform::Text* descr,
                    int id, std::string_view tag, float hsfx, float at_x, float at_y);

}  // namespace karvell
