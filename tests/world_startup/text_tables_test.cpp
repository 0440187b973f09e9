/*
 * Checks how the text files become names in the game. A file is split into lines at line feeds and
 * a line into pieces at ampersands, and then the start-up hands the pieces to items, locals,
 * groups, mutants and traders by their position. The TextLoad tests call that step directly on
 * small made-up texts; the last test goes through real sector starts and compares the names with
 * the content's own files.
 */
#include <gtest/gtest.h>

#include "persistence/pref_keys.h"
#include "platform/assets.h"
#include "platform/prefs.h"
#include "startup_fixture.h"
#include "world/text_tables.h"

namespace karvell::testing {
namespace {

TEST(TextSplitting, LinesAtLineFeedOnlyListsAtAmpersandNothingTrimmed) {
  // Splitting always yields at least one piece, and a separator at the end adds an empty one, so
  // callers that count pieces must allow for it. The carriage return stays in the line, and a line
  // number past the end gives an empty string instead of failing.
  EXPECT_EQ(split_lines("a\r\nb\n\nc"), (std::vector<std::string>{"a\r", "b", "", "c"}));
  EXPECT_EQ(split_lines("x\n"), (std::vector<std::string>{"x", ""}));
  EXPECT_EQ(split_list(" a &&b& "), (std::vector<std::string>{" a ", "", "b", " "}));
  EXPECT_EQ(split_list(""), (std::vector<std::string>{""}));
  const std::vector<std::string> lines{"x"};
  EXPECT_EQ(line_at(lines, 0), "x");
  EXPECT_EQ(line_at(lines, 5), "");
}

// A loader of its own (its start-up never runs) over a small catalogue and two locals.
struct TextLoad : ::testing::Test {
  Harness h;
  Items items;
  Loader* loader = nullptr;
  SectorStartup* startup = nullptr;

