#include <gtest/gtest.h>

#include "hazards/find_art.h"
#include "hazards/radiation.h"
#include "items_fixture.h"
#include "platform/format.h"
#include "sim/messages.h"
#include "items/item_rules.h"
#include "world/way_scripts.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;

int equip_of_kind(const Items& items, const std::string& kind) {
  for (const Equip_Class& e : items.all_equip)
    if (e.Addtag == kind) return e.Id;
  ADD_FAILURE() << "no equipment of kind " << kind;
  return 0;
}

// Message boxes in creation order, waiting ones included.
template <class Box>
std::vector<Box*> boxes(platform::Scene& scene, const std::string& name) {
  std::vector<Box*> out;
  for (platform::GameObject* o : scene.objects())
    if (!o->destroyed() && o->name == name)
      if (auto* b = o->GetComponent<Box>()) out.push_back(b);
  return out;
}

std::vector<std::string> fast_texts(platform::Scene& scene) {
  std::vector<std::string> out;
  for (Message_Scripts* m : boxes<Message_Scripts>(scene, "FastMessage"))
    if (m->t_message) out.push_back(m->t_message->text);
  return out;
}

std::vector<std::string> quick_texts(platform::Scene& scene) {
  std::vector<std::string> out;
  for (Quickmessage_script* q : boxes<Quickmessage_script>(scene, "QuickMessage"))
    if (q->t_labeltext) out.push_back(q->t_labeltext->text);
  return out;
}

std::vector<std::string> history_texts(MainScript& msc) {
  std::vector<std::string> out;
  for (const auto& m : msc.history()) out.push_back(m.Message);
  return out;
}

TEST(ItemRules, AddingMergesIntoTheHeldEntryOrAppendsAndRemovingRefusesWhatNoEntryHolds) {
  ItemsSector s;
  Squade_Scripts* squad = s.squad();
  platform::GameObject& o = squad->gameObject();
  MainScript& msc = s.msc();
  squad->Inventory = {{"Equip", 3, 2}, {"Weapon", 3, 1}, {"Art", 4, 1}};

  EXPECT_TRUE(msc.addItemToSquade(o, "Weapon", 3, 2));
  EXPECT_TRUE(msc.addItemToSquade(o, "Armore", 3, 1));
  EXPECT_TRUE(msc.addItemToSquade(o, "weapon", 3, 1)) << "tags compare exactly";
  EXPECT_EQ(squad->Inventory, (Inv{{"Equip", 3, 2}, {"Weapon", 3, 3}, {"Art", 4, 1}, {"Armore", 3, 1}, {"weapon", 3, 1}}));

  EXPECT_FALSE(msc.DeleteitemfromSquade(o, 4, 3, "Weapon")) << "three held, four asked";
  EXPECT_FALSE(msc.DeleteitemfromSquade(o, 1, 5, "Weapon")) << "not held at all";
  EXPECT_EQ(squad->Inventory[1], (InventItem_Class{"Weapon", 3, 3})) << "a refusal changes nothing";
  EXPECT_TRUE(msc.DeleteitemfromSquade(o, 1, 3, "Weapon"));
  EXPECT_TRUE(msc.DeleteitemfromSquade(o, 2, 3, "Equip")) << "exactly the held count removes the entry";
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 3, 2}, {"Art", 4, 1}, {"Armore", 3, 1}, {"weapon", 3, 1}}));

  platform::GameObject* not_a_squad = s.h.scene().Create("rock");
  EXPECT_FALSE(msc.addItemToSquade(*not_a_squad, "Equip", 1, 1));
}

