// Trigger spheres: bodies on scene objects, and the service that finds their contacts once a frame
// and reports enter and exit to the components of the trigger's object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace platform {

class TriggerWorld;

// A sphere (a disc on the map canvas) centred on its object's world position. Two bodies are in
// contact while both are enabled, their objects are active, they overlap (centre distance below
// the sum of the radii), they sit on different objects, and at least one of them is a trigger
// (two triggers only when both see triggers).
// A trigger reports each contact to every enabled component of its own object:
// OnTriggerEnter(self = the trigger, other) when it begins, OnTriggerExit when it ends. A body
// that is not a trigger reports nothing; it is only seen. Within a step exits go out before
// enters, each by pair in the order the bodies were created, the earlier body's side first.
//
// All callbacks run in the frame's Triggers phase, except one case: a body destroyed after that
// phase whose memory goes before the next one reports its exits while it is being destroyed.
// `other` in an exit may therefore be a body that is going away (alive() is false): read its tag
// or its object, never keep a pointer to it.
class Body final : public Component {
 public:
  ~Body() override;

  // Map canvas units; may change at any time and is read at the next contact step.
  float radius = 0.0f;
  bool is_trigger = false;
  // Two triggers meet only when both see triggers. A trigger that listens for plain bodies only
  // says so here, and spares the contact step every pair of it with another trigger (a crowd's
  // range spheres overlap each other far more often than they hold a body).
  bool sees_triggers = true;
  // Bodies of one team (other than 0) never meet: a group's warriors look past each other.
  uint32_t team = 0;

  // Switch the body off or on. Off ends all its contacts (exits are reported at the next contact
  // step). Switching on again, even within the same frame, starts afresh: every body already
  // inside counts as a new contact and is reported as an enter at the next step. Writing
  // `enabled` directly works across frames, but an off-and-on within one frame is only seen
  // through set_enabled.
  void set_enabled(bool on);

  const std::string& tag() const;
  bool CompareTag(std::string_view t) const { return tag() == t; }
  // Centre in map canvas units: the object's world position.
  Vec2 center() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class TriggerWorld;
  TriggerWorld* world_ = nullptr;
  uint32_t index_ = 0;            // place in the world's creation-ordered list
  uint32_t switched_on_for_ = 0;  // the first contact step after the last switch-on
  bool shares_object_ = false;    // another body sits on the same object
};

// Internals shared by the service, its tests and the benchmark.
namespace trigger_detail {

// What a body is in the pair finding: plain bodies meet triggers; triggers meet plain bodies and,
// when both see triggers, each other.
enum Kind : uint8_t { kPlain = 0, kTrigger = 1, kBlindTrigger = 2 };
// Which kinds a body of each kind meets, as bits by kind.
inline constexpr uint8_t kMeets[3] = {(1 << kTrigger) | (1 << kBlindTrigger), (1 << kPlain) | (1 << kTrigger), 1 << kPlain};

// The participating bodies of one contact step, in creation order.
struct SphereSet {
  std::vector<float> x, y, r;
  std::vector<uint8_t> trigger;  // the Kind
  std::vector<uint64_t> owner;  // the object's id: bodies on one object never meet
  std::vector<uint32_t> team;   // bodies of one team other than 0 never meet
  std::vector<uint32_t> id;     // the body's place in creation order, increasing
  // False when no two bodies share an object and none has a team, which spares the pair finding
  // a test.
  bool shared_owners = true;

  void clear();
  void add(float px, float py, float radius, bool is_trigger, uint64_t owner_id, uint32_t body_id,
           bool sees_triggers = true, uint32_t team_id = 0);
  size_t size() const { return x.size(); }
};

// A pair of bodies, the earlier one in the high half.
using PairKey = uint64_t;
constexpr PairKey pair_key(uint32_t lo, uint32_t hi) { return (static_cast<uint64_t>(lo) << 32) | hi; }
constexpr uint32_t pair_lo(PairKey k) { return static_cast<uint32_t>(k >> 32); }
constexpr uint32_t pair_hi(PairKey k) { return static_cast<uint32_t>(k); }
// The same pair with the earlier body first.
constexpr PairKey ordered(PairKey k) { return pair_lo(k) < pair_hi(k) ? k : pair_key(pair_hi(k), pair_lo(k)); }

// The reference: every pair tested. Appends the pairs, in ascending order.
void all_pairs(const SphereSet& set, std::vector<PairKey>& out);

// A hierarchy of uniform grids. Bodies are grouped into levels by radius (a level per power of
// two of the diameter) and each body goes into the one cell of its centre; a level's cells start
// at its largest diameter and grow until they hold a few bodies each. A body looks for partners
// over the cell rows its disc can reach: in its own level only among the bodies after it in the
// level's cell order, and in the finer levels. So every pair is tested once, pairs across levels
// from the larger body's side, and the many small bodies never scan the few large ones; a plain
// body skips levels without triggers.
// Replaces `out` with the pairs, in no particular order, each with its two bodies in either order.
class GridPairs {
 public:
  void find(const SphereSet& set, std::vector<PairKey>& out);

