// The interface in the command language: panels open as the player's action would, widgets are
// pressed and read by path, bad arguments are refused with a line and change nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"
#include "hud_fixture.h"
#include "ui/map_declutter.h"
#include "ui/pda_panel.h"
#include "world/loader.h"

namespace karvell::testing {
namespace {

// Runs one line of the command language as a user would type it. Both streams are emptied first,
// so they hold only what the last line wrote, and each line gets a new Console, so nothing but the
// engine's state carries over. run() returns false when the line is refused.
struct HudConsole : HudSector {
  std::ostringstream out, err;
  bool run(const std::string& line) {
    out.str("");
    err.str("");
    Console console(s.engine());
    return console.run_line(line, out, err);
  }
};

TEST_F(HudConsole, PanelsOpenArePressedAndReadByPath) {
  // Commands separated by semicolons run in order, so texts already reads the panel that open has
  // just shown. It prints a path, a tab and then the widget's kind and state.
  ASSERT_TRUE(run("open squad " + std::to_string(own_squad()->gameObject().id()) + "; texts GameUI/SidePanel")) << err.str();
  EXPECT_NE(out.str().find("GameUI/SidePanel/PanelSquade/psq_t_namesquade\ttext"), std::string::npos) << out.str();
  EXPECT_EQ(gui().shown_tag(), "squade");

  ASSERT_TRUE(run("open pda; press GameUI/PdaPanel/Box/panel_squades/Panel_Squade/rank_0; texts GameUI/PdaPanel/Box/panel_squades"))
      << err.str();
  // The one press on rank_0 must have put one warrior into the squad being made, and the create
  // button is enabled with it.
  EXPECT_EQ(pda_panel_Scripts::of(s.engine())->panel_squades->GetComponent<Pda_SquadePanel_Scripts>()->NowCreatedSquade.warriorscount, 1);
  EXPECT_NE(out.str().find("btn_create_new_squade\tbutton enabled"), std::string::npos) << out.str();

  ASSERT_TRUE(run("key Escape; open pause settings; texts GameUI/PausePanel")) << err.str();
  EXPECT_FALSE(pda_panel_Scripts::of(s.engine())) << "Escape closed the PDA";
  EXPECT_NE(out.str().find("sl_music\tslider enabled"), std::string::npos) << out.str();
}

TEST_F(HudConsole, TheDeveloperFillGivesFiveOfNearlyEverything) {
  Squade_Scripts* squad = own_squad();
  ASSERT_TRUE(run("fill " + std::to_string(squad->gameObject().id()))) << err.str();
  const Items& items = *Loader::itmc;
  // The 4 stands for one item left out of each of the four lists: lists of 10, 8, 6 and 4 items
  // would give 28 - 4 = 24 entries.
  const size_t expected = items.all_weapon.size() + items.all_armore.size() + items.all_equip.size() + items.all_artifact.size() - 4;
  EXPECT_EQ(squad->Inventory.size(), expected) << "all but the last of each list";
  for (const InventItem_Class& item : squad->Inventory) EXPECT_EQ(item.CountItems, 5);
}

TEST_F(HudConsole, BadArgumentsAreRefusedWithALine) {
  const char* refused[] = {"open squad nobody", "open local 99", "open pda nowhere", "open leader 10", "key Q",
                           "open pause turbo"};
  for (const char* line : refused) {
    EXPECT_FALSE(run(line)) << line;
    EXPECT_FALSE(err.str().empty()) << line;
  }
  // Checked once after all the lines, so a panel left open or a game left paused by any of them
  // would show. "open pda nowhere" names a real panel, so its argument must be refused without
  // leaving the PDA open.
  EXPECT_FALSE(gui().Show);
  EXPECT_FALSE(pda_panel_Scripts::of(s.engine())) << "nothing opened on the way to a refusal";
  EXPECT_EQ(s.engine().time.timeScale, 1);
}


// Warriors made on one spot draw their tokens apart, by at most the declutter's shift; once the
// camera looks far away their pictures go back onto the warriors.
TEST_F(HudConsole, TokensOnOneSpotMoveApartInViewAndBackOutOfIt) {
  // Four and two warriors share the spot. Below, the count of 4 tells the first squad from the
  // second, which has the same group.
  ASSERT_TRUE(run("squad 1 0,0,0,0 at 0; squad 1 0,0 at 0")) << err.str();
  Squade_Scripts* made = nullptr;
  for (Squade_Scripts* sq : s.h.scene().FindObjectsOfType<Squade_Scripts>())
    if (sq->GroupId == 1 && sq->warrior_count() == 4) made = sq;
  ASSERT_TRUE(made);
  auto* declutter = s.h.scene().FindObjectOfType<MapDeclutter>();
  ASSERT_TRUE(declutter);
  platform::Camera& cam = s.engine().camera();
  cam.position = made->warrior(0)->map_position();
  s.h.step_seconds(1);
  // The camera is centred again because the warriors may have moved during that second; tokens are
  // shifted only while they are in view.
  cam.position = made->warrior(0)->map_position();
  s.h.step_frames(2);
  float widest = 0;
  for (int i = 0; i < 4; ++i) {
    const float n = declutter->shift_of(made->warrior(i)->gameObject()).length();
    EXPECT_LE(n, MapDeclutter::kMaxShift + 1e-3f);
    widest = std::max(widest, n);
    EXPECT_FLOAT_EQ(made->warrior(i)->gameObject().FindChild("marker")->localPosition.x,
                    declutter->shift_of(made->warrior(i)->gameObject()).x);
  }
  // The limit on each shift would also hold if nothing moved, so at least one token has to be
  // clearly displaced.
  EXPECT_GT(widest, 1.0f) << "six warriors on one local overlap";

  // Ten half-views away on both axes puts the warriors well outside the picture. The markers must
  // then return to exactly zero, not merely close to it.
  cam.position = made->warrior(0)->map_position() + platform::Vec2{10 * cam.half_width(), 10 * cam.orthographicSize};
  s.h.step_frames(2);
  for (int i = 0; i < 4; ++i) {
    const platform::Vec2 at = made->warrior(i)->gameObject().FindChild("marker")->localPosition;
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
  }
}

}  // namespace
}  // namespace karvell::testing
