// The shipped content loads into the records, passes the content check, and its sectors build
// scenes whose navigation reaches every spot a squad must stand at. Broken copies of the
// content are refused with the file and field named.
#include <gtest/gtest.h>

#include <cstdint>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "harness/harness.h"
#include "platform/nav.h"
#include "world/content.h"
#include "world/content_check.h"
#include "world/sector_layout.h"

namespace {

namespace fs = std::filesystem;
using karvell::ContentViolation;
using nlohmann::json;

// Puts one violation on each line for a failure message; an empty list gives an empty string.
std::string report(const std::vector<ContentViolation>& v) {
  std::string out;
  for (const auto& x : v) out += x.to_string() + "\n";
  return out;
}

// Catalogue sizes are lower bounds, so adding records does not break the test, while groups and
// sectors are exact counts. The ASSERT on the load comes first because the value is dereferenced
// right after it.
TEST(Content, LoadsIntoTheRecords) {
  auto loaded = karvell::load_content(karvell::default_content_dir());
  ASSERT_TRUE(loaded.ok()) << loaded.error.to_string();
  const auto& c = *loaded.value;
  const auto& it = c.items;
  EXPECT_GE(it.all_weapon.size(), 25u);
  EXPECT_GE(it.all_armore.size(), 13u);
  EXPECT_GE(it.all_equip.size(), 30u);
  EXPECT_GE(it.all_artifact.size(), 15u);
  EXPECT_GE(it.array_all_mutant.size(), 13u);
  EXPECT_EQ(c.groups.groups.size(), 11u);
  ASSERT_EQ(c.sectors.size(), 18u);
  for (const auto& s : c.sectors) {
    EXPECT_GE(s.locals.size(), 5u) << s.key;
    EXPECT_LE(s.locals.size(), 15u) << s.key;
  }
  // A few records read back field for field.
  EXPECT_EQ(it.all_equip[0].Addtag, std::optional<std::string>("medkit"));
  // An absent tag has to read back as no value, which is different from an empty string.
  EXPECT_EQ(it.all_equip[14].Addtag, std::nullopt);
  EXPECT_EQ(it.all_weapon[13].Id, 13);
  EXPECT_GT(it.all_weapon[13].Damage, 0);
  EXPECT_EQ(it.array_all_mutant[4].IdEquip, 19);
  const auto& kiosk = c.sectors[0].locals[0];
  ASSERT_FALSE(kiosk.npcs.empty());
  EXPECT_EQ(kiosk.npcs[0].tag, "trader");
  EXPECT_EQ(kiosk.npcs[0].dGp_npc, karvell::kNone);
  EXPECT_FALSE(kiosk.npcs[0].ArrayItems.empty());

  karvell::Groups_Scripts g;
  // Applies a definition to a bare component without any scene, so the copy from definition to
  // record is tested alone.
  karvell::apply_group_def(c.groups.groups[2], g);
  EXPECT_EQ(g.IdGroup, 2);
  EXPECT_EQ(g.ArrayWarrior.size(), 5u);
  EXPECT_EQ(g.RelToTrader, 25);
}

TEST(Content, CheckFindsNothingWrong) {
  auto violations = karvell::check_content(karvell::default_content_dir());
  EXPECT_TRUE(violations.empty()) << violations.size() << " violations:\n" << report(violations);
}

// A writable copy of the content, to break one thing at a time.
class BrokenContent : public ::testing::Test {
 public:
  // The copy does not overwrite: fs::copy fails on a file that already exists. A test that calls
  // SetUp again must therefore remove dir() first, as the case loops below do.
  void SetUp() override { fs::copy(karvell::default_content_dir(), dir(), fs::copy_options::recursive); }
  fs::path dir() const { return tmp_.path() / "content"; }

