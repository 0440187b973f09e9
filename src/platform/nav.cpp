/*
 * Builds a one-tile walkable mesh of the ground square with Recast, answers nearest-point and path
 * queries on it through Detour, and walks agents along the resulting corners. An agent registers
 * in Awake; each Simulate phase then picks up outside moves of its object, advances it and writes
 * the position back. Replacing or dropping the shared mesh makes the agents drop their paths,
 * while a destination survives a rebuild and is searched again. Positions are ground units with z
 * held in Vec2.y, and become canvas units only when they are exchanged with the object.
 */
#include "platform/nav.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/timings.h"

namespace platform {

Navigation& Engine::nav() { return service<Navigation>(); }

namespace {

// Sizes the buffers in find_path for polygons and for corners; a route through more polygons is
// cut short there.
constexpr int kMaxPathPolys = 512;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentClimb = 0.4f;
constexpr float kCellHeight = 0.1f;
// Destinations closer than this count as the same one and do not start a new search.
constexpr float kSameDestination = 1e-4f;
// The object counts as moved by someone else when it is this far (canvas units) from where the
// agent put it.
constexpr float kMovedOnCanvas = 1e-3f;

// Detour points are x, height, z triples, so index 2 pairs with Vec2.y and the height is left out.
float horizontal_distance(const float* a, Vec2 b) { return std::hypot(a[0] - b.x, a[2] - b.y); }

}  // namespace

// ---- obstacles ----

NavObstacle NavObstacle::box(Vec2 min, Vec2 max) {
  // Any two opposite corners will do: (3, 1) and (0, 4) give lo (0, 1) and hi (3, 4). The four
  // points then go round the outline, as a polygon needs.
  const Vec2 lo{std::min(min.x, max.x), std::min(min.y, max.y)};
  const Vec2 hi{std::max(min.x, max.x), std::max(min.y, max.y)};
  return NavObstacle{{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}};
}

NavObstacle NavObstacle::rotated_box(Vec2 center, Vec2 half, float degrees) {
  const float a = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  NavObstacle o;
  // Corners keep the order box() uses. A positive angle turns from x towards z: half (2, 1) at 90
  // degrees about the origin takes corner (2, 1) to (-1, 2).
  for (const Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}})
    o.points.push_back({center.x + corner.x * c - corner.y * s, center.y + corner.x * s + corner.y * c});
  return o;
}

// ---- the mesh ----

struct Navigation::Mesh {
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  // Parts of the mesh that cannot reach each other (ground fenced in by obstacles).
  std::vector<int> part_of;                   // by polygon index
  // The inverse of part_of, kept so that nearest_in_part() visits only the polygons that can be
  // reached.
  std::vector<std::vector<dtPolyRef>> parts;  // polygons of each part

  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh() {
    // The query points into the mesh, so it is freed first. Both calls accept null, which a Mesh
    // abandoned halfway through the build relies on.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(nav);
  }

