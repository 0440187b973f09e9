/*
 * Tests the contact service that tells trigger spheres which bodies enter and leave them. The
 * fixture tests place a few bodies, step the Harness and compare the log that Recorder components
 * write, so both the set of callbacks and their order are checked. Each take empties the log,
 * which makes every expectation cover just the steps since the last one. The later tests move
 * random scenes and compare the grid search with a plain reference search, first as bare pair
 * lists and then through the whole service.
 */
#include "platform/triggers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace {

using platform::Body;
using platform::Component;
using platform::GameObject;
using platform::Vec2;
namespace td = platform::trigger_detail;

using Log = std::vector<std::string>;

// Writes every contact callback of its object as "enter self other" / "exit self other", with
// object names, and runs an optional reaction.
class Recorder : public Component {
 public:
  // The log is borrowed and has to outlive the component. The label tells several recorders on one
  // object apart.
  Recorder(Log* log, std::string label = "") : log_(log), label_(std::move(label)) {}
  std::function<void(Body& self, Body& other, bool enter)> react;

  void OnTriggerEnter(Body& self, Body& other) override { note("enter", self, other, true); }
  void OnTriggerExit(Body& self, Body& other) override { note("exit", self, other, false); }

 private:
  // The line is written before the reaction runs, so callbacks caused by the reaction appear after
  // the one that caused them.
  void note(const char* what, Body& self, Body& other, bool enter) {
    std::string line = std::string(what) + " " + self.gameObject().name + " " + other.gameObject().name;
    if (!label_.empty()) line += " @" + label_;
    log_->push_back(line);
    if (react) react(self, other, enter);
  }
  Log* log_;
  std::string label_;
};

class TriggersTest : public ::testing::Test {
 protected:
  karvell::testing::Harness h;
  Log log;

  // The position is relative to the parent, if there is one. The order of make calls matters to
  // many tests, since contacts are reported in creation order.
  GameObject* make(const std::string& name, Vec2 at, float radius, bool trigger, const std::string& tag = "Untagged",
                   GameObject* parent = nullptr) {
    GameObject* o = h.scene().Create(name, parent);
    o->tag = tag;
    o->localPosition = at;
    Body* b = o->AddComponent<Body>();
    b->radius = radius;
    b->is_trigger = trigger;
    return o;
  }
  Recorder* listen(GameObject* o, std::string label = "") { return o->AddComponent<Recorder>(&log, std::move(label)); }
  // Gives the first Body, which matters where an object carries two.
  static Body* body(GameObject* o) { return o->GetComponent<Body>(); }
  // Returns the lines gathered so far and leaves an empty log behind.
  Log take() { return std::exchange(log, {}); }
};

TEST_F(TriggersTest, TriggerReportsEnterAndExitOfBodiesAndSeesTheirTags) {
  GameObject* local = make("local", {0, 0}, 26, true);
  GameObject* warrior = make("warrior", {100, 0}, 6, false, "warrior");
  listen(local);
  listen(warrior);  // a plain body reports nothing
  std::string seen_tag;
  local->GetComponent<Recorder>()->react = [&](Body&, Body& other, bool) { seen_tag = other.tag(); };

  h.step_frames(1);
  EXPECT_TRUE(take().empty());

  warrior->localPosition = {31.9f, 0};  // 26 + 6 = 32: just inside
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter local warrior"}));
  EXPECT_EQ(seen_tag, "warrior");
  EXPECT_TRUE(h.engine().triggers().touching(*body(local), *body(warrior)));
  // A contact has a direction: it belongs to the trigger, so asking from the plain body's side
  // gives false.
  EXPECT_FALSE(h.engine().triggers().touching(*body(warrior), *body(local)));

  h.step_frames(3);
  EXPECT_TRUE(take().empty()) << "a lasting contact is reported once";

  warrior->localPosition = {32.0f, 0};  // touching edges do not overlap
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit local warrior"}));
  EXPECT_EQ(h.engine().triggers().contact_count(), 0u);
}

