#include "platform/triggers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/log.h"

namespace platform {

TriggerWorld& Engine::triggers() { return service<TriggerWorld>(); }

// ---- Body ----

Body::~Body() {
  if (world_) world_->remove(*this);
}

void Body::Awake() {
  world_ = &engine().triggers();
  world_->add(*this);
}

void Body::OnDestroy() {
  if (world_) world_->body_destroyed(*this);
}

void Body::set_enabled(bool on) {
  if (on && !enabled) ++generation_;
  enabled = on;
}

const std::string& Body::tag() const { return gameObject().tag; }

Vec2 Body::center() const { return gameObject().position(); }

// ---- pair finding ----

namespace trigger_detail {
namespace {

// The one overlap test, shared by the grid and the reference so that both decide alike.
inline bool overlaps(float ax, float ay, float ar, float bx, float by, float br) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float rr = ar + br;
  return dx * dx + dy * dy < rr * rr;
}

// Smallest e with 2^e >= d, for d > 0.
int ceil_log2(float d) {
  int e = 0;
  const float m = std::frexp(d, &e);
  return m == 0.5f ? e - 1 : e;
}

}  // namespace

void SphereSet::clear() {
  x.clear();
  y.clear();
  r.clear();
  trigger.clear();
  owner.clear();
  id.clear();
}

void SphereSet::add(float px, float py, float radius, bool is_trigger, uint64_t owner_id, uint32_t body_id) {
  x.push_back(px);
  y.push_back(py);
  r.push_back(radius);
  trigger.push_back(is_trigger ? 1 : 0);
  owner.push_back(owner_id);
  id.push_back(body_id);
}

void all_pairs(const SphereSet& s, std::vector<PairKey>& out) {
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (!(s.trigger[i] | s.trigger[j])) continue;
      if (!overlaps(s.x[i], s.y[i], s.r[i], s.x[j], s.y[j], s.r[j])) continue;
      if (s.owner[i] == s.owner[j]) continue;
      out.push_back(pair_key(s.id[i], s.id[j]));
    }
  }
}

void GridPairs::build_level(const SphereSet& s, Level& L) {
  const size_t n = L.members.size();
  float minx = std::numeric_limits<float>::max(), miny = minx;
  float maxx = std::numeric_limits<float>::lowest(), maxy = maxx;
  L.max_r = 0;
  for (uint32_t m : L.members) {
    minx = std::min(minx, s.x[m]);
    maxx = std::max(maxx, s.x[m]);
    miny = std::min(miny, s.y[m]);
    maxy = std::max(maxy, s.y[m]);
    L.max_r = std::max(L.max_r, s.r[m]);
  }
  L.x0 = minx;
  L.y0 = miny;
  // A level's cells are sized to its bodies, but a sparse level spread far apart would need a
  // huge array: coarsen until the cell count is of the order of the body count.
  const double cap = 4.0 * static_cast<double>(n) + 16.0;
  double cell = std::ldexp(1.0, L.exponent);
  double w = 0, h = 0;
  for (;;) {
    w = std::floor((static_cast<double>(maxx) - minx) / cell) + 1;
    h = std::floor((static_cast<double>(maxy) - miny) / cell) + 1;
    if (w * h <= cap) break;
    cell *= 2;
  }
  L.cell = static_cast<float>(cell);
  L.inv_cell = static_cast<float>(1.0 / cell);
  L.w = static_cast<int>(w);
  L.h = static_cast<int>(h);

  const size_t cells = static_cast<size_t>(L.w) * static_cast<size_t>(L.h);
  L.start.assign(cells + 1, 0);
  scratch_cell_.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t m = L.members[k];
    const int cx = std::clamp(static_cast<int>((s.x[m] - L.x0) * L.inv_cell), 0, L.w - 1);
    const int cy = std::clamp(static_cast<int>((s.y[m] - L.y0) * L.inv_cell), 0, L.h - 1);
    const uint32_t c = static_cast<uint32_t>(cy) * static_cast<uint32_t>(L.w) + static_cast<uint32_t>(cx);
    scratch_cell_[k] = c;
    ++L.start[c + 1];
  }
  for (size_t c = 0; c < cells; ++c) L.start[c + 1] += L.start[c];
  L.x.resize(n);
  L.y.resize(n);
  L.r.resize(n);
  L.trigger.resize(n);
  L.owner.resize(n);
  L.id.resize(n);
  // Members are in creation order, and the scatter keeps that order within a cell.
  cursor_.assign(L.start.begin(), L.start.end() - 1);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t m = L.members[k];
    const uint32_t at = cursor_[scratch_cell_[k]]++;
    L.x[at] = s.x[m];
    L.y[at] = s.y[m];
    L.r[at] = s.r[m];
    L.trigger[at] = s.trigger[m];
    L.owner[at] = s.owner[m];
    L.id[at] = s.id[m];
  }
}