 private:
  struct Level {
    int exponent = 0;  // diameters up to 2^exponent
    float cell = 1, inv_cell = 1, x0 = 0, y0 = 0, max_r = 0;
    int w = 0, h = 0;
    uint32_t triggers = 0;
    std::vector<uint32_t> members;  // indices into the set
    std::vector<uint32_t> start;    // w*h + 1 offsets into the arrays below
    // Sorted by cell, with a few far-away entries after the end so that candidates can be read
    // four at a time.
    std::vector<float> x, y, r;
    std::vector<uint32_t> id, trigger, team;  // trigger: the Kind
    std::vector<uint64_t> owner;
    uint32_t kinds = 0;      // bits by Kind of the bodies present
    uint32_t only_team = 0;  // the team of every body here, when they share one; else 0
  };
  struct Probe {
    float x, y, r;
    uint32_t id, trigger, team;  // trigger: the Kind
    uint64_t owner;
  };
  void build_level(const SphereSet& set, Level& level);
  // `after`: in the probe's own level, only bodies at sorted positions from `after` on count.
  void query(const Level& level, const Probe& q, uint32_t after, std::vector<PairKey>& out);
  template <bool kCheckKind, bool kCheckOwner>
  static uint32_t scan(const Level& level, uint32_t begin, uint32_t end, const Probe& q, PairKey* out);

  std::vector<Level> levels_;
  std::vector<int> level_of_exponent_;
  std::vector<uint32_t> scratch_cell_, cursor_;
  std::vector<int> exponent_of_;
  size_t count_ = 0;  // pairs written into the output
  bool shared_owners_ = true;
};

}  // namespace trigger_detail

class TriggerWorld : public Service {
 public:
  explicit TriggerWorld(Engine& engine);
  ~TriggerWorld() override;

  // The contact step; the engine runs it in the Triggers phase of every frame.
  void step();

  // Living bodies known to the world.
  size_t body_count() const;
  // Reported contacts now held, counting each trigger side once (two triggers that touch are two).
  size_t contact_count() const;
  // Whether `trigger` has reported `other` as inside and not yet as gone.
  bool touching(const Body& trigger, const Body& other) const;

  // Tests and the benchmark compare the grid with the all-pairs reference.
  void use_reference_pairs(bool on) { reference_pairs_ = on; }
  // The overlapping pairs of participating bodies found by the last step, in no particular order
  // and each in either order (see trigger_detail::ordered).
  const std::vector<trigger_detail::PairKey>& last_pairs() const { return pairs_; }

  void on_scene_unloaded() override;

 private:
  friend class Body;
  // Contacts are grouped by their earlier body (in creation order), which the group implies;
  // within a group the order is whatever the pair finding gave. Callbacks are sorted, contacts
  // need not be.
  struct Contact {
    uint32_t hi;
    uint32_t began;    // the step that found it
    uint8_t reported;  // bit 0: the earlier body has reported enter, bit 1: the later one
    bool dead;         // its exits were reported while a body was being destroyed
  };
  struct Event {
    uint32_t lo, hi;
    uint8_t bit;       // which side reports: 1 the earlier body, 2 the later
    uint32_t contact;  // index into contacts_, for enters
  };
  // A body switched on after a contact began has started afresh.
  bool renewed(uint32_t body, const Contact& c) const { return switched_on_of_[body] > c.began; }

  void add(Body& body);
  void remove(Body& body);
  void body_destroyed(Body& body);
  void compact();
  bool participates(const Body* b) const;
  void merge();
  void dispatch(const std::vector<Event>& events, bool enter);
  void deliver(uint32_t self, uint32_t other, bool enter);

  Engine& engine_;
  std::vector<Body*> bodies_;            // creation order; null where a body is gone
  std::vector<uint32_t> body_contacts_;  // contacts referring to each body
  bool has_holes_ = false;
  bool in_step_ = false;
  bool reference_pairs_ = false;
  std::vector<Contact> contacts_, next_contacts_;
  std::vector<uint32_t> group_, next_group_;  // bodies + 1 offsets into the contacts, by earlier body
  std::vector<trigger_detail::PairKey> pairs_;
  std::vector<uint32_t> pair_group_, pair_hi_, stamp_;
  std::vector<uint8_t> trigger_of_;  // per body, at this step
  std::vector<uint32_t> switched_on_of_;
  uint32_t steps_ = 0;  // contact steps begun
  std::vector<Event> exits_, enters_;
  trigger_detail::SphereSet set_;
  trigger_detail::GridPairs grid_;
};

}  // namespace platform