TEST_F(TriggersTest, TwoTriggersBothReportInCreationOrder) {
  // Range sphere of a warrior meets a mutant's sphere; a body sits in both.
  GameObject* range = make("range", {0, 0}, 100, true, "wrc");
  GameObject* mutant = make("mutant", {120, 0}, 30, true, "monster");
  GameObject* soldier = make("soldier", {100, 0}, 5, false, "warrior");
  listen(range);
  listen(mutant);
  h.step_frames(1);
  // Pairs come in creation order, and a pair of two triggers yields both callbacks together. The
  // distances are 120 against 130, 100 against 105, and 20 against 35, so all three pairs overlap.
  EXPECT_EQ(take(), (Log{"enter range mutant", "enter mutant range", "enter range soldier", "enter mutant soldier"}));

  mutant->localPosition = {500, 0};
  // Both move away from the range but end up 20 apart with radii adding up to 35, so the contact
  // between mutant and soldier lasts and reports nothing.
  soldier->localPosition = {500, 20};
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit range mutant", "exit mutant range", "exit range soldier"}));
}

TEST_F(TriggersTest, TriggersBlindToTriggersAndTeamsLimitWhoMeets) {
  struct Side {
    bool trigger, sees;
    uint32_t team;
  };
  // Each side has its own flags; the bodies always overlap, 5 apart with radii adding up to 20, so
  // only the flags decide. Equal teams other than 0 never meet, team 0 meets everyone, and one
  // blind trigger is enough to silence a pair of triggers in both directions.
  struct Case {
    const char* name;
    Side a, b;
    Log expected;
  };
  const Case cases[] = {
      {"two triggers that see triggers", {true, true, 0}, {true, true, 0}, {"enter a b", "enter b a"}},
      {"one trigger blind to triggers", {true, false, 0}, {true, true, 0}, {}},
      {"a blind trigger still sees a plain body", {true, false, 0}, {false, true, 0}, {"enter a b"}},
      {"one team", {true, true, 3}, {false, true, 3}, {}},
      {"two teams", {true, true, 3}, {false, true, 4}, {"enter a b"}},
      {"no team meets every team", {true, true, 0}, {false, true, 3}, {"enter a b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* a = make("a", {0, 0}, 10, c.a.trigger);
    GameObject* b = make("b", {5, 0}, 10, c.b.trigger);
    body(a)->sees_triggers = c.a.sees;
    body(a)->team = c.a.team;
    body(b)->sees_triggers = c.b.sees;
    body(b)->team = c.b.team;
    listen(a);
    listen(b);
    h.step_frames(1);
    EXPECT_EQ(take(), c.expected);
    h.scene().Destroy(a);
    h.scene().Destroy(b);
    // Steps once more and discards the log, so that exits caused by the cleanup do not leak into
    // the next case.
    h.step_frames(1);
    take();
  }
}

TEST_F(TriggersTest, OnlyEnabledComponentsOfTheTriggersObjectHearIt) {
  GameObject* local = make("local", {0, 0}, 20, true);
  GameObject* warrior = make("warrior", {0, 0}, 5, false);
  listen(local, "a");
  listen(local, "b")->enabled = false;
  listen(local, "c");
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter local warrior @a", "enter local warrior @c"}));
  (void)warrior;
}

TEST_F(TriggersTest, RadiusChangesTakeEffectAtTheNextStep) {
  GameObject* range = make("range", {0, 0}, 50, true);
  make("far", {150, 0}, 5, false);
  listen(range);
  h.step_frames(1);
  EXPECT_TRUE(take().empty());
  // The distance is 150 and the far body's radius 5: 50 + 5 falls short, 200 + 5 reaches it, and
  // 10 + 5 falls short again. Nothing moves, so the radius alone has to be noticed.
  body(range)->radius = 200;
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter range far"}));
  body(range)->radius = 10;
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit range far"}));
}

TEST_F(TriggersTest, SwitchingOffEndsContactsAndSwitchingOnStartsThemAfresh) {
  GameObject* range = make("range", {0, 0}, 100, true);
  GameObject* mutant = make("mutant", {50, 0}, 20, true);
  // Placed outside the mutant's reach, 100 apart against 25, so the contacts that appear here all
  // involve the range.
  make("soldier", {-50, 0}, 5, false);
  listen(range);
  listen(mutant);
  h.step_frames(1);
  take();

  body(range)->set_enabled(false);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit range mutant", "exit mutant range", "exit range soldier"}));
  h.step_frames(2);
  EXPECT_TRUE(take().empty()) << "a switched-off sphere meets nothing";

  body(range)->set_enabled(true);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter range mutant", "enter mutant range", "enter range soldier"}));

  // Off and on again within one frame: every body inside counts as new.
  body(range)->set_enabled(false);
  // At the next step the sphere looks as enabled as before, so comparing the flag alone would miss
  // the switch. The old contacts must end before any new one starts.
  body(range)->set_enabled(true);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit range mutant", "exit mutant range", "exit range soldier", "enter range mutant",
                         "enter mutant range", "enter range soldier"}));

  // Writing the flag directly works across frames.
  body(range)->enabled = false;
  // The step between the two writes is what lets the service see the sphere switched off; the log
  // gathers the callbacks of both steps.
  h.step_frames(1);
  body(range)->enabled = true;
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit range mutant", "exit mutant range", "exit range soldier", "enter range mutant",
                         "enter mutant range", "enter range soldier"}));
}