TEST(ItemRules, MedicineFoodAndDrugsChangeHealthHungerAndRadiationWithinTheirLimits) {
  struct Case {
    const char* what;
    const char* kind;
    int add_hp, radiation_add, hunger_add;
    int health, hunger, radiation;
    int want_health, want_hunger, want_radiation;
  };
  const Case cases[] = {
      {"food cannot make hunger negative", "food", 0, 0, -30, 500, 20, 10, 500, 0, 10},
      {"food caps hunger at 100", "food", 0, 0, 30, 500, 90, 10, 500, 100, 10},
      {"a drug cannot make radiation negative", "arad", 0, -50, 0, 500, 20, 30, 500, 20, 0},
      {"a drug with a hunger value also feeds", "arad", 0, -15, 10, 500, 5, 30, 500, 15, 15},
      {"medicine heals 5 x add_hp above full health", "medkit", 20, 0, 0, 500, 40, 0, 550, 40, 0},
      {"medicine heals up to 550 only", "medkit", 20, 0, 0, 540, 40, 0, 550, 40, 0},
      {"medicine never touches hunger", "medkit", 8, 10, -40, 300, 50, 95, 340, 50, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemsSector s;
    const int id = equip_of_kind(s.items(), c.kind);
    Equip_Class& record = s.items().all_equip[static_cast<size_t>(id)];
    record.add_hp = c.add_hp;
    record.RadiationAdd = c.radiation_add;
    record.HungerAdd = c.hunger_add;
    Squade_Scripts* squad = s.squad();
    squad->warrior(0)->Health = c.health;
    squad->Hunger = c.hunger;
    squad->Radiation = c.radiation;
    squad->Inventory = {{"Equip", id, 1}};

    s.msc().UseItems(squad->gameObject(), id, nullptr);
    EXPECT_EQ(squad->warrior(0)->Health, c.want_health);
    EXPECT_EQ(squad->Hunger, c.want_hunger);
    EXPECT_EQ(squad->Radiation, c.want_radiation);
    EXPECT_EQ(squad->Inventory, (Inv{{"Equip", id, 1}})) << "using never takes the item";
  }
}

TEST(ItemRules, ADrugThatClearsRadiationEndsTheSicknessAndMedicineThatIrradiatesStartsIt) {
  ItemsSector s;
  Squade_Scripts* squad = s.squad();
  squad->Radiation = 20;
  squad->checkToRad();
  ASSERT_NE(radiation_effect(*squad), nullptr);
  const int arad = equip_of_kind(s.items(), "arad");
  s.items().all_equip[static_cast<size_t>(arad)].RadiationAdd = -50;
  s.msc().UseItems(squad->gameObject(), arad, nullptr);
  EXPECT_EQ(squad->Radiation, 0);
  EXPECT_EQ(radiation_effect(*squad), nullptr);

  const int medkit = equip_of_kind(s.items(), "medkit");
  s.items().all_equip[static_cast<size_t>(medkit)].RadiationAdd = 5;
  s.msc().UseItems(squad->gameObject(), medkit, nullptr);
  EXPECT_EQ(squad->Radiation, 5);
  EXPECT_NE(radiation_effect(*squad), nullptr);
}

TEST(ItemRules, TheAnabioticProtectsOnlyTheWarriorsAliveWhenItIsUsed) {
  ItemsSector s;
  Squade_Scripts* squad = s.squad(3);
  squad->warrior(1)->die = true;
  s.msc().UseItems(squad->gameObject(), equip_of_kind(s.items(), "anabiot"), nullptr);
  EXPECT_EQ(squad->warrior(0)->blowSafe, 2);
  EXPECT_EQ(squad->Warriors[1]->blowSafe, 0) << "a dying warrior is not protected";
  EXPECT_EQ(squad->warrior(2)->blowSafe, 2);

  Squade_Scripts* other = s.squad(2);
  squad->set_warrior(3, other->warrior(1));
  EXPECT_EQ(squad->warrior(3)->blowSafe, 0) << "who joins later is not protected";
}

TEST(ItemRules, EquipmentWithoutAKindDoesNothing) {
  ItemsSector s;
  int plain = -1;
  for (const Equip_Class& e : s.items().all_equip)
    if (!e.Addtag) plain = e.Id;
  ASSERT_GE(plain, 0);
  Squade_Scripts* squad = s.squad();
  squad->Hunger = 40;
  squad->Radiation = 40;
  const size_t objects = s.h.scene().object_count();
  s.msc().UseItems(squad->gameObject(), plain, nullptr);
  EXPECT_EQ(squad->Hunger, 40);
  EXPECT_EQ(squad->Radiation, 40);
  EXPECT_EQ(s.h.scene().object_count(), objects);
}

TEST(ItemRules, ADetectorStartsOneSearchUnderTheFirstLivingWarriorAndStopsTheSquad) {
  ItemsSector s;
  ASSERT_FALSE(s.loader().ArrayAnomalies.empty());
  platform::GameObject* anomaly = s.loader().ArrayAnomalies[0].get();
  Squade_Scripts* squad = s.squad(3, anomaly->position());
  squad->clear_slot(0);
  const int detector = equip_of_kind(s.items(), "detector");
  squad->Inventory = {{"Equip", detector, 1}};

  s.msc().UseItems(squad->gameObject(), detector, nullptr);
  ASSERT_TRUE(squad->FingArt);
  auto* finder = squad->FingArt->GetComponent<FindArt_Scripts>();
  ASSERT_NE(finder, nullptr);
  EXPECT_EQ(squad->FingArt->parent(), &squad->warrior(1)->gameObject()) << "slot 0 is empty";
  EXPECT_EQ(squad->FingArt->position(), squad->warrior(1)->gameObject().position());
  EXPECT_TRUE(squad->FingArt->activeInHierarchy());
  EXPECT_EQ(finder->AnomaliesNow.get(), anomaly) << "without a chosen anomaly it takes the one it stands at";
  EXPECT_EQ(finder->ArtMaxPrice, s.items().all_equip[static_cast<size_t>(detector)].ArtMaxPrice);
  EXPECT_EQ(finder->SquadeFinder.get(), &squad->gameObject());
  EXPECT_EQ(squad->Inventory, (Inv{{"Equip", detector, 1}})) << "the detector stays";

  platform::GameObject* first = squad->FingArt.get();
  s.msc().UseItems(squad->gameObject(), detector, nullptr);
  EXPECT_EQ(squad->FingArt.get(), first);
  EXPECT_EQ(s.h.scene().FindObjectsOfType<FindArt_Scripts>().size(), 1u) << "a second use is ignored";
}

TEST(ItemRules, ADetectorUsedAtAChosenAnomalySearchesThatOne) {
  ItemsSector s;
  ASSERT_GE(s.loader().ArrayAnomalies.size(), 2u);
  platform::GameObject* chosen = s.loader().ArrayAnomalies[1].get();
  Squade_Scripts* squad = s.squad(1, s.loader().ArrayAnomalies[0]->position());
  s.msc().UseItems(squad->gameObject(), equip_of_kind(s.items(), "detector"), chosen);
  ASSERT_TRUE(squad->FingArt);
  EXPECT_EQ(squad->FingArt->GetComponent<FindArt_Scripts>()->AnomaliesNow.get(), chosen);
}

struct Pda : ::testing::Test {
  ItemsSector s;
  int pda = 0;
  Squade_Scripts* squad = nullptr;
  void SetUp() override {
    pda = equip_of_kind(s.items(), "pda");
    squad = s.squad();
    for (const auto& local : s.loader().LocalsArray) local->GetComponent<Local_Scripts>()->array_Secret.clear();
  }
  void hide_all_ways(bool hidden) {
    for (const auto& way : s.msc().WaysOnSector) way->SetActive(!hidden);
  }
  void use() { s.msc().UseItems(squad->gameObject(), pda, nullptr); }
  std::string header() { return s.msc().time_header(); }
};

TEST_F(Pda, RevealsTheFirstHiddenExitAndSaysNothingOfStashes) {
  ASSERT_GE(s.msc().WaysOnSector.size(), 2u);
  hide_all_ways(true);
  s.msc().WaysOnSector[0]->SetActive(true);
  s.local(2).array_Secret = {{"Equip", 1, 1}};
  use();
  platform::GameObject* way = s.msc().WaysOnSector[1].get();
  EXPECT_TRUE(way->activeSelf());
  for (size_t i = 2; i < s.msc().WaysOnSector.size(); ++i) EXPECT_FALSE(s.msc().WaysOnSector[i]->activeSelf());
  const std::string sector = s.loader().SectorsName[static_cast<size_t>(way->GetComponent<Way_Scripts>()->IdNextLocal)];
  EXPECT_EQ(fast_texts(s.h.scene()).back(), header() + s.loader().event_text(199));
  EXPECT_EQ(history_texts(s.msc()).back(), s.loader().event_text(203) + " " + sector);
  EXPECT_EQ(quick_texts(s.h.scene()).back(), platform::upper(s.loader().event_text(223) + " " + sector, "ru"));
}

TEST_F(Pda, WithoutAHiddenExitPointsToTheFirstStashOrFindsNothing) {
  hide_all_ways(false);
  use();
  EXPECT_EQ(fast_texts(s.h.scene()).back(), header() + s.loader().event_text(200));
  const size_t history = history_texts(s.msc()).size();

  s.local(4).array_Secret = {{"Art", 2, 1}};
  s.local(3).array_Secret = {{"Equip", 1, 1}};
  use();
  EXPECT_EQ(fast_texts(s.h.scene()).back(), header() + s.loader().event_text(31));
  ASSERT_EQ(history_texts(s.msc()).size(), history + 1);
  EXPECT_EQ(history_texts(s.msc()).back(), s.loader().event_text(204) + " " + s.local(3).NameLocal);
  EXPECT_EQ(s.local(3).array_Secret.size(), 1u) << "the PDA only tells where";
}

TEST_F(Pda, InASkirmishNeverRevealsAnExit) {
  hide_all_ways(true);
  s.loader().IdGame = 2;
  use();
  EXPECT_EQ(fast_texts(s.h.scene()).back(), header() + s.loader().event_text(200));
  for (const auto& way : s.msc().WaysOnSector) EXPECT_FALSE(way->activeSelf());
}

TEST(ItemRules, TheDeveloperFillReplacesTheInventoryWithFiveOfAllButTheLastRecordOfEachList) {
  ItemsSector s;
  Squade_Scripts* squad = s.squad();
  squad->Inventory = {{"Equip", 0, 7}};
  add_all_item(squad->gameObject());
  const Items& it = s.items();
  Inv want;
  for (size_t i = 0; i + 1 < it.all_equip.size(); ++i) want.emplace_back("Equip", static_cast<int>(i), 5);
  for (size_t i = 0; i + 1 < it.all_artifact.size(); ++i) want.emplace_back("Art", static_cast<int>(i), 5);
  for (size_t i = 0; i + 1 < it.all_weapon.size(); ++i) want.emplace_back("Weapon", static_cast<int>(i), 5);
  for (size_t i = 0; i + 1 < it.all_armore.size(); ++i) want.emplace_back("Armore", static_cast<int>(i), 5);
  EXPECT_EQ(squad->Inventory, want);
  EXPECT_EQ(std::count_if(want.begin(), want.end(), [](auto& e) { return e.TagItem == "Weapon"; }),
            static_cast<long>(it.all_weapon.size()) - 1);

  platform::GameObject* other = s.h.scene().Create("not a squad");
  auto* record = other->AddComponent<Squade_Scripts>();
  add_all_item(*other);
  EXPECT_TRUE(record->Inventory.empty()) << "only an object tagged as a squad is filled";
}

TEST(ItemDescriptions, WeaponsShowDamagePerSecondRoundedDown) {
  ItemsSector s;
  Weapon_Class& w = s.items().all_weapon[3];
  const std::string damage = "\n\n" + s.loader().event_text(13) + " ";
  for (auto [dmg, speed, shown] : {std::tuple{40, 0.5f, "80"}, {50, 0.8f, "62"}, {7, 2.0f, "3"}}) {
    w.Damage = dmg;
    w.Speed = speed;
    const std::string d = s.msc().GetDescript_Items(3, "Weapon");
    EXPECT_NE(d.find(damage + shown + "\n"), std::string::npos) << d;
  }
}

TEST(ItemDescriptions, EquipmentAndArtifactsListOnlyTheLinesThatApply) {
  ItemsSector s;
  auto ev = [&](int n) { return s.loader().event_text(n); };
  Equip_Class& e = s.items().all_equip[14];
  e = Equip_Class{};
  e.Name = "Thing";
  e.Price = 120;
  const std::string title = "<color=#FFCB70><size=8>Thing</size></color>\n\n";
  EXPECT_EQ(s.msc().GetDescript_Items(14, "Equip"), title + ev(17) + " 120 RUB") << "no value, only the price";

  e.add_hp = 20;
  e.ArtMaxPrice = 7000;
  e.RadiationAdd = -25;
  e.HungerAdd = 10;
  EXPECT_EQ(s.msc().GetDescript_Items(14, "Equip"),
            title + ev(45) + " <color=green>20</color> %\n" + ev(170) + " 7000 RUB\n" + ev(69) +
                " <color=green>-25</color>%\n" + ev(172) + " <color=#FFCB70>+10</color>\n" + ev(17) + " 120 RUB");
  e.RadiationAdd = 5;
  e.HungerAdd = -30;
  e.add_hp = 0;
  e.ArtMaxPrice = 0;
  EXPECT_EQ(s.msc().GetDescript_Items(14, "Equip"), title + ev(69) + " <color=#FFCB70>+5</color>\n" + ev(172) +
                                                        " <color=green>-30</color>\n" + ev(17) + " 120 RUB");

  Artifact_Class& a = s.items().all_artifact[2];
  a = Artifact_Class{};
  a.Name = "Rock";
  a.Price = 4000;
  a.Arm_added_removed = -3;
  a.Hel_added = 2;
  a.Hun_added_removed = -1;
  a.Mut_armore_added = 4;
  a.Rad_added_removed = 3;
  a.Res_added_removed = 6;
  a.WeaponDamage_Aded = 5;
  EXPECT_EQ(s.msc().GetDescript_Items(2, "Art"),
            "<color=#FFCB70><size=8>Rock</size></color>\n\n" + ev(5) + " <color=#FFCB70>-3</color>%\n" + ev(157) +
                " <color=green>+2</color>/m\n" + ev(172) + " <color=green>-1</color>/m\n" + ev(171) +
                " <color=green>+4</color>%\n" + ev(69) + " <color=#FFCB70>+3</color>/m\n" + ev(34) +
                " <color=green>+6</color>%\n" + ev(174) + " <color=green>+5</color>\n" + ev(17) + " 4000 RUB");
  a = Artifact_Class{};
  a.Name = "Rock";
  a.Arm_added_removed = 1;
  a.Hun_added_removed = 2;
  a.Rad_added_removed = -4;
  a.Res_added_removed = -2;
  EXPECT_EQ(s.msc().GetDescript_Items(2, "Art"),
            "<color=#FFCB70><size=8>Rock</size></color>\n\n" + ev(5) + " <color=green>+1</color>%\n" + ev(172) +
                " <color=#FFCB70>+2</color>/m\n" + ev(69) + " <color=green>-4</color>/m\n" + ev(34) +
                " <color=#FFCB70>-2</color>%\n" + ev(17) + " 0 RUB");

  EXPECT_EQ(s.msc().GetDescript_Items(0, ""), "");
  EXPECT_EQ(s.msc().GetDescript_Items(0, "Mutant"), "");
}

TEST(ItemDescriptions, WeaponAndArmourReadInBothLanguages) {
  {
    ItemsSector s(pref::kLangRussian);
    EXPECT_EQ(s.msc().GetDescript_Items(0, "Weapon"),
              "<color=#FFCB70><size=8>Пистолет «Воробей» 9 мм</size></color>\n\nУрон 20\nТемп стрельбы Средний\n"
              "Дальность 85\n\nЦена 400 RUB");
    EXPECT_EQ(s.msc().GetDescript_Items(0, "Armore"),
              "<color=#FFCB70><size=8>Ватник</size></color>\n\nБроня 5%\nЗащита от радиации 5%\nЗащита от мутантов 5%\n\n"
              "Цена 300 RUB");
  }
  {
    ItemsSector s(pref::kLangEnglish);
    EXPECT_EQ(s.msc().GetDescript_Items(0, "Weapon"),
              "<color=#FFCB70><size=8>Sparrow 9 mm pistol</size></color>\n\nDamage 20\nRate of fire Medium\nRange 85\n\n"
              "Price 400 RUB");
    EXPECT_EQ(s.msc().GetDescript_Items(0, "Armore"),
              "<color=#FFCB70><size=8>Padded jacket</size></color>\n\nArmour 5%\nRadiation resistance 5%\n"
              "Mutant protection 5%\n\nPrice 300 RUB");
  }
}

}  // namespace
}  // namespace karvell::testing
