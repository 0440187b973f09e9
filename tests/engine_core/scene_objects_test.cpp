/*
 * Covers the life of scene objects: their place in the tree, whether they are active, the order in
 * which component hooks run, and when destroyed objects vanish. Small components append to a
 * shared list of strings, which makes the order of hooks visible to the tests. Destroying has two
 * stages: handles and lookups lose the object at once, while OnDestroy and the freeing of memory
 * wait for the end of the frame. Scene loads requested by LoadScene wait in the same way, whereas
 * LoadSceneNow acts immediately.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/engine.h"

using platform::Component;
using platform::GameObject;
using platform::Ref;

namespace {

// Writes one tagged entry per hook call, so a single list shows how the hooks of several
// components interleave.
struct Recorder : Component {
  std::vector<std::string>* log;
  std::string id;
  Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
  void Start() override { log->push_back(id + ".start"); }
  void Update() override { log->push_back(id + ".update"); }
  void OnDestroy() override { log->push_back(id + ".destroy"); }
};

TEST(SceneObjects, ChildrenKeepSiblingOrderAndReparent) {
  karvell::testing::Harness h;
  auto& s = h.scene();
  GameObject* root = s.Create("root");
  GameObject* a = s.Create("a", root);
  GameObject* b = s.Create("b", root);
  GameObject* c = s.Create("c", root);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  // The order becomes c, a, b, which pushes a from index 0 to index 1.
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(root->GetChild(1), a);
  a->SetSiblingIndex(99);  // clamps to the end
  EXPECT_EQ(root->GetChild(2), a);

  GameObject* other = s.Create("other");
  other->localPosition = {100, 0};
  b->localPosition = {5, 5};
  // Keeping the world position means rewriting the local one: 5 - 100 = -95 across, and 5 - 0 = 5
  // in the other axis.
  b->SetParent(other, /*keep_world=*/true);
  EXPECT_EQ(root->childCount(), 2);
  EXPECT_EQ(b->parent(), other);
  EXPECT_EQ(b->position(), (platform::Vec2{5, 5}));
  EXPECT_EQ(b->localPosition, (platform::Vec2{-95, 5}));

  // a is a child of root, so root cannot go beneath it. The call leaves root at the top level.
  root->SetParent(a);  // a cycle is refused
  EXPECT_EQ(root->parent(), nullptr);
}

TEST(SceneObjects, FindSeesOnlyActiveObjects) {
  karvell::testing::Harness h;
  auto& s = h.scene();
  GameObject* map = s.Create("Map");
  GameObject* local = s.Create("Local", map);
  local->tag = "local";
  GameObject* hidden = s.Create("Hidden", map);
  hidden->tag = "local";
  hidden->SetActive(false);

  EXPECT_EQ(s.Find("Local"), local);
  // A slash walks from parent to child by name.
  EXPECT_EQ(s.Find("Map/Local"), local);
  EXPECT_EQ(s.Find("Hidden"), nullptr);
  EXPECT_EQ(s.FindGameObjectsWithTag("local").size(), 1u);
  // Local's own switch stays on, yet an inactive parent is enough to hide it from tag searches.
  map->SetActive(false);
  EXPECT_EQ(s.FindWithTag("local"), nullptr);
  EXPECT_EQ(map->FindChild("Hidden"), hidden);  // direct lookup sees inactive children
}

TEST(SceneObjects, ActiveInHierarchyFollowsEveryChangeAboveAndBelow) {
  karvell::testing::Harness h;
  auto& scene = h.scene();
  GameObject* root = scene.Create("root");
  GameObject* mid = scene.Create("mid", root);
  GameObject* leaf = scene.Create("leaf", mid);
  GameObject* other = scene.Create("other");
  // One letter per object, in the order root, mid, leaf, other; a capital means active in the
  // hierarchy.
  auto all = [&] {
    return std::string(root->activeInHierarchy() ? "R" : "r") + (mid->activeInHierarchy() ? "M" : "m") +
           (leaf->activeInHierarchy() ? "L" : "l") + (other->activeInHierarchy() ? "O" : "o");
  };
  EXPECT_EQ(all(), "RMLO");
  root->SetActive(false);
  EXPECT_EQ(all(), "rmlO") << "off above turns off everything below";
  // Switched while its parent chain is already off, so nothing visible changes until root comes
  // back on.
  leaf->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(all(), "RMlO") << "a leaf keeps its own switch";
  leaf->SetParent(other);
  EXPECT_EQ(all(), "RMlO");
  // Turning leaf on and then other off separates the two causes: leaf is off now only because of
  // its new parent.
  leaf->SetActive(true);
  other->SetActive(false);
  EXPECT_EQ(all(), "RMlo") << "a moved leaf follows its new parent";
  mid->SetParent(other);
  EXPECT_EQ(all(), "Rmlo") << "a moved branch follows its new parent";
  GameObject* late = scene.Create("late", mid);
  EXPECT_FALSE(late->activeInHierarchy()) << "born under an inactive parent";
  // One switch revives the whole moved branch, including the object created while it was off.
  other->SetActive(true);
  EXPECT_TRUE(late->activeInHierarchy());
  EXPECT_EQ(all(), "RMLO");
}

