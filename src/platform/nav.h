// Navigation on the ground plane: a navigation mesh of the sector's ground square minus its
// obstacles, path queries on it, and agents that walk their objects along straight paths.
// Ground positions are (x, z) in a Vec2 (Vec2::y holds z).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace platform {

class Navigation;

// A region the agents cannot enter: a convex polygon of ground (x, z) points, either winding.
// The mesh keeps the agent radius away from it.
struct NavObstacle {
  std::vector<Vec2> points;

  // An axis-aligned box between two corners.
  static NavObstacle box(Vec2 min, Vec2 max);
  // A box of the given half sizes around `center`, turned by `degrees` counter-clockwise.
  static NavObstacle rotated_box(Vec2 center, Vec2 half_size, float degrees);
};

// Moves its object over the navigation mesh. The agent's ground position is the truth: every
// frame (Simulate phase) it walks speed * deltaTime along its path (game time, so a time scale
// of 0 freezes it) and writes its object's world position as ground_to_map(x, z).
//
// To move an agent elsewhere, game code calls Warp. Moving the object directly (set_position,
// or moving its parent) is also honoured: the agent notices at its next step, or at the next
// SetDestination, and warps there.
//
// There is no obstacle avoidance (agents pass through each other), no off-mesh links and no
// automatic re-pathing: a path is searched only when SetDestination gets a destination that
// differs from the current one, after a Warp, and once when a new mesh is built. An unreachable
// destination (inside an obstacle, off the mesh, on a cut-off part) gives a path to the nearest
// point that can be reached; the agent walks there and stays, without searching again.
class NavAgent final : public Component {
 public:
  ~NavAgent() override;

  float speed = 3.5f;              // ground units per second
  float angular_speed = 120.0f;    // degrees per second; kept for the game, agents do not turn
  float stopping_distance = 0.0f;  // the agent stops this far (along its path) before the end
  bool is_stopped = false;         // keeps the path, does not move along it

  // Returns whether the search for this destination found a path (possibly to the nearest
  // reachable point), also when asked again for the same destination.
  bool SetDestination(Vec2 ground);
  bool has_destination() const { return has_destination_; }
  Vec2 destination() const { return destination_; }
  // Drops the path and the destination; the agent stands.
  void ResetPath();

  // Puts the agent at `ground` (on the mesh: the nearest point of it) and searches its path to
  // the current destination again from there. False when there is no mesh to stand on.
  bool Warp(Vec2 ground);

  Vec2 position() const { return position_; }
  // Ground units per second over the last step.
  Vec2 velocity() const { return velocity_; }

  // The path still ahead: the agent's position first, then the corners of the straight path up
  // to its end. Empty without a path.
  std::vector<Vec2> corners() const;
  // Along the path, to its end; 0 without a path.
  float remaining_distance() const;
  // True from a successful search until the agent arrives (within the stopping distance).
  bool has_path() const { return has_path_; }
  // The path ends short of the destination, at the nearest reachable point.
  bool path_partial() const { return partial_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Navigation;
  void sync_from_object();
  void write_object();
  void search();
  void advance(float distance);

  Navigation* nav_ = nullptr;
  Vec2 position_;
  Vec2 velocity_;
  Vec2 destination_;
  Vec2 written_;  // the object's world position as this agent last wrote it
  bool has_destination_ = false;
  bool has_path_ = false;
  bool partial_ = false;
  bool found_ = false;  // the last search found a path
  std::vector<Vec2> path_;  // corners still ahead
  size_t next_ = 0;
};

class Navigation : public Service {
 public:
  static constexpr float kGroundHalfSize = 7.0f;  // the ground square is -7..7 on x and z
  static constexpr float kCellSize = 0.1f;
  // The clearance kept from obstacles and the border: one cell, about a warrior's body. More
  // closed the narrow passages the map draws open (0.4 between a fence's end and a building) and
  // sent short orders the long way round.
  static constexpr float kAgentRadius = 0.1f;

  explicit Navigation(Engine& engine);
  ~Navigation() override;

  // Builds the mesh of the ground square minus the obstacles, replacing the previous one. On
  // failure (a polygon with fewer than three points or a non-finite one, or obstacles that
  // leave no ground) there is no mesh afterwards: agents stand and queries find nothing.
  // Agents with a destination search their paths again on the new mesh.
  bool build(const std::vector<NavObstacle>& obstacles);
  void clear();
  bool has_mesh() const { return mesh_ != nullptr; }
  int polygon_count() const;

  struct Path {
    std::vector<Vec2> corners;  // from the start (on the mesh) to the end
    bool partial = false;       // the end is the nearest reachable point, not `to`
  };
  // Straight path between the points of the mesh nearest to `from` and `to`. Empty without a
  // mesh.
  Path find_path(Vec2 from, Vec2 to) const;
  std::optional<Vec2> nearest_point(Vec2 ground) const;
  bool is_walkable(Vec2 ground) const;

  // How long the last build took (wall clock, seconds); 0 again when a scene unloads.
  double last_build_seconds() const { return last_build_seconds_; }

  // Path searches so far (agents' and find_path's).
  uint64_t path_queries() const { return path_queries_; }
  size_t agent_count() const;

  // Moves the agents; the engine runs it in the Simulate phase of every frame.
  void step();
  void on_scene_unloaded() override;

 private:
  friend class NavAgent;
  struct Mesh;
  static std::unique_ptr<Mesh> build_mesh(const std::vector<NavObstacle>& obstacles, const char*& failure);
  void add(NavAgent& agent);
  void remove(NavAgent& agent);

  Engine& engine_;
  std::unique_ptr<Mesh> mesh_;
  std::vector<NavAgent*> agents_;  // creation order; null where one is gone
  mutable uint64_t path_queries_ = 0;
  double last_build_seconds_ = 0;
};

}  // namespace platform
