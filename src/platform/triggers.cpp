#include "platform/triggers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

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
  const auto siblings = gameObject().GetComponents<Body>();
  if (siblings.size() > 1)
    for (Body* b : siblings) b->shares_object_ = true;
}

void Body::OnDestroy() {
  if (world_) world_->body_destroyed(*this);
}

void Body::set_enabled(bool on) {
  if (on && !enabled && world_) switched_on_for_ = world_->steps_ + 1;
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

constexpr size_t kPad = 8;  // far-away entries after a level's bodies, read by the 8-wide test
constexpr double kCellsPerBody = 0.25;
constexpr int kCellShift = 0;

// Smallest e with 2^e >= d, for d > 0.
int ceil_log2(float d) {
  int e = 0;
  const float m = std::frexp(d, &e);
  return m == 0.5f ? e - 1 : e;
}

}  // namespace

void SphereSet::clear() {
  shared_owners = true;
  x.clear();
  y.clear();
  r.clear();
  trigger.clear();
  owner.clear();
  team.clear();
  id.clear();
}

void SphereSet::add(float px, float py, float radius, bool is_trigger, uint64_t owner_id, uint32_t body_id,
                    bool sees_triggers, uint32_t team_id) {
  x.push_back(px);
  y.push_back(py);
  r.push_back(radius);
  trigger.push_back(!is_trigger ? kPlain : sees_triggers ? kTrigger : kBlindTrigger);
  owner.push_back(owner_id);
  team.push_back(team_id);
  id.push_back(body_id);
}

void all_pairs(const SphereSet& s, std::vector<PairKey>& out) {
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (!((kMeets[s.trigger[i]] >> s.trigger[j]) & 1)) continue;
      if (!overlaps(s.x[i], s.y[i], s.r[i], s.x[j], s.y[j], s.r[j])) continue;
      if (s.owner[i] == s.owner[j]) continue;
      if (s.team[i] != 0 && s.team[i] == s.team[j]) continue;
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
  L.triggers = 0;
  L.kinds = 0;
  L.only_team = n > 0 ? s.team[L.members[0]] : 0;
  // Cells of a diameter, coarsened until there are a few bodies per cell: each row of cells
  // costs more than a few extra candidates, and a level spread far apart must not need a huge
  // array.
  const double cap = kCellsPerBody * static_cast<double>(n) + 16.0;
  double cell = std::ldexp(1.0, L.exponent - kCellShift);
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
  constexpr float kFar = 1e38f;  // its distance squared overflows to infinity: never a hit
  L.x.assign(n + kPad, kFar);
  L.y.assign(n + kPad, kFar);
  L.r.assign(n + kPad, 0.0f);
  L.id.assign(n + kPad, 0);
  L.trigger.assign(n + kPad, 0);
  L.team.assign(n + kPad, 0);
  L.owner.assign(n + kPad, 0);
  cursor_.assign(L.start.begin(), L.start.end() - 1);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t m = L.members[k];
    const uint32_t at = cursor_[scratch_cell_[k]]++;
    L.x[at] = s.x[m];
    L.y[at] = s.y[m];
    L.r[at] = s.r[m];
    L.id[at] = s.id[m];
    L.trigger[at] = s.trigger[m];
    L.owner[at] = s.owner[m];
    L.team[at] = s.team[m];
    if (s.team[m] != L.only_team) L.only_team = 0;
    L.triggers += s.trigger[m] != kPlain ? 1 : 0;
    L.kinds |= 1u << s.trigger[m];
  }
}

#if defined(__GNUC__) && defined(__x86_64__)
// The overlap test of eight candidates at a time where the processor has AVX2 (no fused
// multiply-add: the arithmetic stays exactly that of the scalar test). The bits of the
// candidates from b on, eight to a byte, go to `masks`.
__attribute__((target("avx2"))) void overlap_masks_avx2(const float* xs, const float* ys, const float* rs, uint32_t b,
                                                        uint32_t e, float x, float y, float r, uint8_t* masks) {
  const __m256 qx = _mm256_set1_ps(x), qy = _mm256_set1_ps(y), qr = _mm256_set1_ps(r);
  for (uint32_t k = b, c = 0; k < e; k += 8, ++c) {
    const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(xs + k), qx);
    const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(ys + k), qy);
    const __m256 rr = _mm256_add_ps(_mm256_loadu_ps(rs + k), qr);
    const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
    masks[c] = static_cast<uint8_t>(_mm256_movemask_ps(_mm256_cmp_ps(d2, _mm256_mul_ps(rr, rr), _CMP_LT_OQ)));
  }
}

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