TEST(SceneObjects, HandlesReadEmptyAtOnceAndMemoryGoesAtFrameEnd) {
  karvell::testing::Harness h;
  auto& s = h.scene();
  std::vector<std::string> log;
  GameObject* squad = s.Create("squad");
  GameObject* warrior = s.Create("warrior", squad);
  auto* rec = warrior->AddComponent<Recorder>(&log, "w");
  // Handles to the parent and to a component on its child, since destroying the parent must empty
  // both.
  Ref<GameObject> squad_ref(squad);
  Ref<Recorder> rec_ref(rec);
  // Runs one Start and one Update. The update count is still 1 at the end, which shows that the
  // frame after Destroy no longer updates the component.
  h.step_frames(1);

  s.Destroy(squad);
  EXPECT_FALSE(squad_ref);
  EXPECT_FALSE(rec_ref);
  EXPECT_EQ(s.Find("warrior"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w.destroy"), 0);  // OnDestroy waits for frame end
  h.step_frames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w.destroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w.update"), 1);
  EXPECT_EQ(s.object_count(), 0u);
}

// Logs its OnDestroy and its destructor separately, so a test can tell whether the hook ran before
// the memory went. It can also destroy another object from within its own hook.
struct Mourner : Component {
  std::vector<std::string>* log;
  std::string id;
  Ref<GameObject> also;  // destroyed from inside this component's OnDestroy
  Mourner(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
  ~Mourner() override { log->push_back(id + ".freed"); }
  void OnDestroy() override {
    log->push_back(id + ".destroy");
    if (also) scene().Destroy(also.get());
  }
};

TEST(SceneObjects, OnDestroyMayDestroyOthersWhoseOnDestroyRunsBeforeTheirMemoryGoes) {
  karvell::testing::Harness h;
  auto& s = h.scene();
  std::vector<std::string> log;
  auto* first = s.Create("first")->AddComponent<Mourner>(&log, "a");
  auto* second = s.Create("second")->AddComponent<Mourner>(&log, "b");
  auto* third = s.Create("third")->AddComponent<Mourner>(&log, "c");
  // Builds a chain: destroying the first object destroys the second, whose hook destroys the
  // third.
  first->also = &second->gameObject();
  second->also = &third->gameObject();
  h.step_frames(1);

  s.Destroy(&first->gameObject());
  // A single frame end has to work through the whole chain, including objects that are added while
  // earlier ones are being torn down.
  h.step_frames(1);
  for (const char* id : {"a", "b", "c"}) {
    const auto destroyed = std::find(log.begin(), log.end(), std::string(id) + ".destroy");
    const auto freed = std::find(log.begin(), log.end(), std::string(id) + ".freed");
    ASSERT_NE(destroyed, log.end()) << id;
    ASSERT_NE(freed, log.end()) << id;
    EXPECT_LT(destroyed, freed) << id << " was freed before its OnDestroy ran";
    // Each hook runs once, even though the chain grows during teardown.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(id) + ".destroy"), 1) << id;
  }
  EXPECT_EQ(s.object_count(), 0u);
}

// The scene calls only the frame hooks a class overrides, also through a class in between, and
// still starts every component before its first update.
struct Ticker : Component {
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("update"); }
};
// Overrides only Start itself; its Update comes from the class in between, and the scene must
// still find it.
struct LateTicker : Ticker {
  void Start() override { log->push_back("start"); }
};
struct Physics : Component {
  std::vector<std::string>* log = nullptr;
  void FixedUpdate() override { log->push_back("fixed"); }
};

TEST(SceneObjects, OverriddenFrameHooksRunThroughDerivedClassesAndStartComesFirst) {
  karvell::testing::Harness h;
  std::vector<std::string> log;
  GameObject* o = h.scene().Create("o");
  // The list pointer is null until this assignment, which is in time because the hooks run during
  // a frame step and not inside AddComponent.
  o->AddComponent<LateTicker>()->log = &log;
  o->AddComponent<Physics>()->log = &log;
  // Overrides no hook and must leave no trace in the log.
  o->AddComponent<Component>();
  h.step_frames(1);  // 1/60 s: no fixed step of 0.02 s yet
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update"}));
  log.clear();
  h.step_frames(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 2);
  // Three frames make 0.05 s in total, enough for at least one fixed step of 0.02 s.
  EXPECT_GE(std::count(log.begin(), log.end(), "fixed"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 0);
  o->SetActive(false);
  log.clear();
  h.step_frames(2);
  EXPECT_TRUE(log.empty());
}

TEST(SceneObjects, DelayedDestroyCountsGameTime) {
  karvell::testing::Harness h;
  auto& s = h.scene();
  Ref<GameObject> corpse(s.Create("corpse"));
  s.Destroy(corpse.get(), 1.0f);
  h.engine().time.timeScale = 0;
  h.step_seconds(5);
  EXPECT_TRUE(corpse);
  h.engine().time.timeScale = 1;
  // The paused 5 s count for nothing. After 0.9 s the object is still there, and at 0.9 + 0.2 =
  // 1.1 s the 1.0 s delay has passed.
  h.step_seconds(0.9);
  EXPECT_TRUE(corpse);
  h.step_seconds(0.2);
  EXPECT_FALSE(corpse);
}

TEST(SceneObjects, UpdatesRunInCreationOrderAndStartComesFirst) {
  karvell::testing::Harness h;
  auto& s = h.scene();
  std::vector<std::string> log;
  GameObject* late_parent = s.Create("p");
  GameObject* first = s.Create("first");
  first->AddComponent<Recorder>(&log, "1");
  // Added second, although its object was created first: the order follows the creation of
  // components, not of objects. All starts also come before the first update.
  late_parent->AddComponent<Recorder>(&log, "2");
  h.step_frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"1.start", "2.start", "1.update", "2.update"}));

  log.clear();
  first->SetActive(false);
  h.step_frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"2.update"}));
}

