// A save edited by hand (values at the int limits, the checksum made right again) loads into a
// sector that then runs: the values reach the rules brought into range, so nothing overflows
// (the sanitizer build would stop at the first signed overflow) and the clock reads right.
#include <climits>
#include <fstream>

#include "persistence/save_format.h"
#include "snapshot_fixture.h"
#include "world/content_store.h"

using namespace karvell;
using namespace karvell::testing;

TEST(EditedSave, ValuesAtTheIntLimitsArePlayedInRange) {
  Campaign c;
  c.start(0);
  Squade_Scripts& own = c.squad(0, {0, 1, kNone, kNone}, platform::ground_to_map(-3.7f, -2.9f));
  own.Radiation = 20;
  ASSERT_TRUE(c.store().savegame("edited"));

  saveclass r = c.record();
  r.mm = INT_MAX;
  r.hh = INT_MIN;
  r.up_defence_tactic = INT_MAX;
  r.up_attacking = INT_MIN;
  r.up_muthunt = INT_MAX;
  r.uppoint = INT_MAX;
  for (auto& s : r.ArraySector[0].ArraySquade) s.Radiation = INT_MAX;
  ASSERT_TRUE(r.ArrayGroups);
  for (size_t g = 0; g < r.ArrayGroups->size(); ++g) (*r.ArrayGroups)[g].level = g % 2 ? INT_MAX : INT_MIN;
  const auto bytes = save_format::encode(r);
  {
    std::ofstream out(c.store().path_for_name("edited"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  const auto paths = c.store().GetAllSavefilesPaths();
  int index = -1;
  for (size_t i = 0; i < paths.size(); ++i)
    if (SavefileController_scr::GetNameFileFromPath(paths[i]) == "edited") index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  ASSERT_TRUE(c.store().loadgame(index)) << c.store().last_error();
  c.open_from_record(0);
  c.h.step_seconds(90);

  MainScript& msc = c.msc();
  EXPECT_GE(msc.hh, 0);
  EXPECT_LE(msc.hh, 23);
  EXPECT_GE(msc.mm, 0);
  EXPECT_LE(msc.mm, 59);
  const std::string clock = msc.time_header();
  EXPECT_EQ(clock.find('-'), std::string::npos) << clock;
  const GameContent& content = c.engine().service<ContentStore>().content();
  EXPECT_EQ(msc.up_defence_tactic, content.perks[4].bonus_fo_level.front());
  EXPECT_EQ(msc.up_attacking, content.perks[5].bonus_fo_level.front());
  EXPECT_LE(msc.upPoint, 1'000'000 + 100);
  for (Squade_Scripts* s : c.squads()) {
    EXPECT_GE(s->Radiation, 0);
    EXPECT_LE(s->Radiation, 100);
  }
  for (size_t g = 0; g < msc.AllGC.size(); ++g)
    if (const Groups_Scripts* group = msc.group(static_cast<int>(g))) {
      EXPECT_GE(group->LevelGroup, 0) << g;
      EXPECT_LE(group->LevelGroup, 1000 + 100) << g;
    }
}