void GridPairs::query(const Level& L, float qx, float qy, float qr, bool qtrig, uint64_t qowner, uint32_t qid,
                      bool same_level, std::vector<PairKey>& out) const {
  // The reach is widened a little so that rounding in the row and column arithmetic can only add
  // candidates, never drop one; the overlap test itself is exact.
  const float reach = (qr + L.max_r) * 1.0001f + L.cell * 1e-3f + (std::fabs(qx) + std::fabs(qy)) * 1e-6f;
  const float top = (qy - reach - L.y0) * L.inv_cell;
  const float bottom = (qy + reach - L.y0) * L.inv_cell;
  if (bottom < 0 || top >= static_cast<float>(L.h)) return;
  const int cy0 = std::max(0, static_cast<int>(std::floor(top)));
  const int cy1 = std::min(L.h - 1, static_cast<int>(bottom));
  const float reach_sq = reach * reach;
  for (int cy = cy0; cy <= cy1; ++cy) {
    const float band0 = L.y0 + static_cast<float>(cy) * L.cell;
    const float band1 = band0 + L.cell;
    const float dy = qy < band0 ? band0 - qy : (qy > band1 ? qy - band1 : 0.0f);
    const float half_sq = reach_sq - dy * dy;
    if (half_sq < 0) continue;
    const float half = std::sqrt(half_sq);
    const float left = (qx - half - L.x0) * L.inv_cell;
    const float right = (qx + half - L.x0) * L.inv_cell;
    if (right < 0 || left >= static_cast<float>(L.w)) continue;
    const int cx0 = std::max(0, static_cast<int>(std::floor(left)));
    const int cx1 = std::min(L.w - 1, static_cast<int>(right));
    const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(L.w);
    const uint32_t b = L.start[row + static_cast<size_t>(cx0)];
    const uint32_t e = L.start[row + static_cast<size_t>(cx1) + 1];
    for (uint32_t k = b; k < e; ++k) {
      if (same_level && L.id[k] <= qid) continue;
      if (!(qtrig | L.trigger[k])) continue;
      if (!overlaps(qx, qy, qr, L.x[k], L.y[k], L.r[k])) continue;
      if (L.owner[k] == qowner) continue;
      const uint32_t other = L.id[k];
      out.push_back(qid < other ? pair_key(qid, other) : pair_key(other, qid));
    }
  }
}

void GridPairs::find(const SphereSet& s, std::vector<PairKey>& out) {
  const size_t n = s.size();
  if (n < 2) return;
  float minx = std::numeric_limits<float>::max(), miny = minx;
  float maxx = std::numeric_limits<float>::lowest(), maxy = maxx;
  for (size_t i = 0; i < n; ++i) {
    minx = std::min(minx, s.x[i]);
    maxx = std::max(maxx, s.x[i]);
    miny = std::min(miny, s.y[i]);
    maxy = std::max(maxy, s.y[i]);
  }
  // Cells finer than a thousandth of the scene, or coarser than twice its size, buy nothing.
  const float extent = std::max({maxx - minx, maxy - miny, 1e-6f});
  const int e_min = ceil_log2(extent) - 10;
  const int e_max = ceil_log2(extent) + 1;

  const int span = e_max - e_min + 1;
  level_of_exponent_.assign(static_cast<size_t>(span), -1);
  exponent_of_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const float d = 2.0f * s.r[i];
    const int e = d > 0 ? std::clamp(ceil_log2(d), e_min, e_max) : e_min;
    exponent_of_[i] = e;
    level_of_exponent_[static_cast<size_t>(e - e_min)] = 0;
  }
  int count = 0;
  for (int& l : level_of_exponent_)
    if (l == 0) l = count++;
  if (levels_.size() < static_cast<size_t>(count)) levels_.resize(static_cast<size_t>(count));
  for (int e = e_min; e <= e_max; ++e) {
    const int l = level_of_exponent_[static_cast<size_t>(e - e_min)];
    if (l < 0) continue;
    levels_[static_cast<size_t>(l)].exponent = e;
    levels_[static_cast<size_t>(l)].members.clear();
  }
  for (size_t i = 0; i < n; ++i)
    levels_[static_cast<size_t>(level_of_exponent_[static_cast<size_t>(exponent_of_[i] - e_min)])].members.push_back(
        static_cast<uint32_t>(i));
  for (int l = 0; l < count; ++l) build_level(s, levels_[static_cast<size_t>(l)]);

  for (int l = 0; l < count; ++l) {
    const Level& L = levels_[static_cast<size_t>(l)];
    const size_t m = L.id.size();
    for (size_t k = 0; k < m; ++k) {
      const float qx = L.x[k], qy = L.y[k], qr = L.r[k];
      const bool qt = L.trigger[k] != 0;
      const uint64_t qo = L.owner[k];
      const uint32_t qi = L.id[k];
      query(L, qx, qy, qr, qt, qo, qi, true, out);
      for (int f = 0; f < l; ++f) query(levels_[static_cast<size_t>(f)], qx, qy, qr, qt, qo, qi, false, out);
    }
  }
}

