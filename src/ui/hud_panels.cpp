/*
 * Registers the PDA templates and the pause menu's in one call.
 */
#include "ui/hud_panels.h"

#include "ui/pause_panel.h"
#include "ui/pda_panel.h"

namespace karvell {

void register_hud_panel_templates() {
  register_pda_template();
  register_pause_panel_template();
}

}  // namespace karvell
