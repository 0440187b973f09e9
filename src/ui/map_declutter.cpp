/*
 * Spreads overlapping warrior tokens by shifting their marker and portrait. Each Update collects
 * the tokens near the view, sorts them by grid cell, sums a push from close neighbours and eases
 * the stored shift towards it. Pushes are worked out from the warriors' own positions, not from
 * the shifted pictures, so they do not feed back into themselves. What lasts between frames is
 * moved_, whose frame stamp shows which entries are out of date.
 */
#include "ui/map_declutter.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;
using platform::Vec2;

namespace {

// Floor, not a plain cast: -5 must fall in cell -1, whereas a cast would put it in cell 0 together
// with 5.
int cell_of(float v) { return static_cast<int>(std::floor(v / MapDeclutter::kSeparation)); }
// The cast to uint32_t keeps a negative j from spreading its sign over the half that holds i.
int64_t cell_key(int i, int j) { return (static_cast<int64_t>(i) << 32) ^ static_cast<uint32_t>(j); }

}  // namespace

Vec2 MapDeclutter::shift_of(const GameObject& warrior) const {
  const auto it = moved_.find(warrior.id());
  return it == moved_.end() ? Vec2{} : it->second.shift;
}

void MapDeclutter::Update() {
  Loader* l = Loader::lngc.get();
  GameObject* squads = l ? l->m_squade_cnt.get() : nullptr;
  if (!squads) return;
  ++frame_;
  // The view with a margin, so a token entering it has already found its place.
  const platform::Camera& cam = engine().camera();
  const float margin = kSeparation + kMaxShift;
  const Vec2 half{cam.half_width() + margin, cam.orthographicSize + margin};
  const Vec2 lo = cam.position - half, hi = cam.position + half;

  tokens_.clear();
  for (GameObject* squad : squads->children()) {
    if (!squad->activeSelf()) continue;
    for (GameObject* w : squad->children()) {
      if (!w->activeSelf() || w->tag != kTagWarriorObject) continue;
      const Vec2 at = w->position();
      if (at.x < lo.x || at.x > hi.x || at.y < lo.y || at.y > hi.y) continue;
      auto [it, fresh] = moved_.try_emplace(w->id());
      Moved& m = it->second;
      if (fresh || !m.marker) {
        m.marker = w->FindChild("marker");
        m.portrait = w->FindChild("portrait");
      }
      if (!m.marker) continue;
      m.frame = frame_;
      // The pointer into moved_ stays good while more entries are added, since an unordered_map
      // does not move its elements when it grows.
      tokens_.push_back({&m, at, w->id(), cell_key(cell_of(at.x), cell_of(at.y))});
    }
  }
  // Neighbours through a grid of the separation's size: tokens sorted by cell, each cell a run.
  order_.resize(tokens_.size());
  for (size_t k = 0; k < order_.size(); ++k) order_[k] = k;
  std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return tokens_[a].cell < tokens_[b].cell; });
  auto run_of = [this](int64_t key) {
    auto first = std::lower_bound(order_.begin(), order_.end(), key,
                                  [this](size_t k, int64_t v) { return tokens_[k].cell < v; });
    auto last = first;
    while (last != order_.end() && tokens_[*last].cell == key) ++last;
    return std::pair{first, last};
  };

  // The cap at 1 keeps a long frame from overshooting: at 0.02 s a shift covers 0.2 of the way,
  // from 0.1 s on all of it.
  const float ease = std::min(1.0f, kEase * engine().time.unscaledDeltaTime);
  for (size_t k = 0; k < tokens_.size(); ++k) {
    const Token& t = tokens_[k];
    Vec2 push;
    int pushers = 0;
    const int ci = cell_of(t.at.x), cj = cell_of(t.at.y);
    // Cells are as wide as the separation, so a token close enough to push lies in this cell or
    // one of the eight around it.
    for (int di = -1; di <= 1 && pushers < kMaxPushers; ++di)
      for (int dj = -1; dj <= 1 && pushers < kMaxPushers; ++dj) {
        const auto [first, last] = run_of(cell_key(ci + di, cj + dj));
        for (auto it = first; it != last && pushers < kMaxPushers; ++it) {
          const size_t o = *it;
          if (o == k) continue;
          Vec2 d = t.at - tokens_[o].at;
          float len = d.length();
          if (len >= kSeparation) continue;
          // Two on the same spot part by the order they were made.
          if (len < 1e-3f) {
            d = {t.id < tokens_[o].id ? -1.0f : 1.0f, 0};
            len = 1;
          }
          // Each of the two takes half of the overlap: at distance 12 the factor is 12 * 0.5 / 12
          // = 0.5, a push of 6 each, which brings them to 24.
          push += d * ((kSeparation - len) * 0.5f / len);
          ++pushers;
        }
      }
    if (const float n = push.length(); n > kMaxShift) push = push * (kMaxShift / n);
    Moved& m = *t.moved;
    m.shift = m.shift + (push - m.shift) * ease;
    // Ends the easing: a shift shorter than 0.01 becomes exactly zero.
    if (m.shift.length_sq() < 1e-4f) m.shift = {};
    m.marker->localPosition = m.shift;
    if (GameObject* p = m.portrait.get()) p->localPosition = m.shift;
  }
  // Tokens that left the view (or the map) go back to their warriors, so none stays pushed aside
  // by neighbours it no longer sees.
  std::erase_if(moved_, [this](auto& e) {
    if (e.second.frame == frame_) return false;
    if (GameObject* marker = e.second.marker.get()) marker->localPosition = {};
    if (GameObject* p = e.second.portrait.get()) p->localPosition = {};
    return true;
  });
}

}  // namespace karvell
