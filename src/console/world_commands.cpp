// Commands that change the open sector through the rules' own entry points: the clock, money,
// experience and influence, war, captures, squads, items, blowouts and mutants.
#include <algorithm>
#include <sstream>

#include "ai/bot_squade_ids.h"
#include "console/commands.h"
#include "hazards/blowout.h"
#include "console/console.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "units/creater.h"
#include "units/squade.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

namespace {

using platform::GameObject;
using Args = Console::Args;

// Limit for money amounts either way. It fits an int, and adding it to a balance of the same size
// still does (2,000,000,000 against a maximum of 2,147,483,647).
constexpr int kBig = 1'000'000'000;

// The gate each command passes first. It demands both the sector script and the loader, which is
// why the helpers and commands below use Loader::lngc without testing it again.
MainScript* sector(std::ostream& err, std::string_view command) {
  if (!Loader::msc || !Loader::lngc) {
    err << command << ": no sector is open\n";
    return nullptr;
  }
  return Loader::msc.get();
}

// Demands the exact number of words. Commands index their arguments only after this has passed, so
// a[0] up to a[n-1] exist.
bool count_is(const Args& a, size_t n, std::ostream& err, std::string_view usage) {
  if (a.size() == n) return true;
  err << usage << "\n";
  return false;
}

// Checks twice, since an id inside the range can still have no record in this sector. `out` may
// already be written when this returns false, so callers must drop it then.
bool read_group(MainScript& msc, const std::string& word, int& out, std::ostream& err, std::string_view what) {
  if (!read_int(word, 0, kGroupCount - 1, out, err, what)) return false;
  if (!msc.group(out)) {
    err << what << ": group " << out << " has no record in this sector\n";
    return false;
  }
  return true;
}

// The id is an index into LocalsArray, limited by its present size; with no locals the range is 0
// to -1, which holds nothing. A slot can outlive its local, hence the second test.
bool read_local(const std::string& word, Local_Scripts*& out, std::ostream& err, std::string_view what) {
  const int count = static_cast<int>(Loader::lngc->LocalsArray.size());
  int id = 0;
  if (!read_int(word, 0, count - 1, id, err, what)) return false;
  out = Loader::lngc->local(id);
  if (!out) {
    err << what << ": local " << id << " is gone\n";
    return false;
  }
  return true;
}

// From the flat map to the ground plane: the map's second axis becomes z, and the height is 0.
platform::Vec3 ground_of(const GameObject& o) {
  const platform::Vec2 g = platform::map_to_ground(o.position());
  return {g.x, 0, g.y};
}

// "0,0,1" into rank ids by slot, 999 for the places left empty.
bool read_ranks(const std::string& word, std::array<int, 4>& ranks, std::ostream& err) {
  // Filled before parsing, so a short list leaves the rest marked as empty: "2" gives rank 2 in
  // the first slot and kNone in the other three.
  ranks.fill(kNone);
  std::stringstream s(word);
  std::string part;
  int slot = 0;
  while (std::getline(s, part, ',')) {
    // Tested before the part is read, so a fifth rank is refused instead of being written past the
    // array.
    if (slot >= 4) {
      err << "RANKS: at most four\n";
      return false;
    }
    if (!read_int(part, 0, kRankCount - 1, ranks[static_cast<size_t>(slot)], err, "RANKS")) return false;
    ++slot;
  }
  // An empty word yields no parts at all, so the loop never runs and slot is still 0.
  if (slot == 0) {
    err << "RANKS: at least one rank, e.g. 0,0,1\n";
    return false;
  }
  return true;
}

// Makes one squad at the place of `at`, for both squad and spawn. The position is passed twice, in
// map and in ground coordinates, and the last argument is true for groups other than the player's.
// The result can be null, so callers test it before they report or count a squad.
Squade_Scripts* raise_squad(MainScript& msc, int group, const std::array<int, 4>& ranks, const GameObject& at) {
  CreaterSqClass order;
  order.Warrior_Array_idsrank = ranks;
  // Counts the filled slots only: 0, 0, 1 and one kNone make 3 warriors.
  order.warriorscount = static_cast<int>(std::count_if(ranks.begin(), ranks.end(), [](int r) { return r != kNone; }));
  order.NameSq = MainMethods_Scripts::get_squade_name();
  const platform::Vec2 map = at.position();
  const bool players = group == Loader::lngc->IdGroup;
  Squade_Scripts* made = msc.create_new_squade(order, group, {map.x, map.y, 0}, ground_of(at), !players);
  // The player's warriors are counted where they join (training, hiring); a squad made here
  // joins too, or the population would go below 0 when its warriors fall.
  if (made && players) ensure_savefile_controller(msc.scene()).savedata.current_warriors_count += order.warriorscount;
  return made;
}

bool clock(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "clock");
  if (!msc || !count_is(a, 2, err, "clock: HH MM")) return false;
  int hh = 0, mm = 0;
  // Both numbers are read before either is stored, so a bad minute leaves the clock as it was.
  if (!read_int(a[0], 0, 23, hh, err, "clock HH") || !read_int(a[1], 0, 59, mm, err, "clock MM")) return false;
  msc->hh = hh;
  msc->mm = mm;
  // The hour has jumped, so the part of the day is worked out here at once and not left to the
  // running clock.
  msc->CheckToChangeDayNight(true);
  return true;
}

