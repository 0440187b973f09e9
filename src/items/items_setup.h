// Wiring of the items subsystem into a sector: the corpse and loot panel templates, the runner's
// "corpses" and "loot_panel" dump sections, and the item rules on the main controller's object.
#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace karvell {

// Calling again is harmless.
void register_items(platform::Engine& engine);
void attach_item_rules(platform::GameObject& main);

}  // namespace karvell