TEST_F(TriggersTest, LockingOntoATargetAndLosingItReEntersBodiesStillInside) {
  // A warrior's range sphere: on the first contact it locks on and switches the sphere off; on
  // losing the target it switches off and on, and a body still inside is met again at once.
  GameObject* range = make("range", {0, 0}, 100, true, "wrc");
  GameObject* first = make("first", {30, 0}, 5, false, "warrior");
  make("second", {-30, 0}, 5, false, "warrior");
  Recorder* warrior = listen(range);
  int locks = 0;
  warrior->react = [&](Body& self, Body&, bool enter) {
    // Exits must not lock on, and a sphere that is already off must not lock a second time.
    if (!enter || !self.enabled) return;
    ++locks;
    self.set_enabled(false);
  };
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter range first"})) << "the second contact is dropped once the sphere is off";
  EXPECT_EQ(locks, 1);
  // The dropped contact must not be recorded as existing either, or the second body could never be
  // entered later.
  EXPECT_FALSE(h.engine().triggers().touching(*body(range), *body(h.scene().Find("second"))));

  h.step_frames(1);
  // The exit comes at the step after the switch-off, and the listener still hears it because only
  // the Body was disabled, not the Recorder.
  EXPECT_EQ(take(), (Log{"exit range first"}));

  h.scene().Destroy(first);  // target dies: stop_attack
  // The sphere is already off since the lock; the pair of calls mirrors what losing a target does
  // and starts its contacts afresh.
  body(range)->set_enabled(false);
  body(range)->set_enabled(true);
  h.step_frames(1);
  // With the first body gone, the one still inside is met as new, and the reaction locks on again.
  EXPECT_EQ(take(), (Log{"enter range second"}));
  EXPECT_EQ(locks, 2);
}

TEST_F(TriggersTest, DestroyedOrDeactivatedBodiesLeaveTheirContacts) {
  GameObject* local = make("local", {0, 0}, 30, true);
  GameObject* range = make("range", {10, 0}, 60, true);
  GameObject* a = make("a", {5, 0}, 5, false);
  listen(local);
  listen(range);
  h.step_frames(1);
  take();

  // The range sphere's object dies: the local hears its exit, the dead object hears nothing.
  h.scene().Destroy(range);
  h.step_frames(1);
  // The range also held "a", but that exit would belong to the dead object's listener, so it is
  // missing here.
  EXPECT_EQ(take(), (Log{"exit local range"}));

  a->SetActive(false);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit local a"}));
  a->SetActive(true);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter local a"}));

  local->SetActive(false);  // an inactive trigger's own listeners hear nothing
  h.step_frames(1);
  EXPECT_TRUE(take().empty());
  // No callback does not mean the contact is kept: it is dropped silently.
  EXPECT_EQ(h.engine().triggers().contact_count(), 0u);
}

TEST_F(TriggersTest, BodyDestroyedAfterTheContactStepReportsItsExitWhileGoing) {
  // A delayed destruction runs after the Triggers phase and the memory goes the same frame: the
  // exit is reported during the destruction, with the dying body still readable.
  GameObject* local = make("local", {0, 0}, 30, true);
  GameObject* w = make("w", {0, 0}, 5, false, "warrior");
  listen(local);
  std::string tag_at_exit;
  bool alive_at_exit = true;
  // Reads the other body inside the exit callback, the last moment at which it can still be read.
  local->GetComponent<Recorder>()->react = [&](Body&, Body& other, bool enter) {
    if (enter) return;
    tag_at_exit = other.tag();
    alive_at_exit = other.alive();
  };
  h.step_frames(1);
  take();
  // The delay of 0.01 s is shorter than a default frame of 1/60 s, so the destruction falls due
  // within the next step.
  h.scene().Destroy(w, 0.01f);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit local w"}));
  EXPECT_EQ(tag_at_exit, "warrior");
  // The object already counts as dead during the callback, although its tag can still be read.
  EXPECT_FALSE(alive_at_exit);
  EXPECT_EQ(h.engine().triggers().body_count(), 1u);
  h.step_frames(2);
  EXPECT_TRUE(take().empty());
}

