/*
 * Pins down what the preference helpers read when keys are missing, how key names are built, and
 * how volumes, custom ranks, relations and the quicksave counter are stored. Tests that touch
 * stored values build a Harness of their own and work on its engine's prefs, and the absent-key
 * checks count on that store starting without those keys. Some checks go around the helpers with
 * GetInt or GetFloat, so the stored layout is tested as well as the round trip.
 */
#include "persistence/pref_keys.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/prefs.h"

using namespace karvell;
using karvell::testing::Harness;

TEST(PrefKeys, FreshInstallReadsTheAbsentMeanings) {
  Harness h;
  auto& p = h.engine().prefs();
  // The absent readings must come before the first write below, since all checks in this test
  // share one store.
  EXPECT_EQ(p.GetInt(pref::IdGame), 0);
  EXPECT_FALSE(pref::language_chosen(p));
  EXPECT_EQ(pref::lang_code(p), "ru");
  EXPECT_FALSE(pref::consent_given(p));
  EXPECT_FLOAT_EQ(pref::cam_speed(p), 0.7f);
  EXPECT_FLOAT_EQ(pref::cam_inertia(p), 10.0f);
  EXPECT_EQ(pref::target_frame_rate(p), 60);
  EXPECT_FALSE(pref::stored_volumes(p));
  EXPECT_FALSE(pref::custom_group_exists(p));
  EXPECT_FALSE(pref::mercenary_in_slot(p, 0));
  EXPECT_FALSE(pref::sector_unlocked(p, 3));

  // With no pfmn stored the call gives 2500. The 100 written next is below that sum, so a helper
  // that topped credits up to the minimum would fail the second check.
  EXPECT_EQ(pref::ensure_starting_credits(p), 2500);
  p.SetInt(pref::pfmn, 100);
  EXPECT_EQ(pref::ensure_starting_credits(p), 100) << "only a missing key is filled";

  // "ru" is both the absent reading and a possible choice, so lang_code alone cannot tell whether
  // the player has chosen.
  p.SetInt(pref::lang_id, pref::kLangEnglish);
  EXPECT_TRUE(pref::language_chosen(p));
  EXPECT_EQ(pref::lang_code(p), "en");
  p.SetInt(pref::lang_id, pref::kLangRussian);
  EXPECT_TRUE(pref::language_chosen(p)) << "Russian chosen is still a choice";
  p.SetInt(pref::lowfps, 1);
  EXPECT_EQ(pref::target_frame_rate(p), 30);
  p.SetFloat(pref::opt_cam_speed, 1.5f);
  EXPECT_FLOAT_EQ(pref::cam_speed(p), 1.5f);
}

TEST(PrefKeys, NumberedKeys) {
  // The number ends the key for fglo and merc but sits inside it for the mgp_w family.
  EXPECT_EQ(pref::fglo(12), "fglo12");
  EXPECT_EQ(pref::merc(0), "merc0");
  EXPECT_EQ(pref::mgp_w_ic(0), "mgp_w0_ic");
  EXPECT_EQ(pref::mgp_w_wpn(4), "mgp_w4_wpn");
  EXPECT_EQ(pref::mgp_w_arm(2), "mgp_w2_arm");

  Harness h;
  auto& p = h.engine().prefs();
  // An absent slot tests false and a stored 0 compares equal to 0, so callers must test for
  // presence, not for a level above zero.
  p.SetInt(pref::merc(2), 0);
  EXPECT_EQ(pref::mercenary_in_slot(p, 2), 0) << "level 0 is a full slot";
  p.SetInt(pref::fglo(5), 1);
  EXPECT_TRUE(pref::sector_unlocked(p, 5));
}

TEST(PrefKeys, VolumesAreOneSetMarkedByMusic) {
  Harness h;
  auto& p = h.engine().prefs();
  p.SetFloat(pref::opt_vol_fight, 0.3f);
  p.SetFloat(pref::opt_vol_ambient, 0.1f);
  EXPECT_FALSE(pref::stored_volumes(p)) << "a set without the music key is ignored";

  // Five different values, so a mixed-up pair shows. The direct read of the third one also catches
  // a swap made alike in storing and reading.
  pref::Volumes v{0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
  pref::store_volumes(p, v);
  EXPECT_EQ(pref::stored_volumes(p), v);
  EXPECT_FLOAT_EQ(p.GetFloat(pref::opt_vol_replic), 0.7f);
}

TEST(PrefKeys, CustomGroupDeletionLeavesTheOtherKeys) {
  Harness h;
  auto& p = h.engine().prefs();
  std::array<pref::CustomRank, 5> ranks{{{46, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}}};
  p.SetString(pref::mgp_name, "Волки");
  pref::write_custom_ranks(p, ranks);
  p.SetInt(pref::mgp_idicon, 7);
  EXPECT_TRUE(pref::custom_group_exists(p));
  // Row 3 is {9, 10, 11} and its middle number lands under the wpn key.
  EXPECT_EQ(p.GetInt("mgp_w3_wpn"), 10);

  // The name key alone decides whether the group exists.
  p.DeleteKey(pref::mgp_name);
  EXPECT_FALSE(pref::custom_group_exists(p));
  EXPECT_EQ(pref::read_custom_ranks(p), ranks);
  EXPECT_EQ(p.GetInt(pref::mgp_idicon), 7);
}

TEST(PrefKeys, RelationsText) {
  // Each number is followed by "!", the last one too, so an empty list gives an empty text.
  EXPECT_EQ(pref::encode_relations({-500, 0, 100}), "-500!0!100!");
  EXPECT_EQ(pref::encode_relations({}), "");
  struct Case {
    const char* text;
    size_t count;
    std::vector<int> want;
  };
  // The count fixes the length of the result: surplus pieces are dropped, missing ones read 0. A
  // bad piece keeps its place, so in the last case the number too large for an int becomes 0 and 5
  // stays second. "12a" reads 0, not 12.
  const Case cases[] = {
      {"-500!0!100!", 3, {-500, 0, 100}},
      {"-500!0!100!", 2, {-500, 0}},
      {"-500!0!100!", 5, {-500, 0, 100, 0, 0}},  // more groups than stored: the rest neutral
      {"-500!0!100", 3, {-500, 0, 100}},
      {"", 2, {0, 0}},
      {"x!-7!!12a!", 4, {0, -7, 0, 0}},  // unreadable pieces read neutral
      {"99999999999!5!", 2, {0, 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(pref::decode_relations(c.text, c.count), c.want) << c.text;
  EXPECT_EQ(pref::decode_relations(pref::encode_relations({1, -2, 3}), 3), (std::vector<int>{1, -2, 3}));
}

TEST(PrefKeys, QuicksaveCycle) {
  Harness h;
  auto& p = h.engine().prefs();
  std::vector<std::string> names;
  // The index is advanced before the name is made, so the first name is "quicksave 1" and
  // "quicksave 0" comes fourth.
  for (int i = 0; i < 5; ++i) names.push_back(pref::quicksave_name(pref::advance_quicksave_index(p)));
  EXPECT_EQ(names, (std::vector<std::string>{"quicksave 1", "quicksave 2", "quicksave 3", "quicksave 0", "quicksave 1"}));
  EXPECT_EQ(p.GetInt(pref::lsinx), 1);
  p.SetInt(pref::lsinx, 7);
  EXPECT_EQ(pref::advance_quicksave_index(p), 0) << "a stored value above 3 wraps";
  EXPECT_EQ(pref::next_quicksave_index(3), 0);
}