void sort_pairs(std::vector<PairKey>& keys, uint32_t id_limit, std::vector<PairKey>& scratch) {
  const size_t n = keys.size();
  if (n < 512) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  const int bits = std::max(1, static_cast<int>(std::bit_width(std::max<uint32_t>(id_limit, 2) - 1)));
  const int total = 2 * bits;
  const int passes = (total + 10) / 11;
  const int digit = (total + passes - 1) / passes;
  const uint64_t mask = (uint64_t{1} << digit) - 1;
  for (PairKey& k : keys) k = (static_cast<uint64_t>(pair_lo(k)) << bits) | pair_hi(k);
  scratch.resize(n);
  std::vector<uint32_t> count(static_cast<size_t>(mask) + 2);
  PairKey* src = keys.data();
  PairKey* dst = scratch.data();
  for (int p = 0; p < passes; ++p) {
    const int shift = p * digit;
    std::fill(count.begin(), count.end(), 0u);
    for (size_t i = 0; i < n; ++i) ++count[((src[i] >> shift) & mask) + 1];
    for (size_t d = 1; d < count.size(); ++d) count[d] += count[d - 1];
    for (size_t i = 0; i < n; ++i) dst[count[(src[i] >> shift) & mask]++] = src[i];
    std::swap(src, dst);
  }
  if (src != keys.data()) std::copy(src, src + n, keys.data());
  const uint64_t hi_mask = (uint64_t{1} << bits) - 1;
  for (PairKey& k : keys) k = pair_key(static_cast<uint32_t>(k >> bits), static_cast<uint32_t>(k & hi_mask));
}

}  // namespace trigger_detail

// ---- TriggerWorld ----

using trigger_detail::pair_hi;
using trigger_detail::pair_key;
using trigger_detail::pair_lo;

TriggerWorld::TriggerWorld(Engine& engine) : engine_(engine) {
  engine_.add_hook(Phase::Triggers, [this] { step(); });
}

TriggerWorld::~TriggerWorld() {
  for (Body* b : bodies_)
    if (b) b->world_ = nullptr;
}

void TriggerWorld::add(Body& body) {
  body.index_ = static_cast<uint32_t>(bodies_.size());
  bodies_.push_back(&body);
  body_contacts_.push_back(0);
}

void TriggerWorld::remove(Body& body) {
  if (body.index_ < bodies_.size() && bodies_[body.index_] == &body) {
    bodies_[body.index_] = nullptr;
    has_holes_ = true;
  }
  body.world_ = nullptr;
}

size_t TriggerWorld::body_count() const {
  return static_cast<size_t>(std::count_if(bodies_.begin(), bodies_.end(), [](const Body* b) { return b && b->alive(); }));
}

size_t TriggerWorld::contact_count() const {
  size_t n = 0;
  for (const Contact& c : contacts_)
    if (!c.dead) n += static_cast<size_t>(std::popcount(c.reported));
  return n;
}