TEST_F(TriggersTest, CallbacksMayDestroyAndSwitchAnything) {
  // The first trigger kills everything it meets and switches the second trigger off; the second
  // one kills the first trigger's object. Nothing is reported into dead objects, nothing twice.
  GameObject* killer = make("killer", {0, 0}, 50, true);
  GameObject* other_trigger = make("other", {20, 0}, 50, true);
  // The victims stand at x = 0, 5, 10 and 15, inside both triggers, so each of them could be
  // reported twice.
  for (int i = 0; i < 4; ++i) make("v" + std::to_string(i), {float(i * 5), 5}, 3, false);
  listen(killer)->react = [&](Body&, Body& other, bool enter) {
    if (!enter) return;
    if (&other.gameObject() == other_trigger) {
      // Switching the trigger off here also stops its half of the pair being reported, although
      // that would have been the very next callback.
      other.set_enabled(false);
      return;
    }
    h.scene().Destroy(&other.gameObject());
  };
  listen(other_trigger)->react = [&](Body&, Body&, bool enter) {
    // Must not run in this test; if it did, the killer would be destroyed and its later lines
    // would be missing.
    if (enter) h.scene().Destroy(killer);
  };
  h.step_frames(1);
  // killer meets "other" first (creation order) and switches it off, so "other" never hears
  // anything; then the killer destroys each victim as it meets it. The victims go at the end of
  // this frame, and their exits are reported as they go.
  EXPECT_EQ(take(), (Log{"enter killer other", "enter killer v0", "enter killer v1", "enter killer v2", "enter killer v3",
                         "exit killer v0", "exit killer v1", "exit killer v2", "exit killer v3"}));
  h.step_frames(1);
  // The switched-off trigger still exists, so its exit waits for the next contact step, unlike
  // those of the destroyed victims.
  EXPECT_EQ(take(), (Log{"exit killer other"}));
  EXPECT_EQ(h.engine().triggers().contact_count(), 0u);

  body(other_trigger)->set_enabled(true);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter killer other"})) << "switched off again by the killer before 'other' hears it";
  h.step_frames(3);
  take();
}

TEST_F(TriggersTest, BodiesAddedOrRemovedDuringCallbacksAreSafe) {
  GameObject* spawner = make("spawner", {0, 0}, 40, true);
  make("seed", {0, 0}, 4, false);
  int spawned = 0;
  // Each entry adds a new body and removes the one being reported, while the service is still
  // working through its contacts. The growing radius changes the trigger itself at the same time.
  listen(spawner)->react = [&](Body& self, Body& other, bool enter) {
    // The entry of child50 ends here, so that last body is not removed. This is why two bodies
    // remain.
    if (!enter || spawned >= 50) return;
    ++spawned;
    make("child" + std::to_string(spawned), {1, 1}, 4, false);
    other.gameObject().RemoveComponent(&other);
    self.radius += 1;
  };
  // Ten steps more than there are spawns, to show that the chain really ends at 50.
  h.step_frames(60);
  EXPECT_EQ(spawned, 50);
  EXPECT_EQ(h.engine().triggers().body_count(), 2u);  // the spawner and the last child
}

TEST_F(TriggersTest, BodiesOfOneObjectNeverMeetButParentAndChildDo) {
  GameObject* warrior = make("warrior", {0, 0}, 100, true, "wrc");
  // A second trigger on the same object and the same spot: the two overlap fully, yet must not
  // report each other.
  Body* second = warrior->AddComponent<Body>();
  second->radius = 10;
  second->is_trigger = true;
  make("body", {0, 0}, 5, false, "warrior", warrior);
  listen(warrior);
  h.step_frames(1);
  // Both lines read the same because the log holds object names: each of the two triggers on the
  // warrior met the child's body.
  EXPECT_EQ(take(), (Log{"enter warrior body", "enter warrior body"}));
}

