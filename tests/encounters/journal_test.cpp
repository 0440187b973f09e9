/*
 * Checks the two sides of the journal panel: the message history and the encyclopedia. The fixture
 * builds a sector and opens the journal, which stops game time. The tests then fill or alter the
 * game's records, switch between kinds of entry, and compare the list and the description box with
 * texts built from the same records. A separate test checks the height rule for history entries
 * without any sector.
 */
#include <gtest/gtest.h>

#include "encounters/journal_panel.h"
#include "items/items_fixture.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"

namespace karvell::testing {
namespace {

// open waits 0.3 seconds before handing the journal over; the stopped game time does not hold this
// up. Tests of the history must add their messages before calling it.
struct Journal : ::testing::Test {
  ItemsSector s;
  Journal_Panel_scripts* open() {
    Journal_Panel_scripts* j = open_journal(s.engine());
    s.h.step_seconds(0.3);
    return j;
  }
  std::string caps(const std::string& t) { return platform::upper(t, "ru"); }
  std::string ev(int n) { return s.loader().event_text(n); }
};

// The base height is 35. A text of 101 characters starts one more hundred and gives 35 + 15 = 50,
// while 201 starts two and gives 35 + 2 * 15 = 65.
TEST(JournalHistory, AnEntryGrowsBy15ForEveryStartedHundredPastTheFirst) {
  for (auto [length, height] : std::vector<std::pair<size_t, float>>{{1, 35}, {100, 35}, {101, 50}, {200, 50}, {201, 65}, {300, 65}})
    EXPECT_EQ(Journal_Panel_scripts::history_entry_height(length), height) << length;
}

TEST_F(Journal, TheHistoryListsTheMessagesWithTheirTimesAndSkipsEmptyOnes) {
  MainScript& msc = s.msc();
  msc.LastMessages = 0;
  msc.hh = 7;
  msc.mm = 5;
  msc.Add_New_Message_in_Histroy(std::string(100, 'a'));
  msc.Add_New_Message_in_Histroy("");
  msc.Add_New_Message_in_Histroy(std::string(101, 'b'));
  msc.Add_New_Message_in_Histroy(std::string(101, 'b'));
  // Clears the last message after it was stored, so that two of the four are left out: this one
  // and the one added empty.
  msc.MessagesArray[3].Message.clear();
  Journal_Panel_scripts* j = open();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0);
  const auto entries = j->history_entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->GetComponent<platform::Text>()->text,
            "<color=#FFCB70><size=8>07:05</size></color>\n" + std::string(100, 'a') + "\n\n");
  // The height follows the message alone: its 100 characters still give 35, although the time line
  // makes the shown text longer.
  EXPECT_EQ(platform::ui::rect(entries[0])->sizeDelta.y, 35);
  EXPECT_EQ(platform::ui::rect(entries[1])->sizeDelta.y, 50);
  EXPECT_TRUE(j->Panel_Histry->activeSelf());
  EXPECT_FALSE(j->Panel_iteminfo->activeSelf());
  EXPECT_EQ(j->t_btn_history->text, caps(ev(266)));
  EXPECT_EQ(j->t_label_journal->text, caps(ev(26)));
}

TEST_F(Journal, TheEncyclopediaListsEachKindAndDescribesTheChosenEntry) {
  Items& items = s.items();
  // The box shows damage divided by SpeedAttack, so 30 and 1.5 give the 20 expected in the
  // mutant's description below.
  items.array_all_mutant[0].Damage = 30;
  items.array_all_mutant[0].SpeedAttack = 1.5f;
  Journal_Panel_scripts* j = open();
  j->Press_to_Show_pedia("Equip");
  EXPECT_EQ(j->pedia_entries().size(), items.all_equip.size() - 2) << "the last two equipment records are not listed";
  EXPECT_TRUE(j->Panel_iteminfo->activeSelf());
  EXPECT_EQ(j->t_pedia_infoitem->text, caps(s.msc().GetDescript_Items(0, "Equip")));

  j->Press_to_Show_pedia("Weapon");
  ASSERT_EQ(j->pedia_entries().size(), items.all_weapon.size());
  platform::GameObject* third = j->pedia_entries()[2];
  EXPECT_EQ(third->GetComponent<Journal_InfoPanel_Item_Scripts>()->t_name_item->text, items.all_weapon[2].Name);
  s.engine().ui().layout();  // the list places its new entries
  // Entry names count from 0, so entry_2 is the third weapon.
  ASSERT_TRUE(s.h.tap_widget("GameUI/JournalPanel/Box/body/Journal/Panel_iteminfo/Scroll/Content/entry_2"));
  EXPECT_EQ(j->t_pedia_infoitem->text, caps(s.msc().GetDescript_Items(2, "Weapon")));
  EXPECT_EQ(j->Ic_item->sprite, items.all_weapon[2].Icon);
  EXPECT_EQ(platform::ui::rect(&j->Ic_item->gameObject())->sizeDelta, (platform::Vec2{122, 35}));

  j->Press_to_Show_pedia("Mutant");
  const Monster& m = items.array_all_mutant[0];
  EXPECT_EQ(j->t_pedia_infoitem->text,
            caps("<color=#FFCB70>" + m.NameMonster + "</color>\n" + ev(13) + " 20\n" + ev(16) + " " + std::to_string(m.Armore) +
                 " %\n" + ev(255) + " " + items.all_equip[static_cast<size_t>(m.IdEquip)].Name));

  s.msc().group(2)->GroupAwailible = false;
  j->Press_to_Show_pedia("Gp");
  std::vector<std::string> names;
  for (platform::GameObject* e : j->pedia_entries()) names.push_back(e->GetComponent<Journal_InfoPanel_Item_Scripts>()->t_name_item->text);
  std::vector<std::string> expected;
  for (int g = 0; g + 1 < static_cast<int>(s.msc().AllGC.size()); ++g)
    if (g != 2) expected.push_back(s.msc().group(g)->Name_Groups);
  EXPECT_EQ(names, expected) << "the last group is never listed, an unavailable one is hidden";
  const std::string first = j->t_pedia_infoitem->text;
  // rfind with position 0 can match only at the very start, so this checks how the text begins.
  // What follows text 243 is left open, up to the last line, which is compared next.
  EXPECT_EQ(first.rfind(caps("<color=#FFCB70>" + ev(7) + " " + s.msc().group(0)->Name_Groups + "</color>\n" + ev(243) + " "), 0),
            0u);
  EXPECT_EQ(first.substr(first.rfind('\n') + 1), caps(j->ArrayDescriptGroupsgistory[0]));

  j->Press_to_Show_pedia("Nothing");
  EXPECT_TRUE(j->pedia_entries().empty());
  EXPECT_EQ(j->t_pedia_infoitem->text, first) << "an unknown kind leaves the box as it was";

  j->Press_show_history();
  EXPECT_TRUE(j->pedia_entries().empty());
  EXPECT_TRUE(j->Panel_Histry->activeSelf());
}

}  // namespace
}  // namespace karvell::testing
