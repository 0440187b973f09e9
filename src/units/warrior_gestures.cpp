// The player's gestures on a warrior, with the mouse or a finger alike: press shows the unit card
// (and, for the player's own warriors, the destination flag and the route), drag moves the
// destination, release sends the squad there; a press released without dragging selects the
// squad.
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "units/route_line.h"
#include "units/squade.h"
#include "units/unit_card.h"
#include "units/seams.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

// Gives null when the sector script, its LineRender or the component on it is absent, so each
// caller tests the result.
MoveLiner_Scripts* route_line() {
  MainScript* msc = Loader::msc.get();
  if (!msc || !msc->LineRender) return nullptr;
  return msc->LineRender->gameObject().GetComponent<MoveLiner_Scripts>();
}

platform::Vec2 flag_point(platform::Vec3 ground) { return platform::ground_to_map(ground.x, ground.z); }

}  // namespace

void Warrior_Scripts::OnPointerDown(const platform::PointerEvent&) {
  if (die) return;
  SquadeInformerPanelScripts::of(engine()).show_warrior(*this);
  if (!MySquade) return;
  MainScript* msc = Loader::msc.get();
  GameObject* map = Loader::lngc ? Loader::lngc->MapCnvs.get() : nullptr;
  if (msc) {
    // The previous flag goes first, so repeated presses do not leave several flags on the map.
    if (Mark) scene().Destroy(Mark.get());
    if (GameObject* flag = scene().Instantiate(msc->flag_template, map)) {
      flag->localScale = 1;
      flag->rotation = 0;
      flag->set_position(flag_point(MovePosition));
      Mark = flag;
    }
  }
  // Comes after the flag is made, so the route line is handed the new flag and not the destroyed
  // one.
  if (MoveLiner_Scripts* liner = route_line()) liner->reload_sq_informer(Mark.get(), my_agent.get());
  if (Squade_Scripts* own = squad(); own && own->FingArt)
    if (SquadHazards* hazards = squad_hazards()) hazards->leave_artifact_search(*own);
}

// Has no test of die, unlike the press and the drags: a warrior may die while the button is held,
// and the card and line must still be hidden.
void Warrior_Scripts::OnPointerUp(const platform::PointerEvent&) {
  SquadeInformerPanelScripts::of(engine()).hide();
  if (MySquade)
    if (MoveLiner_Scripts* liner = route_line()) liner->hide();
  if (Squade_Scripts* own = squad()) own->gameObject().SetAsFirstSibling();
}

// Without a game interface the selection is only written to the log.
void Warrior_Scripts::OnPointerClick(const platform::PointerEvent&) {
  Squade_Scripts* own = squad();
  if (!own) return;
  if (GameInterface* ui = game_interface()) {
    ui->select_squad(*own);
    return;
  }
  platform::log::info("selected squad '" + own->PlNameSq + "' of group " + std::to_string(own->GroupId) + " (" +
                      std::to_string(own->warrior_count()) + " warriors)");
}

void Warrior_Scripts::OnBeginDrag(const platform::PointerEvent&) {
  if (!MySquade || die) return;
  // Keeps squade_move from restoring the speed until OnEndDrag clears it.
  moveblock = true;
  if (MoveLiner_Scripts* liner = route_line()) {
    liner->Agent = my_agent;
    liner->show();
  }
  if (Squade_Scripts* own = squad()) own->SquadeMoveStop();
}

// The pointer is converted to ground coordinates for MovePosition and back to the map for the
// flag. Update reads MovePosition as the destination, so it follows the pointer before the
// release.
void Warrior_Scripts::OnDrag(const platform::PointerEvent& e) {
  if (!MySquade || die) return;
  const platform::Vec2 ground = platform::map_to_ground(e.world_pos);
  MousPos = {ground.x, 0, ground.y};
  MovePosition = {ground.x, 0, ground.y};
  if (Mark) Mark->set_position(flag_point(MovePosition));
}

void Warrior_Scripts::OnEndDrag(const platform::PointerEvent&) {
  if (!MySquade || die) return;
  // Cleared before the squad gets its order, so that squade_move can restore the speed again.
  moveblock = false;
  if (MoveLiner_Scripts* liner = route_line()) liner->hide();
  if (Squade_Scripts* own = squad()) own->SquadeMoveStart(MovePosition);
  MainScript* msc = Loader::msc.get();
  if (const Groups_Scripts* player = msc ? msc->group(IdGroups) : nullptr) MainMethods_Scripts::Play_Squade_Move(player->IdVoices);
}

}  // namespace karvell