TEST_F(TriggersTest, ContactsFollowWorldPositionsOfChildObjects) {
  GameObject* local = make("local", {0, 0}, 20, true);
  GameObject* squad = h.scene().Create("squad");
  squad->localPosition = {300, 0};
  // 300 from the parent and -300 of its own put the body at world position 0, inside the local's
  // sphere.
  make("w", {-300, 0}, 4, false, "warrior", squad);
  listen(local);
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"enter local w"}));
  // Only the parent moves. The body ends up at 100, beyond the combined reach of 24.
  squad->localPosition = {400, 0};
  h.step_frames(1);
  EXPECT_EQ(take(), (Log{"exit local w"}));
}

TEST_F(TriggersTest, SceneUnloadReportsExitsOnlyToKeptObjects) {
  GameObject* kept = make("kept", {0, 0}, 50, true);
  listen(kept);
  h.scene().KeepAcrossLoads(kept);
  h.engine().register_scene(0, "next", [](platform::Engine&) {});
  GameObject* gone = make("gone", {10, 0}, 50, true);
  listen(gone);
  h.step_frames(1);
  take();
  // The exit is expected straight after the load, without a step, so it has to be reported while
  // the old scene is taken down. The unloaded object's own listener stays silent.
  ASSERT_TRUE(h.engine().LoadSceneNow(0));
  EXPECT_EQ(take(), (Log{"exit kept gone"}));
  h.step_frames(1);
  EXPECT_TRUE(take().empty());
  // The kept sphere is the one body left; the unloaded one must not stay registered.
  EXPECT_EQ(h.engine().triggers().body_count(), 1u);
}

// ---- grid against the reference ----

struct Mover {
  // Displacement per frame, added to the positions once each round.
  float vx, vy;
};

// `teams`: 0 none; 1 random teams 0..3 and half the triggers blind to triggers; 2 nearly all of
// team 1 (whole levels of one team), a few of none.
td::SphereSet random_scene(std::mt19937& rng, int n, float extent, int teams = 0) {
  std::uniform_real_distribution<float> pos(-extent, extent), unit(0, 1);
  td::SphereSet s;
  for (int i = 0; i < n; ++i) {
    float r;
    // One draw picks the size class: 60% get a radius of 4 to 8, 25% one of 70 to 200, and 5% each
    // get zero, exactly 26, or anything up to 2000. Very small and very large spheres together are
    // what strain a grid search.
    const float kind = unit(rng);
    if (kind < 0.6f)
      r = 4 + 4 * unit(rng);
    else if (kind < 0.85f)
      r = 70 + 130 * unit(rng);
    else if (kind < 0.9f)
      r = 0;
    else if (kind < 0.95f)
      r = 26;
    else
      r = 2000 * unit(rng);
    // A few share an object, a few sit on the same spot.
    const uint64_t owner = static_cast<uint64_t>(i % 97 == 1 ? i - 1 : i);
    // Separate declarators are evaluated from left to right, so a given seed yields the same
    // positions with any compiler.
    float x = pos(rng), y = pos(rng);
    // Every thirteenth sphere copies the position of the one before it, giving a distance of
    // exactly zero. The first is left out because there is nothing to copy yet.
    if (i % 13 == 0 && i > 0) {
      x = s.x.back();
      y = s.y.back();
    }
    const bool trigger = unit(rng) < 0.3f;
    uint32_t team = 0;
    bool sees = true;
    if (teams == 1) {
      // The draw is below 1, so the conversion gives a team from 0 to 3.
      team = static_cast<uint32_t>(unit(rng) * 4);
      sees = unit(rng) < 0.5f;
    } else if (teams == 2) {
      team = unit(rng) < 0.97f ? 1 : 0;
      sees = false;
    }
    s.add(x, y, r, trigger, owner, static_cast<uint32_t>(i * 2 + 1), sees, team);  // ids with gaps
  }
  if (teams != 0) s.shared_owners = true;
  return s;
}

