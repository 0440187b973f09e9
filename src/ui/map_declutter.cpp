#include "ui/map_declutter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/engine.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;
using platform::Vec2;

namespace {

struct Token {
  GameObject* warrior;
  GameObject* marker;
  GameObject* portrait;
  Vec2 at;
};

int64_t cell_key(int i, int j) { return (static_cast<int64_t>(i) << 32) ^ static_cast<uint32_t>(j); }

}  // namespace

void MapDeclutter::Update() {
  Loader* l = Loader::lngc.get();
  GameObject* squads = l ? l->m_squade_cnt.get() : nullptr;
  if (!squads) return;
  std::vector<Token> tokens;
  for (GameObject* squad : squads->children()) {
    if (!squad->activeSelf()) continue;
    for (GameObject* w : squad->children()) {
      if (!w->activeSelf() || w->tag != kTagWarriorObject) continue;
      GameObject* marker = w->FindChild("marker");
      if (!marker) continue;
      tokens.push_back({w, marker, w->FindChild("portrait"), w->position()});
    }
  }
  // Neighbours through a grid of the separation's size.
  std::unordered_map<int64_t, std::vector<size_t>> grid;
  auto cell = [](float v) { return static_cast<int>(std::floor(v / kSeparation)); };
  for (size_t k = 0; k < tokens.size(); ++k) grid[cell_key(cell(tokens[k].at.x), cell(tokens[k].at.y))].push_back(k);

  const float ease = std::min(1.0f, kEase * engine().time.unscaledDeltaTime);
  std::unordered_set<uint64_t> seen;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    Vec2 push;
    const int ci = cell(t.at.x), cj = cell(t.at.y);
    for (int di = -1; di <= 1; ++di)
      for (int dj = -1; dj <= 1; ++dj) {
        auto it = grid.find(cell_key(ci + di, cj + dj));
        if (it == grid.end()) continue;
        for (size_t o : it->second) {
          if (o == k) continue;
          Vec2 d = t.at - tokens[o].at;
          float len = d.length();
          if (len >= kSeparation) continue;
          // Two on the same spot part by the order they were made.
          if (len < 1e-3f) {
            d = {t.warrior->id() < tokens[o].warrior->id() ? -1.0f : 1.0f, 0};
            len = 1;
          }
          push += d * ((kSeparation - len) * 0.5f / len);
        }
      }
    if (const float n = push.length(); n > kMaxShift) push = push * (kMaxShift / n);
    Vec2& shift = shift_[t.warrior->id()];
    shift = shift + (push - shift) * ease;
    if (shift.length_sq() < 1e-4f) shift = {};
    t.marker->localPosition = shift;
    if (t.portrait) t.portrait->localPosition = shift;
    seen.insert(t.warrior->id());
  }
  std::erase_if(shift_, [&](const auto& e) { return !seen.count(e.first); });
}

}  // namespace karvell