template <bool kCheckKind, bool kCheckOwner>
uint32_t GridPairs::scan(const Level& L, uint32_t b, uint32_t e, const Probe& q, PairKey* dst) {
  const float* xs = L.x.data();
  const float* ys = L.y.data();
  const float* rs = L.r.data();
  const uint32_t* ids = L.id.data();
  const uint64_t high = static_cast<uint64_t>(q.id) << 32;
  uint32_t n = 0;
  // Hits are written without branches: many candidates are near misses, and a mispredicted
  // branch per candidate costs more than the test. The pair's bodies are left in either order.
  const uint32_t meets = kMeets[q.trigger];
  auto emit = [&](uint32_t k, uint32_t hit) {
    if constexpr (kCheckKind) hit &= (meets >> L.trigger[k]) & 1;
    if constexpr (kCheckOwner)
      hit &= static_cast<uint32_t>(L.owner[k] != q.owner) & static_cast<uint32_t>(q.team == 0 || L.team[k] != q.team);
    dst[n] = high | ids[k];
    n += hit;
  };
#if defined(__GNUC__) && defined(__x86_64__)
  if (has_avx2()) {
    uint8_t masks[64];
    for (uint32_t from = b; from < e; from += 8 * sizeof masks) {
      const uint32_t to = std::min<uint32_t>(e, from + 8 * sizeof masks);
      overlap_masks_avx2(xs, ys, rs, from, to, q.x, q.y, q.r, masks);
      for (uint32_t k = from, c = 0; k < to; k += 8, ++c) {
        uint32_t m = masks[c];
        if (to - k < 8) m &= (1u << (to - k)) - 1;
        if (m == 0) continue;
        for (uint32_t i = 0; i < 8; ++i) emit(k + i, (m >> i) & 1);
      }
    }
    return n;
  }
#endif
#if defined(__SSE2__)
  // The same arithmetic as the scalar test below, four candidates at a time.
  const __m128 qx = _mm_set1_ps(q.x), qy = _mm_set1_ps(q.y), qr = _mm_set1_ps(q.r);
  for (uint32_t k = b; k < e; k += 4) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + k), qx);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + k), qy);
    const __m128 rr = _mm_add_ps(_mm_loadu_ps(rs + k), qr);
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    auto m = static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(d2, _mm_mul_ps(rr, rr))));
    if (e - k < 4) m &= (1u << (e - k)) - 1;
    if (m == 0) continue;
    emit(k, m & 1);
    emit(k + 1, (m >> 1) & 1);
    emit(k + 2, (m >> 2) & 1);
    emit(k + 3, (m >> 3) & 1);
  }
#else
  for (uint32_t k = b; k < e; ++k) {
    const float dx = xs[k] - q.x;
    const float dy = ys[k] - q.y;
    const float rr = rs[k] + q.r;
    emit(k, dx * dx + dy * dy < rr * rr ? 1u : 0u);
  }
#endif
  return n;
}