bool money(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "money");
  if (!msc || !count_is(a, 2, err, "money: GROUP AMOUNT")) return false;
  int g = 0, n = 0;
  // The range reaches below zero because a negative amount takes money away.
  if (!read_group(*msc, a[0], g, err, "money GROUP") || !read_int(a[1], -kBig, kBig, n, err, "money AMOUNT")) return false;
  msc->AddMoney(n, g);
  return true;
}

bool exp(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "exp");
  if (!msc || !count_is(a, 2, err, "exp: GROUP AMOUNT")) return false;
  int g = 0, n = 0;
  // Starts at 0, unlike money: experience can only be given.
  if (!read_group(*msc, a[0], g, err, "exp GROUP") || !read_int(a[1], 0, 1'000'000, n, err, "exp AMOUNT")) return false;
  msc->AddExp(n, g);
  return true;
}

bool inf(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "inf");
  if (!msc || !count_is(a, 1, err, "inf: CHANGE")) return false;
  int n = 0;
  // Signed, so influence can go down as well. No group is read because the change is the player's.
  if (!read_int(a[0], -100'000, 100'000, n, err, "inf CHANGE")) return false;
  msc->AddInf(n);
  return true;
}

bool war(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "war");
  if (!msc || !count_is(a, 1, err, "war: GROUP")) return false;
  int g = 0;
  if (!read_group(*msc, a[0], g, err, "war GROUP")) return false;
  // go_to_war is given only the other side, the player being the one who declares, so the player's
  // own group has to be refused here.
  if (g == Loader::lngc->IdGroup) {
    err << "war: group " << g << " is the player's own\n";
    return false;
  }
  msc->go_to_war(g);
  return true;
}

bool capture(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "capture");
  if (!msc || !count_is(a, 2, err, "capture: LOCAL GROUP")) return false;
  Local_Scripts* local = nullptr;
  int g = 0;
  if (!read_local(a[0], local, err, "capture LOCAL") || !read_group(*msc, a[1], g, err, "capture GROUP")) return false;
  // Refused because the capture would otherwise run with the same group as both winner and loser.
  if (local->IdGpCapture == g) {
    err << "capture: local " << local->LocalId << " is group " << g << "'s already\n";
    return false;
  }
  // The present owner goes along as the losing side; it is read from the local before the capture
  // runs.
  msc->Local_Captured(local->LocalId, g, local->IdGpCapture, true);
  return true;
}