bool TriggerWorld::touching(const Body& trigger, const Body& other) const {
  if (trigger.world_ != this || other.world_ != this || trigger.index_ == other.index_) return false;
  const uint32_t lo = std::min(trigger.index_, other.index_), hi = std::max(trigger.index_, other.index_);
  const auto key = pair_key(lo, hi);
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, [](const Contact& c, uint64_t k) { return c.key < k; });
  if (it == contacts_.end() || it->key != key || it->dead) return false;
  return (it->reported & (trigger.index_ == lo ? 1 : 2)) != 0;
}

bool TriggerWorld::participates(const Body* b) const {
  if (!b || !b->alive() || !b->enabled) return false;
  const GameObject& o = b->gameObject();
  return !o.destroyed() && o.activeInHierarchy();
}

void TriggerWorld::recount() {
  std::fill(body_contacts_.begin(), body_contacts_.end(), 0u);
  for (const Contact& c : contacts_) {
    if (c.dead) continue;
    ++body_contacts_[pair_lo(c.key)];
    ++body_contacts_[pair_hi(c.key)];
  }
}

void TriggerWorld::compact() {
  has_holes_ = false;
  constexpr uint32_t kGone = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> remap(bodies_.size(), kGone);
  size_t w = 0;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (!bodies_[i]) continue;
    remap[i] = static_cast<uint32_t>(w);
    bodies_[i]->index_ = static_cast<uint32_t>(w);
    bodies_[w++] = bodies_[i];
  }
  bodies_.resize(w);
  body_contacts_.resize(w);
  // The renumbering keeps the order, so the contacts stay sorted. Contacts of bodies that are
  // gone report nothing: their exits went out when they were destroyed.
  size_t k = 0;
  for (const Contact& c : contacts_) {
    const uint32_t lo = remap[pair_lo(c.key)], hi = remap[pair_hi(c.key)];
    if (c.dead || lo == kGone || hi == kGone) continue;
    Contact moved = c;
    moved.key = pair_key(lo, hi);
    contacts_[k++] = moved;
  }
  contacts_.resize(k);
  recount();
}

void TriggerWorld::step() {
  if (in_step_) return;
  in_step_ = true;
  if (has_holes_) compact();

  const size_t n = bodies_.size();
  set_.clear();
  trigger_of_.assign(n, 0);
  generation_of_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Body* b = bodies_[i];
    if (!participates(b)) continue;
    const Vec2 p = b->center();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(b->radius)) {
      log::warn_once("trigger-nonfinite", "a trigger body with a non-finite position or radius meets nothing");
      continue;
    }
    set_.add(p.x, p.y, std::max(0.0f, b->radius), b->is_trigger, b->gameObject().id(), static_cast<uint32_t>(i));
    trigger_of_[i] = b->is_trigger ? 1 : 0;
    generation_of_[i] = b->generation_;
  }

  pairs_.clear();
  if (reference_pairs_) {
    trigger_detail::all_pairs(set_, pairs_);
  } else {
    grid_.find(set_, pairs_);
    trigger_detail::sort_pairs(pairs_, static_cast<uint32_t>(n), sort_scratch_);
  }

  // Merge the held contacts with the pairs found now; both are sorted by key.
  exits_.clear();
  enters_.clear();
  next_contacts_.clear();
  auto push_exits = [&](uint64_t key, uint8_t bits) {
    if (bits & 1) exits_.push_back({0, pair_lo(key), pair_hi(key), 1});
    if (bits & 2) exits_.push_back({0, pair_hi(key), pair_lo(key), 2});
  };
  auto push_contact = [&](uint64_t key, uint8_t kept, uint8_t wanted) {
    const uint32_t lo = pair_lo(key), hi = pair_hi(key);
    const auto index = static_cast<uint32_t>(next_contacts_.size());
    next_contacts_.push_back({key, generation_of_[lo], generation_of_[hi], kept, false});
    const uint8_t fresh = wanted & static_cast<uint8_t>(~kept);
    if (fresh & 1) enters_.push_back({index, lo, hi, 1});
    if (fresh & 2) enters_.push_back({index, hi, lo, 2});
  };
  size_t a = 0, p = 0;
  while (a < contacts_.size() || p < pairs_.size()) {
    if (a < contacts_.size() && contacts_[a].dead) { ++a; continue; }
    const bool has_old = a < contacts_.size();
    const bool has_new = p < pairs_.size();
    if (has_old && (!has_new || contacts_[a].key < pairs_[p])) {
      push_exits(contacts_[a].key, contacts_[a].reported);
      ++a;
    } else if (has_new && (!has_old || pairs_[p] < contacts_[a].key)) {
      const uint64_t key = pairs_[p++];
      push_contact(key, 0, static_cast<uint8_t>(trigger_of_[pair_lo(key)] | (trigger_of_[pair_hi(key)] << 1)));
    } else {
      const Contact& c = contacts_[a++];
      const uint64_t key = pairs_[p++];
      const uint32_t lo = pair_lo(key), hi = pair_hi(key);
      const auto wanted = static_cast<uint8_t>(trigger_of_[lo] | (trigger_of_[hi] << 1));
      if (c.gen_lo == generation_of_[lo] && c.gen_hi == generation_of_[hi]) {
        // A body that stopped being a trigger (or became one) ends or starts its side only.
        push_exits(key, c.reported & static_cast<uint8_t>(~wanted));
        push_contact(key, c.reported & wanted, wanted);
      } else {
        // Switched off and on since the last step: a new contact.
        push_exits(key, c.reported);
        push_contact(key, 0, wanted);
      }
    }
  }
  contacts_.swap(next_contacts_);
  recount();

  dispatch(exits_, false);
  dispatch(enters_, true);
  in_step_ = false;
}