void GridPairs::query(const Level& L, const Probe& q, uint32_t after, std::vector<PairKey>& out) {
  // Nothing in this level the probe could meet (two plain bodies, a blind trigger among triggers).
  const uint32_t meets = kMeets[q.trigger];
  if ((meets & L.kinds) == 0) return;
  // A level of the probe's own team (a group marching together) holds nobody it may meet.
  if (q.team != 0 && q.team == L.only_team) return;
  // Rows and columns in cell units. The reach is widened a little so that rounding can only add
  // candidates, never drop one; the overlap test itself is exact.
  const float reach = (q.r + L.max_r) * 1.0001f + L.cell * 1e-3f + (std::fabs(q.x) + std::fabs(q.y)) * 1e-6f;
  const float fx = (q.x - L.x0) * L.inv_cell;
  const float fy = (q.y - L.y0) * L.inv_cell;
  const float rc = reach * L.inv_cell;
  const float w = static_cast<float>(L.w), h = static_cast<float>(L.h);
  const float top = fy - rc, bottom = fy + rc;
  if (bottom < 0 || top >= h) return;
  // Truncation instead of floor: the values are clamped at 0 anyway.
  const int cy0 = top <= 0 ? 0 : static_cast<int>(top);
  const int cy1 = bottom >= h - 1 ? L.h - 1 : static_cast<int>(bottom);
  const float rc_sq = rc * rc;
  const uint32_t* starts = L.start.data();
  // Every kind present is one the probe meets: no test per candidate.
  const bool check_kind = (L.kinds & ~meets) != 0;
  const int variant = (check_kind ? 1 : 0) | (shared_owners_ ? 2 : 0);
  // Rows whose candidates follow each other in memory (wide rows of a coarse level) are scanned
  // as one run.
  uint32_t run_begin = 0, run_end = 0;
  auto flush = [&] {
    if (run_begin >= run_end) return;
    const uint32_t len = run_end - run_begin;
    if (count_ + len + kPad > out.size()) out.resize(std::max(out.size() * 2, count_ + len + kPad + 1024));
    PairKey* dst = out.data() + count_;
    switch (variant) {
      case 0: count_ += scan<false, false>(L, run_begin, run_end, q, dst); break;
      case 1: count_ += scan<true, false>(L, run_begin, run_end, q, dst); break;
      case 2: count_ += scan<false, true>(L, run_begin, run_end, q, dst); break;
      default: count_ += scan<true, true>(L, run_begin, run_end, q, dst); break;
    }
  };
  for (int cy = cy0; cy <= cy1; ++cy) {
    const auto band = static_cast<float>(cy);
    const float dy = fy < band ? band - fy : (fy > band + 1 ? fy - band - 1 : 0.0f);
    const float half_sq = rc_sq - dy * dy;
    if (half_sq < 0) continue;
    const float half = std::sqrt(half_sq);
    const float left = fx - half, right = fx + half;
    if (right < 0 || left >= w) continue;
    const int cx0 = left <= 0 ? 0 : static_cast<int>(left);
    const int cx1 = right >= w - 1 ? L.w - 1 : static_cast<int>(right);
    const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(L.w);
    const uint32_t b = std::max(after, starts[row + static_cast<size_t>(cx0)]);
    const uint32_t e = starts[row + static_cast<size_t>(cx1) + 1];
    if (b >= e) continue;
    if (b == run_end) {
      run_end = e;
    } else {
      flush();
      run_begin = b;
      run_end = e;
    }
  }
  flush();
}

void GridPairs::find(const SphereSet& s, std::vector<PairKey>& out) {
  count_ = 0;
  shared_owners_ = s.shared_owners;
  const size_t n = s.size();
  if (n < 2) {
    out.clear();
    return;
  }
  float minx = std::numeric_limits<float>::max(), miny = minx;
  float maxx = std::numeric_limits<float>::lowest(), maxy = maxx;
  for (size_t i = 0; i < n; ++i) {
    minx = std::min(minx, s.x[i]);
    maxx = std::max(maxx, s.x[i]);
    miny = std::min(miny, s.y[i]);
    maxy = std::max(maxy, s.y[i]);
  }
  // Levels finer than a thousandth of the scene, or coarser than twice its size, buy nothing.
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

  out.resize(std::max<size_t>(out.capacity(), 1024));
  for (int l = 0; l < count; ++l) {
    const Level& L = levels_[static_cast<size_t>(l)];
    const auto m = static_cast<uint32_t>(L.members.size());
    for (uint32_t k = 0; k < m; ++k) {
      const Probe q{L.x[k], L.y[k], L.r[k], L.id[k], L.trigger[k], L.team[k], L.owner[k]};
      query(L, q, k + 1, out);
      for (int f = 0; f < l; ++f) query(levels_[static_cast<size_t>(f)], q, 0, out);
    }
  }
  out.resize(count_);
}

}  // namespace trigger_detail

// ---- TriggerWorld ----

using trigger_detail::pair_hi;
using trigger_detail::pair_lo;

TriggerWorld::TriggerWorld(Engine& engine) : engine_(engine) {
  group_.assign(1, 0);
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
  group_.push_back(group_.back());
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
  for (uint32_t k = group_[lo]; k < group_[lo + 1]; ++k) {
    const Contact& c = contacts_[k];
    if (c.hi == hi) return !c.dead && (c.reported & (trigger.index_ == lo ? 1 : 2)) != 0;
  }
  return false;
}

bool TriggerWorld::participates(const Body* b) const {
  if (!b || !b->alive() || !b->enabled) return false;
  const GameObject& o = b->gameObject();
  return !o.destroyed() && o.activeInHierarchy();
}