bool squad(Console&, const Args& a, std::ostream& out, std::ostream& err) {
  MainScript* msc = sector(err, "squad");
  if (!msc || !count_is(a, 4, err, "squad: GROUP RANKS at LOCAL  (RANKS like 0,0,1)")) return false;
  // The word "at" counts as an argument, which makes four: "squad 1 0,0,1 at 5" gives "1",
  // "0,0,1", "at" and "5".
  if (a[2] != "at") {
    err << "squad: GROUP RANKS at LOCAL\n";
    return false;
  }
  int g = 0;
  std::array<int, 4> ranks{};
  Local_Scripts* local = nullptr;
  // Stops at the first word that does not parse, and nothing has been created by then.
  if (!read_group(*msc, a[0], g, err, "squad GROUP") || !read_ranks(a[1], ranks, err) ||
      !read_local(a[3], local, err, "squad LOCAL"))
    return false;
  Squade_Scripts* made = raise_squad(*msc, g, ranks, local->gameObject());
  if (!made) {
    err << "squad: the squad could not be made (see the log)\n";
    return false;
  }
  // Prints the object id and the call-sign, the two ways a squad can be named to commands such as
  // order.
  out << "squad " << made->gameObject().id() << " '" << made->PlNameSq << "'\n";
  return true;
}

bool spawn(Console&, const Args& a, std::ostream& out, std::ostream& err) {
  MainScript* msc = sector(err, "spawn");
  if (!msc || !count_is(a, 2, err, "spawn: GROUP COUNT")) return false;
  int g = 0, n = 0;
  // At least 1, so the loop below runs and "made" can be compared with a real request.
  if (!read_group(*msc, a[0], g, err, "spawn GROUP") || !read_int(a[1], 1, 2000, n, err, "spawn COUNT")) return false;
  Loader& loader = *Loader::lngc;
  // Must come before the loop, which takes a remainder by the number of locals; with none that
  // would divide by zero.
  if (loader.LocalsArray.empty()) {
    err << "spawn: the sector has no locals to spread the squads over\n";
    return false;
  }
  int made = 0;
  for (int i = 0; i < n; ++i) {
    // Goes round the locals in list order: 5 squads over 3 locals land on 0, 1, 2, 0, 1.
    const GameObject* at = loader.LocalsArray[static_cast<size_t>(i) % loader.LocalsArray.size()].get();
    // The slot of a local that is gone uses up its turn: no squad is made for it and the total
    // comes out lower.
    if (!at) continue;
    // The ranks are asked for anew for each squad, so they can differ within one call.
    if (raise_squad(*msc, g, get_bot_squade_ids(loader), *at)) ++made;
  }
  out << "spawned " << made << " squads of group " << g << "\n";
  // Fewer squads than asked for counts as a failure, though those already made stay in the sector.
  return made == n;
}

bool order(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (!sector(err, "order") || !count_is(a, 2, err, "order: SQUAD LOCAL")) return false;
  Squade_Scripts* sq = find_squad(c, a[0], err);
  Local_Scripts* local = nullptr;
  if (!sq || !read_local(a[1], local, err, "order LOCAL")) return false;
  // A squad is sent to a point on the ground, so the local's map position is converted first.
  sq->SquadeMoveStart(ground_of(local->gameObject()));
  return true;
}