  void SetUp() override {
    // The sizes are one less than the pieces of the equipment, weapon and armour lines, whose last
    // piece is dropped: "e0&e1&extra" has three pieces for two records. The artifact line has two
    // pieces for two records.
    items.all_equip.resize(2);
    items.all_weapon.resize(3);
    items.all_armore.resize(1);
    items.all_artifact.resize(2);
    items.array_all_mutant.resize(2);
    items.array_all_npc.resize(1);
    platform::GameObject* o = h.scene().Create("Loader");
    loader = o->AddComponent<Loader>();
    startup = o->AddComponent<SectorStartup>();
    startup->enabled = false;  // only its text loading is under test
    loader->catalogue_holder = &items;
    loader->IdSector = 1;
    // The ids run against the order in the array, so position 0 holds LocalId 1. Naming by
    // position instead of by LocalId would swap "loc0" and "loc1" and be noticed.
    for (int id : {1, 0}) {
      auto* l = h.scene().Create("local")->AddComponent<Local_Scripts>();
      l->LocalId = id;
      loader->LocalsArray.emplace_back(&l->gameObject());
    }
    // Each pair holds the Russian text first and the English one second, in capitals, so a name
    // shows which member it came from. The position of a line gives its meaning: in the locals
    // text the line number is the sector number, which is why IdSector 1 reads "loc0&loc1" and not
    // "s0".
    loader->nameItems = {"e0&e1&extra\nw0&w1&w2&\na0&\nart0&art1", "E0&E1&\nW0&W1&W2&\nA0&\nART0&ART1"};
    loader->nameLocals = {"s0\nloc0&loc1", "S0\nLOC0&LOC1"};
    loader->nameEvent = {"ev0\nev1\r\nev2", "EV0\nEV1"};
    loader->nameNpc = {"trader&\nИван &Пётр\nх&Петров\nlegend", "TRADER\nIvan &Peter\nx&Petrov\nLEGEND"};
    loader->nameNames = {"sec0&sec1\ngr0\nrp0\nm0&m1", "SEC0&SEC1\nGR0\nRP0\nM0&M1"};
  }
};

TEST_F(TextLoad, NamesEveryRecordIgnoringTheLastPieceOfTheItemLines) {
  startup->CreateTextLoad();
  EXPECT_EQ(items.all_equip[0].Name, "e0");
  EXPECT_EQ(items.all_equip[1].Name, "e1");
  EXPECT_EQ(items.all_weapon[2].Name, "w2");
  EXPECT_EQ(items.all_armore[0].Name, "a0");
  EXPECT_EQ(items.all_artifact[0].Name, "art0");
  EXPECT_EQ(items.all_artifact[1].Name, "art1") << "the artifact line has no trailing piece to drop";
  EXPECT_EQ(items.array_all_mutant[1].NameMonster, "m1");
  EXPECT_EQ(items.array_all_npc[0].Name, "trader");
  EXPECT_EQ(loader->local(0)->NameLocal, "loc1") << "a local takes the element at its LocalId";
  EXPECT_EQ(loader->local(1)->NameLocal, "loc0");
  EXPECT_EQ(loader->event_text(1), "ev1\r") << "a carriage return stays in its line";
  EXPECT_EQ(loader->event_text(2), "ev2");
  EXPECT_EQ(loader->event_text(99), "");
  EXPECT_EQ(loader->SectorsName, (std::vector<std::string>{"sec0", "sec1"}));
  EXPECT_EQ(loader->GroupsName, (std::vector<std::string>{"gr0"}));
}

TEST_F(TextLoad, EnglishComesFromTheEnglishMemberOfEveryFile) {
  h.engine().prefs().SetInt(pref::lang_id, pref::kLangEnglish);
  startup->CreateTextLoad();
  EXPECT_EQ(items.all_equip[0].Name, "E0");
  EXPECT_EQ(items.all_artifact[1].Name, "ART1");
  EXPECT_EQ(items.array_all_mutant[0].NameMonster, "M0");
  EXPECT_EQ(items.array_all_npc[0].Name, "TRADER");
  EXPECT_EQ(loader->local(0)->NameLocal, "LOC1");
  EXPECT_EQ(loader->event_text(0), "EV0");
  EXPECT_EQ(loader->SectorsName[1], "SEC1");
  EXPECT_EQ(loader->GetNameWarrior(1, 1), "PeterPetrov");
}

TEST_F(TextLoad, WarriorNamesGetNoSeparatorOfTheirOwn) {
  startup->CreateTextLoad();
  // The two arguments pick a first name and a surname separately, and the pieces are joined as
  // they stand: "Иван " ends in a space and "Пётр" does not. Trimming the pieces when splitting
  // would run the first pair together too.
  EXPECT_EQ(loader->GetNameWarrior(0, 1), "Иван Петров") << "the space belongs to the first name";
  EXPECT_EQ(loader->GetNameWarrior(1, 1), "ПётрПетров");
  EXPECT_EQ(loader->GetNameWarrior(1, 0), "Пётрх");
}

// The real content: after a language change the next sector start renames the shared records.
TEST(SectorTexts, LanguageChangeAppliesAtTheNextSectorStart) {
  StartedSector s;
  s.new_campaign();
  const std::string root = s.engine().assets().content_dir().string();
  const auto ru_items = split_lines(read_text_file(root, "ru", "items.txt"));
  const auto en_items = split_lines(read_text_file(root, "en", "items.txt"));
  const auto en_locals = split_lines(read_text_file(root, "en", "locals.txt"));
  const auto en_names = split_lines(read_text_file(root, "en", "names.txt"));
  // If both languages had the same word here, the checks below would pass whichever language was
  // loaded.
  ASSERT_NE(split_list(ru_items[1])[0], split_list(en_items[1])[0]);
  EXPECT_EQ(Loader::itmc->all_weapon[0].Name, split_list(ru_items[1])[0]);

  s.engine().prefs().SetInt(pref::lang_id, pref::kLangEnglish);
  EXPECT_EQ(Loader::itmc->all_weapon[0].Name, split_list(ru_items[1])[0]) << "nothing changes before the next start";
  NewCampaign c;
  c.sector = 2;
  s.new_campaign(c);
  EXPECT_EQ(Loader::itmc->all_weapon[0].Name, split_list(en_items[1])[0]);
  EXPECT_EQ(Loader::itmc->all_artifact.back().Name, split_list(en_items[3]).back());
  EXPECT_EQ(s.local(0).NameLocal, split_list(en_locals[2])[0]);
  EXPECT_EQ(s.group(0).Name_Groups, split_list(en_names[1])[0]);
  EXPECT_EQ(s.group(0).RpNameGroups, split_list(en_names[2])[0]);
  EXPECT_EQ(s.loader().SectorsName, split_list(en_names[0]));
}

}  // namespace
}  // namespace karvell::testing