TEST(TriggerPairsTest, GridFindsExactlyTheReferencePairsOnRandomMovingScenes) {
  std::mt19937 rng(7);
  // One grid serves all scenes and frames, so anything it keeps between calls would show up as a
  // wrong pair once the spheres move or their number changes.
  td::GridPairs grid;
  for (int scene = 0; scene < 9; ++scene) {
    // Sizes run from 50 to 1550 spheres and then start again at 50 for scene 6. Scene 5 has the
    // most and spreads them over a far larger area.
    const int n = 50 + (scene % 6) * 300;
    const float extent = scene == 5 ? 1e5f : 460.0f;
    // Scenes 6..8 mix in teams and triggers blind to triggers.
    td::SphereSet s = random_scene(rng, n, extent, scene < 6 ? 0 : scene == 7 ? 2 : 1);
    std::uniform_real_distribution<float> vel(-6, 6);
    std::vector<Mover> movers(static_cast<size_t>(n));
    // Scenes share the generator, so an extra draw anywhere changes all the scenes after it.
    for (auto& m : movers) m = {vel(rng), vel(rng)};
    // One far outlier stretches the grid.
    if (scene == 3) s.x[0] = 1e6f;
    for (int frame = 0; frame < 20; ++frame) {
      std::vector<td::PairKey> ref, found;
      td::all_pairs(s, ref);
      grid.find(s, found);
      // The reference list has to arrive sorted already, since the comparison below sorts only the
      // grid's list.
      ASSERT_TRUE(std::is_sorted(ref.begin(), ref.end()));
      // The grid may name a pair in either direction and in any sequence, so each key is brought
      // into one form and the list sorted before comparing.
      for (td::PairKey& k : found) k = td::ordered(k);
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, ref) << "scene " << scene << " frame " << frame;
      // The same pair found in two cells would show up here as equal neighbours.
      ASSERT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "a pair found twice";
      for (size_t i = 0; i < s.size(); ++i) {
        s.x[i] += movers[i].vx;
        s.y[i] += movers[i].vy;
      }
    }
  }
}

// The whole service in both modes: identical callbacks frame by frame on a moving scene.
Log run_world(bool reference) {
  // Both modes use the same seeds and draw in the same sequence, so the two worlds go through the
  // same moves and changes. The way pairs are found is the only difference, set before any body
  // exists.
  karvell::testing::Harness h(5);
  h.engine().triggers().use_reference_pairs(reference);
  Log log;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-460, 460), unit(0, 1), vel(-8, 8);
  std::vector<std::pair<GameObject*, Vec2>> movers;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = h.scene().Create("o" + std::to_string(i));
    // Braces fix the order of evaluation, so x takes the first draw and y the second.
    o->localPosition = {pos(rng), pos(rng)};
    Body* b = o->AddComponent<Body>();
    const bool big = unit(rng) < 0.25f;
    b->radius = big ? 70 + 130 * unit(rng) : 4 + 4 * unit(rng);
    // Large spheres are always triggers and skip the second draw; about a tenth of the small ones
    // become triggers as well.
    b->is_trigger = big || unit(rng) < 0.1f;
    o->AddComponent<Recorder>(&log);
    movers.push_back({o, {vel(rng), vel(rng)}});
  }
  std::uniform_int_distribution<size_t> pick(0, movers.size() - 1);
  for (int frame = 0; frame < 40; ++frame) {
    for (auto& [o, v] : movers)
      if (o) o->localPosition += v;
    // Churn: toggles, radius changes, deaths.
    auto& [o, v] = movers[pick(rng)];
    // The binding is a reference into the list, and the entry may already be null from an earlier
    // death, in which case this frame changes nothing.
    if (o) {
      Body* b = o->GetComponent<Body>();
      // One draw chooses the change: below 0.3 off and on within the frame, below 0.6 a radius
      // half as large again, below 0.7 destruction, and otherwise a flip of the active state.
      const float what = unit(rng);
      if (what < 0.3f) {
        b->set_enabled(false);
        b->set_enabled(true);
      } else if (what < 0.6f) {
        b->radius *= 1.5f;
      } else if (what < 0.7f) {
        h.scene().Destroy(o);
        // Clears the entry in the list itself, so later frames do not move or pick the destroyed
        // object.
        o = nullptr;
      } else {
        o->SetActive(!o->activeSelf());
      }
    }
    h.step_frames(1);
    // The marker ties callbacks to their frame and adds the contact count, so a difference that
    // causes no callback is seen as well.
    log.push_back("frame " + std::to_string(frame) + " contacts " + std::to_string(h.engine().triggers().contact_count()));
  }
  return log;
}

TEST(TriggerWorldModesTest, GridAndReferenceGiveTheSameCallbacks) {
  const Log grid = run_world(false);
  const Log ref = run_world(true);
  // The frame markers account for only 40 lines, so passing 400 shows that real callbacks were
  // compared and not two nearly empty logs.
  EXPECT_GT(grid.size(), 400u);
  EXPECT_EQ(grid, ref);
}

}  // namespace