  // The polygon and the point of the mesh nearest to `p`.
  bool nearest(Vec2 p, dtPolyRef& ref, float* out) const {
    // Far points are brought in first: Detour turns the search box into tile numbers, which a
    // huge coordinate would overflow.
    constexpr float kFar = 1000.0f;
    p = {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)};
    const float center[3] = {p.x, 0.0f, p.y};
    // A small box first: when the point it finds lies within the box, nothing outside can be
    // nearer. Otherwise search a box that covers the whole ground and the point.
    const float near_half = 0.5f;
    const float small[3] = {near_half, 2.0f, near_half};
    ref = 0;
    // The distance is tested, not just success: a hit in the corner of the box can be 0.7 away
    // while ground outside the box lies 0.6 away along an axis.
    if (dtStatusSucceed(query->findNearestPoly(center, small, &filter, &ref, out)) && ref &&
        horizontal_distance(out, p) <= near_half)
      return true;
    // The box is centred on p, so its half size needs p's larger coordinate plus half the ground
    // to reach the far border; the extra unit is margin.
    const float reach = std::max(std::fabs(p.x), std::fabs(p.y)) + Navigation::kGroundHalfSize + 1.0f;
    const float large[3] = {reach, 2.0f, reach};
    ref = 0;
    // Detour also reports success when the box holds no polygon, leaving ref at 0, so both are
    // checked.
    return dtStatusSucceed(query->findNearestPoly(center, large, &filter, &ref, out)) && ref;
  }

  // Strips the tile and salt bits from the reference. The bare index identifies a polygon only
  // because the mesh has a single tile.
  int part(dtPolyRef ref) const { return part_of[nav->decodePolyIdPoly(ref)]; }

  // The point of `part` nearest to `p`; only needed when a destination lies in another part.
  void nearest_in_part(int which, Vec2 p, dtPolyRef& ref, float* out) const {
    const float target[3] = {p.x, 0.0f, p.y};
    // Scans every polygon of the part, so the cost grows with its size. If no polygon gives a
    // point, ref and out keep the values the caller passed in.
    float best = std::numeric_limits<float>::max();
    for (dtPolyRef candidate : parts[static_cast<size_t>(which)]) {
      float pt[3];
      if (dtStatusFailed(query->closestPointOnPoly(candidate, target, pt, nullptr))) continue;
      const float d = horizontal_distance(pt, p);
      if (d < best) {
        best = d;
        ref = candidate;
        std::copy(pt, pt + 3, out);
      }
    }
  }

  // Flood fill over polygon links, run once per build. With 0-1-2 linked and 3 alone, seed 0
  // collects part 0 as {0, 1, 2}, seeds 1 and 2 are skipped, and seed 3 opens part 1.
  void find_parts() {
    // The cast selects Detour's public const overload; the non-const one is private.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav)->getTile(0);
    const int n = tile->header->polyCount;
    const dtPolyRef base = nav->getPolyRefBase(tile);
    part_of.assign(static_cast<size_t>(n), -1);
    std::vector<int> stack;
    for (int seed = 0; seed < n; ++seed) {
      if (part_of[static_cast<size_t>(seed)] >= 0) continue;
      const int id = static_cast<int>(parts.size());
      parts.emplace_back();
      part_of[static_cast<size_t>(seed)] = id;
      stack.assign(1, seed);
      while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        // The polygon index sits in the low bits of a reference, so or-ing it into the tile's base
        // gives the full reference.
        parts.back().push_back(base | static_cast<dtPolyRef>(i));
        const dtPoly& poly = tile->polys[i];
        for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
          const auto j = static_cast<int>(nav->decodePolyIdPoly(tile->links[l].ref));
          if (part_of[static_cast<size_t>(j)] >= 0) continue;
          // Marked when pushed, not when popped, so a polygon with two visited neighbours enters
          // the stack once.
          part_of[static_cast<size_t>(j)] = id;
          stack.push_back(j);
        }
      }
    }
  }
};

