/*
 * Checks the text form of a world dump and the hash taken from it. The first test feeds broken
 * strings to the writer, the second changes one part of a fixed dump at a time and compares
 * hashes, and the third hashes live engines whose sections are registered callbacks. Together they
 * fix what counts as game state and what is left out.
 */
#include "kit/world_dump.h"

#include <gtest/gtest.h>

#include "harness/harness.h"

using namespace karvell;
using nlohmann::json;

TEST(WorldDump, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  // Both strings end inside a character: \xD0 opens a two-byte sequence, and \xE2\x82 is the first
  // two bytes of a three-byte one.
  const json dump = {{"squads", {{{"name", "Альфа\xD0"}, {"id", 3}}}}, {"history", {"cut \xE2\x82"}}};
  std::string text;
  ASSERT_NO_THROW(text = dump_text(dump)) << "a save or text with a broken name must not stop the dump";
  // EF BF BD is the UTF-8 form of U+FFFD, which takes the place of the lone \xD0.
  EXPECT_NE(text.find("Альфа\xEF\xBF\xBD"), std::string::npos) << text;
  EXPECT_EQ(json::parse(dump_text(dump, -1))["squads"][0]["id"], 3);
  EXPECT_EQ(state_hash(dump).size(), 16u);
}

TEST(WorldDump, TheStateHashFollowsPlayNotTheViewOrRealTime) {
  const json base = {{"clock", {{"time", 12.5}, {"unscaled_time", 14.0}, {"frame", 750}, {"time_scale", 1}}},
                     {"squads", {{{"id", 1}, {"Hunger", 10}}}},
                     {"save", {{"hh", 5}, {"lpx", 1.5}, {"lpz", -2.0}}},
                     {"camera", {{"PositionFollow", {1, 2, 3}}}},
                     {"messages", {{"fast", json::array()}}},
                     {"objects", {{{"id", 9}, {"map_position", {4, 5}}}}},
                     {"hud", {{"open", true}, {"fading", 0.3}}}};
  const std::string h = state_hash(base, {"hud.fading"});
  // Hashes a copy of base with one change: a null field replaces the whole section, otherwise just
  // that field. The exclusion list is the one used for h, so a different result can come only from
  // the change.
  auto changed = [&](const char* section, const char* field, json value) {
    json d = base;
    if (field) d[section][field] = value;
    else d[section] = value;
    return state_hash(d, {"hud.fading"});
  };
  EXPECT_NE(state_hash(base), h) << "what a section does not exclude counts";
  // Not play: real time, the view, the banners, the widgets' places, and what a section excludes.
  EXPECT_EQ(changed("clock", "unscaled_time", 99.0), h);
  EXPECT_EQ(changed("clock", "frame", 751), h);
  EXPECT_EQ(changed("save", "lpx", 0.0), h);
  EXPECT_EQ(changed("camera", nullptr, json::object()), h);
  EXPECT_EQ(changed("messages", nullptr, json::array()), h);
  EXPECT_EQ(changed("objects", nullptr, json::array()), h);
  EXPECT_EQ(changed("hud", "fading", 0.9), h);
  // Play.
  EXPECT_NE(changed("clock", "time", 12.5000001), h);
  EXPECT_NE(changed("squads", nullptr, {{{"id", 1}, {"Hunger", 11}}}), h);
  EXPECT_NE(changed("save", "hh", 6), h);
  EXPECT_NE(changed("hud", "open", false), h);
}

TEST(WorldDump, AnEngineHashesItsOwnSectionsAndExclusions) {
  karvell::testing::Harness h;
  auto& e = h.engine();
  int hunger = 1;
  // The callbacks capture hunger by reference, so they report its value at the time of the hash.
  register_dump_section(e, "squads", [&](platform::Engine&) { return json{{"Hunger", hunger}}; });
  register_dump_section(e, "view", [&](platform::Engine&) { return json{{"zoom", hunger * 2}}; });
  e.service<WorldDumpSections>().exclude_from_hash("view");
  const std::string before = state_hash(e);
  e.step(0.25f);
  EXPECT_NE(state_hash(e), before) << "game time moved on";
  karvell::testing::Harness other;
  int other_hunger = 1;
  register_dump_section(other.engine(), "squads", [&](platform::Engine&) { return json{{"Hunger", other_hunger}}; });
  // The same 0.25 step brings this clock level with the first engine's. No view section is
  // registered here at all, so equal hashes show that the excluded one leaves no trace.
  other.engine().step(0.25f);
  EXPECT_EQ(state_hash(other.engine()), state_hash(e)) << "the excluded section does not count";
  other_hunger = 2;
  EXPECT_NE(state_hash(other.engine()), state_hash(e));
}