TEST(SceneObjects, TemplatesCloneUnderParent) {
  karvell::testing::Harness h;
  // The builder returns the root of what it made, and Instantiate hands that object to the caller.
  // An unknown name gives null instead.
  platform::Scene::RegisterTemplate("test_marker", [](platform::Scene& s, GameObject* parent) {
    GameObject* o = s.Create("marker", parent);
    s.Create("ring", o);
    return o;
  });
  GameObject* parent = h.scene().Create("map");
  GameObject* m = h.scene().Instantiate("test_marker", parent);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->parent(), parent);
  EXPECT_NE(m->FindChild("ring"), nullptr);
  EXPECT_EQ(h.scene().Instantiate("no_such_template"), nullptr);
}

TEST(SceneObjects, KeptObjectsSurviveSceneLoadsByIndexAndName) {
  karvell::testing::Harness h;
  auto& e = h.engine();
  int built_first = 0, built_second = 0;
  e.register_scene(0, "First", [&](platform::Engine& en) {
    ++built_first;
    en.scene().Create("first_only");
  });
  e.register_scene(1, "Second", [&](platform::Engine& en) {
    ++built_second;
    en.scene().Create("second_only");
  });
  ASSERT_TRUE(e.LoadSceneNow(0));
  GameObject* store = e.scene().Create("store");
  // Without this mark the object would go with the old scene, as first_only does.
  e.scene().KeepAcrossLoads(store);
  Ref<GameObject> store_ref(store);
  Ref<GameObject> first_only(e.scene().Find("first_only"));

  // Only a request. Both scenes coexist with their handles until the frame ends, so code later in
  // the same frame can still use old objects.
  ASSERT_TRUE(e.LoadScene("Second"));
  EXPECT_TRUE(first_only);  // the load happens at the end of the frame
  h.step_frames(1);
  EXPECT_FALSE(first_only);
  EXPECT_TRUE(store_ref);
  EXPECT_EQ(e.scene_index(), 1);
  EXPECT_EQ(e.scene_name(), "Second");
  EXPECT_NE(e.scene().Find("second_only"), nullptr);
  // An unknown index or name is refused at the call, and no scene builder runs.
  EXPECT_FALSE(e.LoadScene(7));
  EXPECT_FALSE(e.LoadScene("Nowhere"));
  EXPECT_EQ(built_first, 1);
  EXPECT_EQ(built_second, 1);
}

}  // namespace