namespace {

// Fewer than three points enclose no area, and a NaN or infinite coordinate cannot be turned into
// grid cells.
bool valid_obstacle(const NavObstacle& o) {
  if (o.points.size() < 3) return false;
  return std::all_of(o.points.begin(), o.points.end(), [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

Navigation::Navigation(Engine& engine) : engine_(engine) {
  // The hook captures this, so the service must live for as long as the engine runs the Simulate
  // phase.
  engine_.add_hook(Phase::Simulate, [this] { step(); });
}

Navigation::~Navigation() {
  // An agent may outlive the service; with nav_ null its destructor and OnDestroy skip remove().
  for (NavAgent* a : agents_)
    if (a) a->nav_ = nullptr;
}

int Navigation::polygon_count() const { return mesh_ ? mesh_->polygons : 0; }

void Navigation::clear() {
  mesh_.reset();
  for (NavAgent* a : agents_)
    if (a) a->search();  // no mesh: drops the path, keeps the destination for the next build
}

// The old mesh goes first, so a failed build leaves no mesh instead of one that ignores the new
// obstacles. One invalid obstacle rejects the whole list. Agents keep their destinations either
// way and search again at the next successful build.
bool Navigation::build(const std::vector<NavObstacle>& obstacles) {
  const double started = timing::now();
  clear();
  const char* failure = nullptr;
  for (const NavObstacle& o : obstacles) {
    if (!valid_obstacle(o)) {
      failure = "an obstacle needs at least three finite points";
      break;
    }
  }
  std::unique_ptr<Mesh> mesh;
  if (!failure) mesh = build_mesh(obstacles, failure);
  last_build_seconds_ = timing::now() - started;
  if (!mesh) {
    log::warn(std::string("navigation mesh not built: ") + (failure ? failure : "unknown reason"));
    return false;
  }
  // The mesh must be in place before the searches below, which read it through find_path().
  mesh_ = std::move(mesh);
  for (NavAgent* a : agents_)
    if (a && a->has_destination_) a->search();
  return true;
}

std::optional<Vec2> Navigation::nearest_point(Vec2 ground) const {
  if (!mesh_ || !std::isfinite(ground.x) || !std::isfinite(ground.y)) return std::nullopt;
  dtPolyRef ref = 0;
  float pt[3];
  if (!mesh_->nearest(ground, ref, pt)) return std::nullopt;
  return Vec2{pt[0], pt[2]};
}

// A point on the mesh snaps to itself apart from rounding, which the tolerance absorbs; a point
// inside an obstacle snaps to the nearest mesh edge and fails.
bool Navigation::is_walkable(Vec2 ground) const {
  const auto p = nearest_point(ground);
  return p && distance(*p, ground) <= 1e-3f;
}

// Works in two stages: a chain of polygons from start to end, then the shortest line through that
// chain as corners. Empty corners mean no path. Both ends are first snapped to the mesh, so the
// first corner may differ from `from`.
Navigation::Path Navigation::find_path(Vec2 from, Vec2 to) const {
  Path out;
  if (!mesh_) return out;
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return out;
  ++path_queries_;
  const Mesh& m = *mesh_;
  dtPolyRef start_ref = 0, end_ref = 0;
  float start[3], end[3];
  if (!m.nearest(from, start_ref, start) || !m.nearest(to, end_ref, end)) return out;
  // A destination on ground fenced off from the start: aim at the nearest point that can be
  // reached instead (the search's own partial result is only a guess).
  if (m.part(start_ref) != m.part(end_ref)) m.nearest_in_part(m.part(start_ref), to, end_ref, end);

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus status = m.query->findPath(start_ref, end_ref, start, end, &m.filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(status) || npolys == 0) return out;
  // The search ran out of room before the end: end at the last polygon's point nearest to it.
  if (polys[npolys - 1] != end_ref) {
    float clamped[3];
    if (dtStatusSucceed(m.query->closestPointOnPoly(polys[npolys - 1], end, clamped, nullptr)))
      std::copy(clamped, clamped + 3, end);
  }

  float straight[kMaxPathPolys * 3];
  unsigned char flags[kMaxPathPolys];
  dtPolyRef refs[kMaxPathPolys];
  int count = 0;
  if (dtStatusFailed(m.query->findStraightPath(start, end, polys, npolys, straight, flags, refs, &count, kMaxPathPolys)) ||
      count == 0)
    return out;
  out.corners.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.corners.push_back({straight[i * 3], straight[i * 3 + 2]});
  // Measured against the requested point, not the snapped one: a destination inside an obstacle is
  // partial even when the route to the nearest ground is complete.
  out.partial = horizontal_distance(end, to) > 1e-3f;
  return out;
}

size_t Navigation::agent_count() const {
  return static_cast<size_t>(std::count_if(agents_.begin(), agents_.end(), [](const NavAgent* a) { return a != nullptr; }));
}

void Navigation::add(NavAgent& agent) { agents_.push_back(&agent); }

void Navigation::remove(NavAgent& agent) {
  // The slot is blanked, not erased, so the list keeps its length and iterators; step() and
  // on_scene_unloaded() squeeze the blanks out. Clearing nav_ makes the destructor's call after
  // OnDestroy do nothing.
  std::replace(agents_.begin(), agents_.end(), &agent, static_cast<NavAgent*>(nullptr));
  agent.nav_ = nullptr;
}

void Navigation::step() {
  const float dt = engine_.time.deltaTime;
  // No callbacks run from here, so the list cannot change under the loop.
  for (NavAgent* a : agents_) {
    // A disabled agent keeps its path and carries on when enabled again.
    if (!a || !a->isActiveAndEnabled()) continue;
    a->sync_from_object();
    // Taken after the sync, so a jump made by other code does not show up as velocity.
    const Vec2 before = a->position_;
    if (a->has_path_) {
      // Travel ends stopping_distance short of the path's end: with 1.5 remaining, a stopping
      // distance of 1 and a step of 2, the agent moves 0.5. Negative stopping distances count as
      // 0.
      const float allowed = a->remaining_distance() - std::max(0.0f, a->stopping_distance);
      if (!a->is_stopped && a->speed > 0 && dt > 0 && allowed > 0) a->advance(std::min(a->speed * dt, allowed));
      // Arrival drops the path but keeps the destination and found_, so asking for the same place
      // again starts nothing, while a later Warp or build sends the agent there again. The small
      // tolerance absorbs rounding in the summed lengths.
      if (a->remaining_distance() <= std::max(0.0f, a->stopping_distance) + 1e-4f) {
        a->has_path_ = false;
        a->path_.clear();
        a->next_ = 0;
      }
    }
    // Derived from the distance really covered, in ground units per second, so a stopped or
    // arrived agent reads zero; a zero dt would otherwise divide by zero.
    a->velocity_ = dt > 0 ? (a->position_ - before) / dt : Vec2{};
    a->write_object();
  }
  agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
}

void Navigation::on_scene_unloaded() {
  mesh_.reset();
  last_build_seconds_ = 0;
  // Blanks go before the loop, which dereferences every entry. Agents still registered stay in the
  // list without path or destination.
  agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
  for (NavAgent* a : agents_) a->ResetPath();
}

// ---- agents ----

NavAgent::~NavAgent() {
  if (nav_) nav_->remove(*this);
}

void NavAgent::Awake() {
  nav_ = &engine().nav();
  nav_->add(*this);
  // Recording the starting position keeps the first sync from seeing a move. The agent is not
  // snapped to the mesh here.
  written_ = gameObject().position();
  position_ = map_to_ground(written_);
}

void NavAgent::OnDestroy() {
  if (nav_) nav_->remove(*this);
}

void NavAgent::sync_from_object() {
  const Vec2 now = gameObject().position();
  if (distance(now, written_) > kMovedOnCanvas) Warp(map_to_ground(now));
}

void NavAgent::write_object() {
  gameObject().set_position(ground_to_map(position_));
  // Read back instead of keeping the value passed in: if the object returns it slightly changed,
  // the next sync must not take the difference for an outside move.
  written_ = gameObject().position();
}

bool NavAgent::SetDestination(Vec2 ground) {
  if (!std::isfinite(ground.x) || !std::isfinite(ground.y)) return false;
  // Picks up an outside move first, so the search starts where the object really stands.
  sync_from_object();
  // Makes repeated calls with an unchanged target cheap. The comparison is with the stored
  // destination, which is not updated here, so a slowly creeping target still triggers a search
  // once its total drift passes the limit.
  if (has_destination_ && distance(ground, destination_) <= kSameDestination) return found_;
  destination_ = ground;
  // Set before the search and kept if it fails, so that a later build can try again.
  has_destination_ = true;
  search();
  return found_;
}

void NavAgent::ResetPath() {
  has_destination_ = false;
  search();
}

// Snaps to the nearest mesh point and returns true; with no such point the agent is placed exactly
// where asked and the result is false. A non-finite position changes nothing.
bool NavAgent::Warp(Vec2 ground) {
  if (!std::isfinite(ground.x) || !std::isfinite(ground.y)) return false;
  bool on_mesh = false;
  if (nav_)
    if (const auto p = nav_->nearest_point(ground)) {
      ground = *p;
      on_mesh = true;
    }
  position_ = ground;
  velocity_ = {};
  // Also refreshes written_; otherwise the next sync would see the same move and warp again.
  write_object();
  search();
  return on_mesh;
}

// Everything is reset before the first exit, so each early return leaves the agent without a path.
void NavAgent::search() {
  path_.clear();
  next_ = 0;
  has_path_ = false;
  partial_ = false;
  found_ = false;
  if (!has_destination_ || !nav_ || !nav_->has_mesh()) return;
  Navigation::Path p = nav_->find_path(position_, destination_);
  if (p.corners.empty()) return;
  // The search starts at the mesh point nearest to the agent; when the agent stands elsewhere
  // (just off the mesh) it walks to that point first.
  const size_t first = distance(p.corners.front(), position_) <= 1e-4f ? 1 : 0;
  // Corners (0, 0), (2, 0), (2, 3) for an agent at (0, 0) are stored as (2, 0), (2, 3).
  path_.assign(p.corners.begin() + static_cast<std::ptrdiff_t>(first), p.corners.end());
  // Already at the destination: a path of zero length lets the next step() finish it through the
  // normal arrival test.
  if (path_.empty()) path_.push_back(position_);
  has_path_ = true;
  found_ = true;
  partial_ = p.partial;
}

// Spends the budget across as many corners as it covers. From (0, 0) along (3, 0), (3, 4) with 5
// to spend, it reaches (3, 0), has 2 left and stops at (3, 2).
void NavAgent::advance(float budget) {
  while (budget > 0 && next_ < path_.size()) {
    const Vec2 target = path_[next_];
    const float d = distance(position_, target);
    if (d <= budget) {
      position_ = target;
      budget -= d;
      ++next_;
    } else {
      // Here d exceeds a positive budget, so the division is never by zero.
      position_ += (target - position_) * (budget / d);
      budget = 0;
    }
  }
}

// Starts at the agent's current position, followed by the corners not yet reached.
std::vector<Vec2> NavAgent::corners() const {
  std::vector<Vec2> out;
  if (!has_path_) return out;
  out.reserve(path_.size() - next_ + 1);
  out.push_back(position_);
  out.insert(out.end(), path_.begin() + static_cast<std::ptrdiff_t>(next_), path_.end());
  return out;
}

// Length along the corners, not straight to the destination; on a partial path it runs to the
// path's end. Zero also means no path.
float NavAgent::remaining_distance() const {
  if (!has_path_) return 0.0f;
  float total = 0.0f;
  Vec2 at = position_;
  for (size_t i = next_; i < path_.size(); ++i) {
    total += distance(at, path_[i]);
    at = path_[i];
  }
  return total;
}

// ---- the build ----

namespace {

// Owns Recast's intermediate results, so every early return in build_mesh frees them. An
// allocation may yield null, which the build checks before use.
struct RecastScratch {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* poly = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  RecastScratch() = default;
  RecastScratch(const RecastScratch&) = delete;
  RecastScratch& operator=(const RecastScratch&) = delete;
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

}  // namespace

// Recast's pipeline over the ground square: one tile, obstacles cut out before erosion so that
// the agent radius is kept from their edges as well as from the border.
std::unique_ptr<Navigation::Mesh> Navigation::build_mesh(const std::vector<NavObstacle>& obstacles, const char*& failure) {
  const float half = Navigation::kGroundHalfSize;
  rcConfig cfg{};
  cfg.cs = Navigation::kCellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  // Lengths become cell counts, rounded against the agent: height and radius up, climb down.
  // Height gives 2.0 / 0.1 = 20 cells, climb 0.4 / 0.1 = 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(Navigation::kAgentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells: an isolated region under 64 is dropped, and one under 400 is merged into a
  // neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour refuses polygons with more vertices than this.
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = 1.0f * cfg.ch;
  cfg.bmin[0] = -half;
  cfg.bmin[1] = -1.0f;
  cfg.bmin[2] = -half;
  cfg.bmax[0] = half;
  cfg.bmax[1] = 3.0f;
  cfg.bmax[2] = half;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // The ground: two triangles wound so that their normal points up (+y), or nothing is walkable.
  const float verts[] = {-half, 0, -half, -half, 0, half, half, 0, half, half, 0, -half};
  const int tris[] = {0, 1, 2, 0, 2, 3};
  unsigned char areas[2] = {0, 0};

  rcContext ctx(false);
  RecastScratch s;
  // The general reason for the exits below, replaced where a clearer one is known and cleared on
  // success.
  failure = "recast failed";
  if (!s.solid || !s.chf || !s.contours || !s.poly || !s.detail) return nullptr;
  if (!rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
  if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *s.solid, cfg.walkableClimb)) return nullptr;
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.chf)) return nullptr;

  for (const NavObstacle& o : obstacles) {
    std::vector<float> poly;
    poly.reserve(o.points.size() * 3);
    for (Vec2 p : o.points) poly.insert(poly.end(), {p.x, 0.0f, p.y});
    // Spans the full height of the grid, so every cell under the outline is closed. Overlapping
    // obstacles simply close the same cells twice.
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.points.size()), cfg.bmin[1], cfg.bmax[1], RC_NULL_AREA, *s.chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf)) return nullptr;
  // The region step reads this distance field, so the order is fixed.
  if (!rcBuildDistanceField(&ctx, *s.chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
  if (!rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours)) return nullptr;
  if (!rcBuildPolyMesh(&ctx, *s.contours, cfg.maxVertsPerPoly, *s.poly)) return nullptr;
  // Recast counts an empty result as success, so fully covered ground has to be caught here.
  if (s.poly->npolys == 0) {
    failure = "the obstacles leave no ground to walk on";
    return nullptr;
  }
  if (!rcBuildPolyMeshDetail(&ctx, *s.poly, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.detail))
    return nullptr;
  // Detour's default filter only passes polygons with a flag set.
  for (int i = 0; i < s.poly->npolys; ++i) s.poly->flags[i] = s.poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  // The parameters point into the scratch objects, which must live until dtCreateNavMeshData has
  // copied them into its own block.
  dtNavMeshCreateParams params{};
  params.verts = s.poly->verts;
  params.vertCount = s.poly->nverts;
  params.polys = s.poly->polys;
  params.polyAreas = s.poly->areas;
  params.polyFlags = s.poly->flags;
  params.polyCount = s.poly->npolys;
  params.nvp = s.poly->nvp;
  params.detailMeshes = s.detail->meshes;
  params.detailVerts = s.detail->verts;
  params.detailVertsCount = s.detail->nverts;
  params.detailTris = s.detail->tris;
  params.detailTriCount = s.detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = kAgentHeight;
  params.walkableRadius = Navigation::kAgentRadius;
  params.walkableClimb = kAgentClimb;
  std::copy(s.poly->bmin, s.poly->bmin + 3, params.bmin);
  std::copy(s.poly->bmax, s.poly->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;

  auto mesh = std::make_unique<Navigation::Mesh>();
  mesh->nav = dtAllocNavMesh();
  // Once init succeeds the tile owns the data, and freeing the mesh releases it.
  if (!mesh->nav || dtStatusFailed(mesh->nav->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // not taken over when the tile was not added
    return nullptr;
  }
  mesh->query = dtAllocNavMeshQuery();
  // The second argument caps the search nodes; a search that runs out returns the best partial
  // route. On failure here, Mesh's destructor frees what was allocated.
  if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->nav, 2048))) return nullptr;
  mesh->polygons = s.poly->npolys;
  // Needs the links between polygons, which init created when it added the tile.
  mesh->find_parts();
  failure = nullptr;
  return mesh;
}

}  // namespace platform