bool give(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "give");
  if (!msc || !count_is(a, 4, err, "give: SQUAD TAG ID COUNT  (TAG Weapon, Armore, Equip or Art)")) return false;
  Squade_Scripts* sq = find_squad(c, a[0], err);
  if (!sq) return false;
  const std::string& tag = a[1];
  // Tags are compared exactly, letter case included, before the catalogue is asked for its size.
  if (tag != kTagWeapon && tag != kTagArmore && tag != kTagEquip && tag != kTagArt) {
    err << "give TAG: Weapon, Armore, Equip or Art, not '" << tag << "'\n";
    return false;
  }
  int id = 0, n = 0;
  const Items* items = Loader::itmc;
  const int size = items ? items->catalogue_size(tag) : 0;
  // Covers both a missing item table and an empty catalogue. Past this point the id range 0 to
  // size - 1 holds at least one id.
  if (size == 0) {
    err << "give: no catalogue of " << tag << "\n";
    return false;
  }
  if (!read_int(a[2], 0, size - 1, id, err, "give ID") || !read_int(a[3], 1, 10'000, n, err, "give COUNT")) return false;
  // The command succeeds only if addItemToSquade does.
  return msc->addItemToSquade(sq->gameObject(), tag, id, n);
}

bool use(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "use");
  if (!msc || !count_is(a, 2, err, "use: SQUAD EQUIP_ID")) return false;
  Squade_Scripts* sq = find_squad(c, a[0], err);
  if (!sq) return false;
  int id = 0;
  const Items* items = Loader::itmc;
  const int size = items ? items->catalogue_size(kTagEquip) : 0;
  if (!read_int(a[1], 0, size - 1, id, err, "use EQUIP_ID")) return false;
  // The tag, the id and a count above zero must all match: ids are separate per tag, so weapon 3
  // is not equipment 3, and an entry with a count of 0 is not carried.
  const bool held = std::any_of(sq->Inventory.begin(), sq->Inventory.end(),
                                [&](const InventItem_Class& e) { return e.TagItem == kTagEquip && e.Id == id && e.CountItems > 0; });
  if (!held) {
    err << "use: squad " << a[0] << " carries no equipment " << id << "\n";
    return false;
  }
  // No target object is given here; the interaction panel passes the pressed anomaly in this place
  // when it uses a detector.
  msc->UseItems(sq->gameObject(), id, nullptr);
  return true;
}

bool blowout(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "blowout");
  if (!msc || !count_is(a, 0, err, "blowout: no arguments")) return false;
  // Either sign is enough to refuse a second blowout: the hour marker at 999 or a blowout object
  // in the scene.
  if (msc->HourToBlow == 999 || msc->scene().FindObjectOfType<BlowOut_Script>()) {
    err << "blowout: one is running\n";
    return false;
  }
  msc->CallBlow();
  return true;
}

bool mutants(Console&, const Args& a, std::ostream&, std::ostream& err) {
  MainScript* msc = sector(err, "mutants");
  if (!msc || !count_is(a, 0, err, "mutants: no arguments")) return false;
  msc->CallMutant();
  return true;
}

}  // namespace

// Ties each command name to its argument line, its help text and its function. The functions above
// are local to this unit, so a new one can be reached only once it is added here.
void add_world_commands(Console& c) {
  c.add("clock", "HH MM", "sets the game clock; day, evening or night follow at once", clock);
  c.add("money", "GROUP AMOUNT", "gives a group money through AddMoney (negative takes)", money);
  c.add("exp", "GROUP AMOUNT", "gives a group experience through AddExp (levels may follow)", exp);
  c.add("inf", "CHANGE", "changes the player's sector influence through AddInf", inf);
  c.add("war", "GROUP", "the player declares war on GROUP (go_to_war)", war);
  c.add("capture", "LOCAL GROUP", "GROUP takes LOCAL through Local_Captured, with every consequence", capture);
  c.add("squad", "GROUP RANKS at LOCAL", "a new squad of GROUP with RANKS (0..4 by slot, e.g. 0,0,1) at LOCAL (the player's count in its population)", squad);
  c.add("spawn", "GROUP COUNT", "COUNT new squads of GROUP, ranks by the player's level, spread over the locals", spawn);
  c.add("order", "SQUAD LOCAL", "sends a squad (id or call-sign) to LOCAL", order);
  c.add("give", "SQUAD TAG ID COUNT", "adds items to a squad through addItemToSquade", give);
  c.add("use", "SQUAD EQUIP_ID", "the squad uses equipment it carries (UseItems; the item stays)", use);
  c.add("blowout", "", "starts a blowout now (CallBlow)", blowout);
  c.add("mutants", "", "a pack of mutants leaves the lairs (CallMutant)", mutants);
}

}  // namespace karvell