void TriggerWorld::dispatch(const std::vector<Event>& events, bool enter) {
  // Callbacks may destroy objects, switch bodies or add new ones, so every event is checked
  // again just before it goes out, and nothing is held across a call but indices.
  const std::vector<Event> list = events;
  for (const Event& ev : list) {
    if (enter) {
      if (ev.contact >= contacts_.size()) continue;
      Contact& c = contacts_[ev.contact];
      const uint32_t lo = pair_lo(c.key), hi = pair_hi(c.key);
      if (c.dead || !participates(bodies_[lo]) || !participates(bodies_[hi])) continue;
      if (bodies_[lo]->generation_ != c.gen_lo || bodies_[hi]->generation_ != c.gen_hi) continue;
      c.reported |= ev.bit;
    } else if (!bodies_[ev.self] || !bodies_[ev.other]) {
      continue;
    }
    deliver(ev.self, ev.other, enter);
  }
}

void TriggerWorld::deliver(uint32_t self_index, uint32_t other_index, bool enter) {
  Body* self = bodies_[self_index];
  Body* other = bodies_[other_index];
  GameObject& object = self->gameObject();
  if (object.destroyed() || !object.activeInHierarchy()) return;
  std::vector<Ref<Component>> listeners;
  listeners.reserve(object.components().size());
  for (const auto& c : object.components()) listeners.emplace_back(c.get());
  const Ref<GameObject> object_ref(&object);
  for (const auto& listener : listeners) {
    if (!object_ref || object.destroyed() || !object.activeInHierarchy()) return;
    if (bodies_[self_index] != self || bodies_[other_index] != other) return;
    Component* c = listener.get();
    if (!c || !c->enabled) continue;
    if (enter)
      c->OnTriggerEnter(*self, *other);
    else
      c->OnTriggerExit(*self, *other);
  }
}

void TriggerWorld::body_destroyed(Body& body) {
  if (body.index_ >= body_contacts_.size() || body_contacts_[body.index_] == 0) return;
  // This body goes before the next contact step. Every body destroyed by now is still in memory,
  // so all their contacts end here in one pass, and the later bodies of the batch find none.
  std::vector<Event> events;
  for (Contact& c : contacts_) {
    if (c.dead) continue;
    const uint32_t lo = pair_lo(c.key), hi = pair_hi(c.key);
    const Body* bl = bodies_[lo];
    const Body* bh = bodies_[hi];
    if (bl && bl->alive() && bh && bh->alive()) continue;
    if (c.reported & 1) events.push_back({0, lo, hi, 1});
    if (c.reported & 2) events.push_back({0, hi, lo, 2});
    c.dead = true;
    c.reported = 0;
    --body_contacts_[lo];
    --body_contacts_[hi];
  }
  dispatch(events, false);
}

void TriggerWorld::on_scene_unloaded() {
  if (!in_step_) compact();
}

}  // namespace platform
