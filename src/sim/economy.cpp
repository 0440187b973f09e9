// Money, experience, influence and group levels, and the interface's money counter.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/money_counter.h"
#include "sim/seams.h"
#include "sim/sector_access.h"

namespace karvell {

// Negative amounts go through the same path. The player's group refreshes the counter on screen
// and stops there, while another group gets call_new_squades() after each change of its money.
void MainScript::AddMoney(int amount, int g) {
  Groups_Scripts* record = group(g);
  if (!record) return;
  record->money += amount;
  if (g == player_group_id()) {
    if (ui_money_counter) ui_money_counter->update_money();
    return;
  }
  record->call_new_squades();
}

void MainScript::AddExp(int amount, int g) {
  Groups_Scripts* record = group(g);
  if (!record) return;
  record->Exp += amount;
  CheckToNewLevel(g);
}

// The sum is held within 0..kInfluenceToComplete, so 2990 plus 50 gives 3000 and a loss larger
// than the balance gives 0. The completion check runs in game mode 1 and reads the value just
// stored.
void MainScript::AddInf(int change) {
  SectorInfluence = std::clamp(SectorInfluence + change, 0, kInfluenceToComplete);
  if (sim::game_mode() == 1) CheckToSectorComplete();
}

void MainScript::CheckToNewLevel(int g) {
  const int player = player_group_id();
  // Each pass takes one level; the loop is the rule's call of itself.
  for (;;) {
    Groups_Scripts* record = group(g);
    if (!record || record->Exp < 1001) return;
    record->Exp -= 1000;
    record->LevelGroup += 1;

    // With several levels due at once, the notice and the perk points wait for the pass that
    // brings Exp below 1000: 2500 experience gives two levels, 1500 and then 500 left, but one
    // draw of 4 to 7 points.
    if (record->Exp < 1000 && g == player) {
      Add_New_Message_in_Histroy(event_text(207));
      const int points = engine().random().Range(4, 7);
      upPoint += points;
      const std::string lang = sim::language(engine());
      SendFastMessage(time_header() + platform::upper(event_text(100), lang) + ": " +
                      std::to_string(record->LevelGroup));
      show_top_message(event_text(100) + "\n<size=8>+" + std::to_string(points) + " " + event_text(142) + "</size>");
    }

    // Each level taken gives each group except the player's a separate chance of a level. When `g`
    // is not the player it takes part too, and a hit sets its Exp to 0, which ends the outer loop
    // on the next pass.
    for (int other = 0; other < static_cast<int>(AllGC.size()); ++other) {
      if (other == player) continue;
      Groups_Scripts* rival = group(other);
      if (!rival) continue;
      if (engine().random().value() > 0.4f) {
        rival->LevelGroup += 1;
        rival->Exp = 0;
        // The money is added directly, not through AddMoney(), so call_new_squades() is not
        // triggered here.
        rival->money += 10000;
      }
    }
  }
}

// Money counter.

namespace {

int player_money() {
  MainScript* msc = sim::main_script();
  Groups_Scripts* player = msc ? msc->player_group() : nullptr;
  return player ? player->money : 0;
}

}  // namespace

std::string money_counter_text(float amount) {
  return platform::money(static_cast<int64_t>(std::llround(amount))) + "<color=silver> RUB</color>";
}

void ui_moneycounter::Start() {
  // The first display jumps straight to the balance; counting starts with the first
  // update_money().
  moneynow = static_cast<float>(player_money());
  show();
}

void ui_moneycounter::update_money() {
  moneymax = player_money();
  const long long gap = std::llabs(static_cast<long long>(moneynow) - moneymax);
  // The speed in money per second equals the gap, so a change of 5000 counts for about one second.
  // The lower limit lets a gap of 100 finish in under half a second; a gap above 1000000 takes
  // longer than a second. The 64-bit difference keeps two distant balances from overflowing.
  spdmoneych = static_cast<int>(std::clamp<long long>(gap, 250, 1000000));
  moneywork = true;
}

void ui_moneycounter::Update() {
  if (!moneywork) return;
  // Unscaled time keeps the counter's pace independent of the game speed.
  const float step = static_cast<float>(spdmoneych) * engine().time.unscaledDeltaTime;
  const float target = static_cast<float>(moneymax);
  // min and max stop the step exactly on the target, which is what makes the float comparison that
  // ends the counting reliable.
  if (moneynow < target) moneynow = std::min(moneynow + step, target);
  else moneynow = std::max(moneynow - step, target);
  moneynow = std::round(moneynow);
  show();
  if (moneynow == target) moneywork = false;
}

void ui_moneycounter::show() {
  if (t_money) t_money->text = money_counter_text(moneynow);
}

ui_moneycounter* make_money_counter(platform::GameObject* parent) {
  platform::Text* text = platform::ui::make_text(parent, "ui_moneycounter", "", 12);
  text->alignment = platform::HAlign::Right;
  text->verticalAlignment = platform::VAlign::Middle;
  text->color = platform::Color::rgb(0xE8E4D8);
  text->bold = true;
  auto* counter = text->gameObject().AddComponent<ui_moneycounter>();
  counter->t_money = text;
  return counter;
}

}  // namespace karvell