void TriggerWorld::compact() {
  has_holes_ = false;
  constexpr uint32_t kGone = std::numeric_limits<uint32_t>::max();
  const size_t before = bodies_.size();
  std::vector<uint32_t> remap(before, kGone);
  size_t w = 0;
  for (size_t i = 0; i < before; ++i) {
    if (!bodies_[i]) continue;
    remap[i] = static_cast<uint32_t>(w);
    bodies_[i]->index_ = static_cast<uint32_t>(w);
    bodies_[w++] = bodies_[i];
  }
  bodies_.resize(w);
  // The renumbering keeps the order, so the groups stay in order. Contacts of bodies that are
  // gone report nothing: their exits went out when they were destroyed.
  std::vector<uint32_t> group(w + 1, 0);
  body_contacts_.assign(w, 0);
  size_t k = 0;
  for (size_t lo = 0; lo < before; ++lo) {
    for (uint32_t c = group_[lo]; c < group_[lo + 1]; ++c) {
      Contact moved = contacts_[c];
      if (moved.dead || remap[lo] == kGone || remap[moved.hi] == kGone) continue;
      moved.hi = remap[moved.hi];
      contacts_[k++] = moved;
      ++group[remap[lo] + 1];
      ++body_contacts_[remap[lo]];
      ++body_contacts_[moved.hi];
    }
  }
  contacts_.resize(k);
  for (size_t i = 0; i < w; ++i) group[i + 1] += group[i];
  group_.swap(group);
}

void TriggerWorld::step() {
  if (in_step_) return;
  in_step_ = true;
  if (has_holes_) compact();

  const size_t n = bodies_.size();
  ++steps_;
  set_.clear();
  set_.shared_owners = false;
  trigger_of_.assign(n, 0);
  switched_on_of_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Body* b = bodies_[i];
    if (!participates(b)) continue;
    set_.shared_owners |= b->shares_object_ || b->team != 0;
    const Vec2 p = b->center();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(b->radius)) {
      log::warn_once("trigger-nonfinite", "a trigger body with a non-finite position or radius meets nothing");
      continue;
    }
    set_.add(p.x, p.y, std::max(0.0f, b->radius), b->is_trigger, b->gameObject().id(), static_cast<uint32_t>(i),
             b->sees_triggers, b->team);
    trigger_of_[i] = b->is_trigger ? 1 : 0;
    switched_on_of_[i] = b->switched_on_for_;
  }

  if (reference_pairs_) {
    pairs_.clear();
    trigger_detail::all_pairs(set_, pairs_);
  } else {
    grid_.find(set_, pairs_);
  }
  merge();
  dispatch(exits_, false);
  dispatch(enters_, true);
  in_step_ = false;
}