  // Paths are relative to the content folder. Parsing throws on malformed text, so files that are
  // to be broken as JSON go through write_text instead.
  json read(const std::string& rel) {
    std::ifstream in(dir() / rel);
    return json::parse(in);
  }
  // Writes the whole file anew, so its layout and the order of its keys may change; only the
  // values can be relied on after an edit.
  void write(const std::string& rel, const json& j) { write_text(rel, j.dump(1)); }
  // The change works on a parsed copy in memory, and the file is touched only once it has
  // returned.
  void edit(const std::string& rel, const std::function<void(json&)>& change) {
    json j = read(rel);
    change(j);
    write(rel, j);
  }
  std::string read_text(const std::string& rel) {
    // Binary mode here and in write_text keeps line endings as they are, so the carriage return
    // one case adds reaches the check unchanged.
    std::ifstream in(dir() / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write_text(const std::string& rel, const std::string& text) {
    std::ofstream out(dir() / rel, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Replaces line `n` of a text file.
  void edit_line(const std::string& rel, size_t n, const std::function<void(std::string&)>& change) {
    // Lines count from zero. The piece after the last newline is kept as a line too, so "a\nb\n"
    // splits into "a", "b" and "" and joins back to the same bytes; only the edited line differs.
    // An index past the end throws from at().
    std::string s = read_text(rel), out;
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = s.find('\n', start)) != std::string::npos; start = p + 1) lines.push_back(s.substr(start, p - start));
    lines.push_back(s.substr(start));
    change(lines.at(n));
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    write_text(rel, out);
  }

  // The file must match exactly, while position and message need only contain the given text. An
  // empty string is found in any text, so a case that leaves one of them empty accepts whatever
  // stands there. One matching violation is enough; others may be present.
  bool reports(const std::vector<ContentViolation>& v, const std::string& file, const std::string& position,
               const std::string& message = "") {
    for (const auto& x : v)
      if (x.file == file && x.position.find(position) != std::string::npos &&
          x.message.find(message) != std::string::npos)
        return true;
    return false;
  }

  karvell::testing::TempDir tmp_;
};

// Covers faults that stop the load itself. The error's field is compared exactly, with list
// indexes counted from zero: "[3].Damage" is the fourth weapon. For a file that is missing or is
// not JSON there is no field to name, so it is expected empty.
TEST_F(BrokenContent, MalformedFilesFailWithFileAndField) {
  struct Case {
    const char* name;
    std::function<void(BrokenContent&)> breakit;
    std::string file, field;
  };
  const std::vector<Case> cases = {
      {"missing field", [](BrokenContent& b) { b.edit("catalogue/weapons.json", [](json& j) { j[3].erase("Damage"); }); },
       "catalogue/weapons.json", "[3].Damage"},
      {"wrong type", [](BrokenContent& b) { b.edit("sectors/sector_04.json", [](json& j) { j["locals"][2]["Base"] = "yes"; }); },
       "sectors/sector_04.json", "locals[2].Base"},
      {"bad item", [](BrokenContent& b) {
         // This item has two elements, whereas the item written in the stash case further down has
         // three: ["Art", 99, 1]. The error is expected at the item as a whole, not at one of its
         // elements.
         b.edit("sectors/sector_00.json", [](json& j) { j["locals"][0]["npcs"][0]["ArrayItems"][1] = json::array({"Equip", 3}); });
       },
       "sectors/sector_00.json", "locals[0].npcs[0].ArrayItems[1]"},
      {"integer past 64 bits, which would wrap to -1",
       [](BrokenContent& b) { b.edit("catalogue/weapons.json", [](json& j) { j[3]["Damage"] = UINT64_MAX; }); },
       "catalogue/weapons.json", "[3].Damage"},
      {"number past the float range",
       [](BrokenContent& b) { b.edit("catalogue/weapons.json", [](json& j) { j[3]["Speed"] = 1e300; }); },
       "catalogue/weapons.json", "[3].Speed"},
      {"npc id is not its position", [](BrokenContent& b) { b.edit("catalogue/npcs.json", [](json& j) { j[6]["Id"] = 7; }); },
       "catalogue/npcs.json", "[6].Id"},
      {"bad colour", [](BrokenContent& b) { b.edit("groups.json", [](json& j) { j["groups"][5]["colour"] = "red"; }); },
       "groups.json", "groups[5].colour"},
      {"member of a nested object",
       [](BrokenContent& b) { b.edit("settings.json", [](json& j) { j["ads"]["placements"]["turbo"] = 7; }); },
       "settings.json", "ads.placements.turbo"},
      {"fixed-length list too short",
       [](BrokenContent& b) { b.edit("interface.json", [](json& j) { j["editor_caps"]["Armore_Max_Prices"].erase(0); }); },
       "interface.json", "editor_caps.Armore_Max_Prices"},
      {"record that is not an object", [](BrokenContent& b) { b.edit("perks.json", [](json& j) { j[1] = 5; }); },
       "perks.json", "[1]"},
      {"not JSON", [](BrokenContent& b) { b.write_text("perks.json", "[{\"idperc\": 0,"); }, "perks.json", ""},
      {"missing file", [](BrokenContent& b) { fs::remove(b.dir() / "sectors/sector_17.json"); }, "sectors/sector_17.json", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an intact copy. Without this the damage of an earlier case would
    // remain, and the load could stop at that file instead of the one under test.
    fs::remove_all(dir());
    SetUp();
    c.breakit(*this);
    auto loaded = karvell::load_content(dir());
    // A failed ASSERT leaves the whole test, so later cases do not run; the trace above names the
    // case that stopped it.
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.file, c.file);
    EXPECT_EQ(loaded.error.field, c.field);
    EXPECT_FALSE(loaded.error.message.empty());
    // The check reports the same failure rather than crashing on it.
    EXPECT_TRUE(reports(karvell::check_content(dir()), c.file, c.field));
  }
}

// Covers content that is still well-formed JSON or text but breaks a rule between values, records
// or files. A case may expect its violation in a file other than the edited one: the one-way exit
// is changed in sector 1 and pointed at 9, and is reported against sector 9, where the way back is
// looked for.
TEST_F(BrokenContent, CheckReportsEachKindOfViolation) {
  struct Case {
    const char* name;
    std::function<void(BrokenContent&)> breakit;
    std::string file, position, message = "";
  };
  const std::vector<Case> cases = {
      {"id is not the position", [](BrokenContent& b) { b.edit("catalogue/armour.json", [](json& j) { j[4]["Id"] = 5; }); },
       "catalogue/armour.json", "[4].Id"},
      {"equipment 1 is no medkit",
       [](BrokenContent& b) { b.edit("catalogue/equipment.json", [](json& j) { j[1]["Addtag"] = "food"; }); },
       "catalogue/equipment.json", "[1].Addtag"},
      {"too few weapons for the corpse rolls",
       [](BrokenContent& b) { b.edit("catalogue/weapons.json", [](json& j) { j.erase(j.begin() + 20, j.end()); }); },
       "catalogue/weapons.json", ""},
      {"rank weapon does not exist",
       [](BrokenContent& b) { b.edit("groups.json", [](json& j) { j["groups"][3]["ArrayWarrior"][2]["WeaponsBot"][1] = 400; }); },
       "groups.json", "groups[3].ArrayWarrior[2].WeaponsBot[1]"},
      {"stash names a missing artifact", [](BrokenContent& b) {
         // The entry is complete with its three elements, so it gets past the shape test above;
         // only the artifact it names, 99, does not exist.
         b.edit("sectors/sector_02.json", [](json& j) { j["locals"][3]["array_Secret"][0] = json::array({"Art", 99, 1}); });
       },
       "sectors/sector_02.json", "locals[3].array_Secret[0]"},
      {"anomaly yields a missing artifact",
       [](BrokenContent& b) { b.edit("sectors/sector_05.json", [](json& j) { j["anomalies"][0]["ArtArrayId"][0] = 16; }); },
       "sectors/sector_05.json", "anomalies[0].ArtArrayId[0]"},
      {"too many anomalies", [](BrokenContent& b) {
         // Copies the first anomaly until there are eleven, the smallest count that ends the loop.
         b.edit("sectors/sector_17.json", [](json& j) {
           while (j["anomalies"].size() <= 10) j["anomalies"].push_back(j["anomalies"][0]);
         });
       },
       "sectors/sector_17.json", "anomalies"},
      {"three locals", [](BrokenContent& b) {
         // Erases from index 3 to the end, leaving locals 0 to 2. The shipped sectors are held to
         // between 5 and 15 by the load test.
         b.edit("sectors/sector_06.json", [](json& j) { j["locals"].erase(j["locals"].begin() + 3, j["locals"].end()); });
       },
       "sectors/sector_06.json", "locals"},
      {"one-way exit", [](BrokenContent& b) { b.edit("sectors/sector_01.json", [](json& j) { j["exits"][0]["IdNextLocal"] = 9; }); },
       "sectors/sector_09.json", "exits"},
      {"obstacle on a local", [](BrokenContent& b) {
         // Adds a square 0.6 wide centred on local 4, so the local's spot lies inside a building.
         // The new obstacle goes to the end of the list, at an index that depends on the shipped
         // file, so the expected position stops at the opening bracket.
         b.edit("sectors/sector_08.json", [](json& j) {
           auto g = j["locals"][4]["ground"];
           double x = g[0], z = g[1];
           j["obstacles"].push_back({{"kind", "building"},
                                     {"polygon", {{x - 0.3, z - 0.3}, {x + 0.3, z - 0.3}, {x + 0.3, z + 0.3}, {x - 0.3, z + 0.3}}}});
         });
       },
       "sectors/sector_08.json", "obstacles["},
      {"walled-in exit", [](BrokenContent& b) {
         // Here the obstacles themselves are acceptable and the exit is what suffers, so the
         // violation is expected at exits[0].
         b.edit("sectors/sector_03.json", [](json& j) {
           double x = j["exits"][0]["ground"][0], z = j["exits"][0]["ground"][1];
           // Takes two opposite corners and lists the rectangle's four corners in order around its
           // edge.
           auto wall = [&](double x0, double z0, double x1, double z1) {
             j["obstacles"].push_back({{"kind", "wall"}, {"polygon", {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}}});
           };
           wall(x - 1.2, z - 1.2, x + 1.2, z - 0.9);  // a ring of four walls 0.9 away
           // The first two walls run the full width, and the other two fill the height between
           // them, so the corners touch and leave no gap. With the exit at (2, 1), this wall
           // covers x 0.8 to 3.2 and z 1.9 to 2.2.
           wall(x - 1.2, z + 0.9, x + 1.2, z + 1.2);
           wall(x - 1.2, z - 0.9, x - 0.9, z + 0.9);
           wall(x + 0.9, z - 0.9, x + 1.2, z + 0.9);
         });
       },
       "sectors/sector_03.json", "exits[0]"},
      {"walled-off pocket", [](BrokenContent& b) {
         // A tighter ring than the one around the exit: the inside reaches 0.6 from the lair and
         // the walls are 0.2 thick. The message text is checked too, since "obstacles" alone would
         // also match a different complaint about an obstacle.
         b.edit("sectors/sector_12.json", [](json& j) {
           double x = j["lairs"][0]["ground"][0], z = j["lairs"][0]["ground"][1];
           auto wall = [&](double x0, double z0, double x1, double z1) {
             j["obstacles"].push_back({{"kind", "wall"}, {"polygon", {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}}});
           };
           wall(x - 0.8, z - 0.8, x + 0.8, z - 0.6);
           wall(x - 0.8, z + 0.6, x + 0.8, z + 0.8);
           wall(x - 0.8, z - 0.6, x - 0.6, z + 0.6);
           wall(x + 0.6, z - 0.6, x + 0.8, z + 0.6);
         });
       },
       "sectors/sector_12.json", "obstacles", "cut off"},
      {"mutant kinds get weaker",
       [](BrokenContent& b) { b.edit("catalogue/mutants.json", [](json& j) { j[7]["Damage"] = 5; }); },
       "catalogue/mutants.json", "[7]", "weaker"},
      {"exit nobody guards", [](BrokenContent& b) {
         // Clears the link from every local that pointed at exit 1. The exit itself stays in the
         // file, so it is reported there, at exits[1].
         b.edit("sectors/sector_10.json", [](json& j) {
           for (auto& l : j["locals"])
             if (l["Way"] == 1) l["Way"] = nullptr;
         });
       },
       "sectors/sector_10.json", "exits[1]"},
      {"no shelter", [](BrokenContent& b) {
         // One local with shelter might be enough to satisfy the check, so the value is zeroed on
         // all of them.
         b.edit("sectors/sector_12.json", [](json& j) {
           for (auto& l : j["locals"]) l["ProtectId"] = 0;
         });
       },
       "sectors/sector_12.json", "locals"},
      {"trader npc does not exist",
       [](BrokenContent& b) { b.edit("sectors/sector_07.json", [](json& j) { j["locals"][1]["npcs"][0]["Id_Npc"] = 500; }); },
       "sectors/sector_07.json", "locals[1].npcs[0].Id_Npc"},
      {"perk levels do not match MaxLevel",
       [](BrokenContent& b) { b.edit("perks.json", [](json& j) { j[2]["MaxLevel"] = 9; }); }, "perks.json", "[2].bonus_fo_level"},
      {"item line one element short",
       [](BrokenContent& b) { b.edit_line("text/en/items.txt", 1, [](std::string& l) { l.pop_back(); }); },
       "text/en/items.txt", "line 1"},
      {"artifact line with a trailing &",
       [](BrokenContent& b) { b.edit_line("text/ru/items.txt", 3, [](std::string& l) { l += "&"; }); },
       "text/ru/items.txt", "line 3"},
      {"locals line shorter than the sector",
       [](BrokenContent& b) { b.edit_line("text/ru/locals.txt", 5, [](std::string& l) { l = l.substr(0, l.rfind('&')); }); },
       "text/ru/locals.txt", "line 5"},
      {"languages disagree on a list", [](BrokenContent& b) {
         // Only the English line grows by one entry; the Russian one keeps its length, so the two
         // no longer agree.
         b.edit_line("text/en/locals.txt", 5, [](std::string& l) { l += "&Extra"; });
       },
       "text/en/locals.txt", "line 5"},
      {"cited event line empty", [](BrokenContent& b) { b.edit_line("text/en/events.txt", 9, [](std::string& l) { l.clear(); }); },
       "text/en/events.txt", "line 9"},
      {"carriage return", [](BrokenContent& b) { b.edit_line("text/ru/names.txt", 0, [](std::string& l) { l += "\r"; }); },
       "text/ru/names.txt", "line 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same fresh start as in the malformed cases: a leftover fault could satisfy, or hide, the
    // violation this case looks for.
    fs::remove_all(dir());
    SetUp();
    c.breakit(*this);
    auto v = karvell::check_content(dir());
    // The failure message lists everything the check did report, which shows whether a rule is
    // silent or only words its position differently.
    EXPECT_TRUE(reports(v, c.file, c.position, c.message)) << "got:\n" << report(v);
  }
}

// Builds sector 0 into an empty scene and compares the result with the definition it came from, so
// the expected counts follow the shipped file. The exception is the single trader, which is fixed
// here.
TEST(SectorLayout, BuildsTheSceneTheLoaderExpects) {
  karvell::testing::Harness h;
  auto sector = karvell::load_sector(karvell::default_content_dir(), 0);
  ASSERT_TRUE(sector.ok()) << sector.error.to_string();
  int traders = 0;
  karvell::SectorLayoutHooks hooks;
  // Adds 1 for an npc with goods and 0 for one without, since the comparison yields a bool. The
  // hook runs during the build, so it must be set before the call below.
  hooks.on_trader = [&](platform::GameObject&, const karvell::NpcDef& npc) { traders += !npc.ArrayItems.empty(); };
  auto layout = karvell::build_sector_layout(h.scene(), *sector.value, hooks);

  auto& scene = h.scene();
  ASSERT_EQ(scene.Find("Map"), layout.map);
  for (const char* name : {"m_NightObjects", "m_Squades", "m_Corpses", "m_Locals", "m_MonsterSpawn", "m_Distancer"})
    EXPECT_NE(layout.map->FindChild(name), nullptr) << name;
  ASSERT_NE(layout.map->FindChild("m_Npc"), nullptr);
  EXPECT_FALSE(layout.npcs->activeSelf());

  const auto& def = *sector.value;
  // Asserted before the loop, because the loop uses the child index to look up def.locals; more
  // children than definitions would read past the list.
  ASSERT_EQ(layout.locals_container->childCount(), static_cast<int>(def.locals.size()));
  for (int i = 0; i < layout.locals_container->childCount(); ++i) {
    auto* l = layout.locals_container->GetChild(i)->GetComponent<karvell::Local_Scripts>();
    ASSERT_NE(l, nullptr);
    // The id has to equal the child's position: exits, saves and tests address locals by that
    // number.
    EXPECT_EQ(l->LocalId, i);
    EXPECT_EQ(l->gameObject().tag, "local");
    EXPECT_EQ(l->IdGpCapture, def.locals[i].IdGpCapture);
    EXPECT_EQ(l->Npc_on_local.size(), def.locals[i].npcs.size());
    // Way is an optional index into the exits. A local that has one must hold the very object
    // built for that exit, not merely one like it; a local without one must hold nothing.
    if (def.locals[i].Way) {
      ASSERT_TRUE(l->Way);
      EXPECT_EQ(l->Way.get(), layout.exits[*def.locals[i].Way]);
      EXPECT_EQ(l->Way->tag, "way");
    } else {
      EXPECT_FALSE(l->Way);
    }
  }
  EXPECT_EQ(scene.FindGameObjectsWithTag("anomal").size(), def.anomalies.size());
  EXPECT_EQ(scene.FindGameObjectsWithTag("way").size(), def.exits.size());
  EXPECT_EQ(scene.FindGameObjectsWithTag("logovo").size(), def.lairs.size());
  EXPECT_EQ(traders, 1);
  // Npcs stand in the inactive npc container, so the tag search (active objects) skips them.
  EXPECT_TRUE(scene.FindGameObjectsWithTag("trader").empty());
  // Once the container is active the same search finds the trader, which shows the empty result
  // above came from the inactive parent and not from a missing tag.
  layout.npcs->SetActive(true);
  EXPECT_EQ(scene.FindGameObjectsWithTag("trader").size(), 1u);
  // Map positions are ground positions times 460/7.
  EXPECT_NEAR(layout.locals[3]->position().x, def.locals[3].ground.x * 460.0f / 7.0f, 1e-3);
  EXPECT_NEAR(layout.exits[0]->position().y, def.exits[0].ground.y * 460.0f / 7.0f, 1e-3);
}

// Walks the navigation of every shipped sector without building its scene; obstacles and spots
// come straight from the definitions.
TEST(SectorLayout, EveryLocalExitAnomalyAndLairIsReachableOnTheNavMesh) {
  auto loaded = karvell::load_content(karvell::default_content_dir());
  ASSERT_TRUE(loaded.ok()) << loaded.error.to_string();
  karvell::testing::Harness h;
  auto& nav = h.engine().nav();
  for (const auto& s : loaded.value->sectors) {
    SCOPED_TRACE(s.key);
    // The one engine's mesh is built anew for each sector, and the ASSERT keeps paths from being
    // searched after a failed build.
    ASSERT_TRUE(nav.build(karvell::sector_nav_obstacles(s)));
    std::vector<platform::Vec2> spots;
    // The order matters when reading a failure: locals come first, then exits, anomalies and
    // lairs. With 5 locals and 2 exits, spot 6 is the second exit.
    for (const auto& l : s.locals) spots.push_back(l.ground);
    for (const auto& e : s.exits) spots.push_back(e.ground);
    for (const auto& a : s.anomalies) spots.push_back(a.ground);
    for (const auto& l : s.lairs) spots.push_back(l.ground);
    for (size_t i = 1; i < spots.size(); ++i) {
      EXPECT_TRUE(nav.is_walkable(spots[i])) << "spot " << i;
      // Every path starts at local 0. A partial path has corners as well, so a non-empty result
      // alone would not prove that the spot is reached.
      auto path = nav.find_path(spots[0], spots[i]);
      EXPECT_FALSE(path.corners.empty()) << "spot " << i;
      EXPECT_FALSE(path.partial) << "spot " << i << " at " << spots[i].x << ", " << spots[i].y;
    }
  }
}

}  // namespace