void TriggerWorld::merge() {
  const size_t n = bodies_.size();
  // The pairs, grouped by their earlier body (a counting sort; the order within a group does
  // not matter).
  pair_group_.assign(n + 1, 0);
  for (uint64_t key : pairs_) ++pair_group_[std::min(pair_lo(key), pair_hi(key)) + 1];
  for (size_t i = 0; i < n; ++i) pair_group_[i + 1] += pair_group_[i];
  pair_hi_.resize(pairs_.size());
  next_group_.assign(pair_group_.begin(), pair_group_.end() - 1);  // write cursors for now
  for (uint64_t key : pairs_) {
    const uint32_t a = pair_lo(key), b = pair_hi(key);
    pair_hi_[next_group_[std::min(a, b)]++] = std::max(a, b);
  }

  // Group by group: mark last step's partners, then match this step's against them.
  exits_.clear();
  enters_.clear();
  next_contacts_.clear();
  next_group_.assign(n + 1, 0);
  stamp_.assign(n, 0);
  body_contacts_.assign(n, 0);
  auto by_pair = [](const Event& a, const Event& b) { return a.hi != b.hi ? a.hi < b.hi : a.bit < b.bit; };
  for (uint32_t lo = 0; lo < n; ++lo) {
    const uint32_t old_begin = group_[lo], old_end = group_[lo + 1];
    const uint32_t new_begin = pair_group_[lo], new_end = pair_group_[lo + 1];
    const size_t exits_before = exits_.size(), enters_before = enters_.size();
    for (uint32_t k = old_begin; k < old_end; ++k)
      if (!contacts_[k].dead) stamp_[contacts_[k].hi] = k + 1;
    for (uint32_t k = new_begin; k < new_end; ++k) {
      const uint32_t hi = pair_hi_[k];
      const auto wanted = static_cast<uint8_t>(trigger_of_[lo] | (trigger_of_[hi] << 1));
      uint8_t kept = 0;
      uint32_t began = steps_;
      if (const uint32_t old = stamp_[hi]) {
        stamp_[hi] = 0;
        const Contact& c = contacts_[old - 1];
        // Switched off and on since the last step: a new contact. Otherwise a body that stopped
        // being a trigger (or became one) ends or starts its own side only.
        if (!renewed(lo, c) && !renewed(hi, c)) {
          kept = c.reported & wanted;
          began = c.began;
        }
        const uint8_t gone = c.reported & static_cast<uint8_t>(~kept);
        if (gone & 1) exits_.push_back({lo, hi, 1, 0});
        if (gone & 2) exits_.push_back({lo, hi, 2, 0});
      }
      const auto index = static_cast<uint32_t>(next_contacts_.size());
      next_contacts_.push_back({hi, began, kept, false});
      ++body_contacts_[lo];
      ++body_contacts_[hi];
      const uint8_t fresh = wanted & static_cast<uint8_t>(~kept);
      if (fresh & 1) enters_.push_back({lo, hi, 1, index});
      if (fresh & 2) enters_.push_back({lo, hi, 2, index});
    }
    for (uint32_t k = old_begin; k < old_end; ++k) {
      const Contact& c = contacts_[k];
      if (c.dead || stamp_[c.hi] != k + 1) continue;  // matched above, or gone already
      stamp_[c.hi] = 0;
      if (c.reported & 1) exits_.push_back({lo, c.hi, 1, 0});
      if (c.reported & 2) exits_.push_back({lo, c.hi, 2, 0});
    }
    next_group_[lo + 1] = static_cast<uint32_t>(next_contacts_.size());
    // Callbacks go out in the creation order of the pairs, the earlier body's side first.
    if (exits_.size() - exits_before > 1)
      std::sort(exits_.begin() + static_cast<std::ptrdiff_t>(exits_before), exits_.end(), by_pair);
    if (enters_.size() - enters_before > 1)
      std::sort(enters_.begin() + static_cast<std::ptrdiff_t>(enters_before), enters_.end(), by_pair);
  }
  contacts_.swap(next_contacts_);
  group_.swap(next_group_);
}

void TriggerWorld::dispatch(const std::vector<Event>& events, bool enter) {
  // Callbacks may destroy objects, switch bodies or add new ones, so every event is checked
  // again just before it goes out, and nothing is held across a call but indices.
  const std::vector<Event> list = events;
  for (const Event& ev : list) {
    if (enter) {
      if (ev.contact >= contacts_.size()) continue;
      Contact& c = contacts_[ev.contact];
      const Body* lo = bodies_[ev.lo];
      const Body* hi = bodies_[ev.hi];
      if (c.dead || !participates(lo) || !participates(hi)) continue;
      if (lo->switched_on_for_ > c.began || hi->switched_on_for_ > c.began) continue;
      c.reported |= ev.bit;
    } else if (!bodies_[ev.lo] || !bodies_[ev.hi]) {
      continue;
    }
    if (ev.bit == 1)
      deliver(ev.lo, ev.hi, enter);
    else
      deliver(ev.hi, ev.lo, enter);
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
  for (uint32_t lo = 0; lo + 1 < group_.size(); ++lo) {
    for (uint32_t k = group_[lo]; k < group_[lo + 1]; ++k) {
      Contact& c = contacts_[k];
      if (c.dead) continue;
      const Body* bl = bodies_[lo];
      const Body* bh = bodies_[c.hi];
      if (bl && bl->alive() && bh && bh->alive()) continue;
      if (c.reported & 1) events.push_back({lo, c.hi, 1, 0});
      if (c.reported & 2) events.push_back({lo, c.hi, 2, 0});
      c.dead = true;
      c.reported = 0;
      --body_contacts_[lo];
      --body_contacts_[c.hi];
    }
  }
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.lo != b.lo ? a.lo < b.lo : (a.hi != b.hi ? a.hi < b.hi : a.bit < b.bit);
  });
  dispatch(events, false);
}

void TriggerWorld::on_scene_unloaded() {
  if (!in_step_) compact();
}

}  // namespace platform
