// The commander of a computer group: keeps keepers on the posts nearest its base and sends the
// rest of its squads at free or enemy locals, building a new squad at its base whenever it is
// below its limit. It lives on the group's object beside Groups_Scripts.
#pragma once

#include <array>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "world/groups.h"
#include "world/items.h"

namespace platform {
class Engine;
}

namespace karvell {

class Groups_Scripts;
class Squade_Scripts;

class Bot_gc_Scripts : public GroupCommander {
 public:
  std::vector<int> array_my_closure_point;         // guard posts: local ids
  std::vector<int> array_my_closure_point_filler;  // per post: 999 free, 1 taken
  int current_squade_count = 0;  // commanded squads, the one in preparation included
  int max_squade_count = 3;
  int count_squade_keeper = 2;
  int count_squade_agressor = 1;
  int added_time = 25;        // base preparation time of a squad, seconds
  int actor_count_unit = 12;  // the player's population up to which their base is spared
  int Idcharacter = 0;
  platform::Ref<platform::GameObject> LastBase;
  int IdMyGroup = 0;
  int id_base_local = kNone;
  float time_all_squade = 0;
  platform::Ref<Groups_Scripts> BotGroupScript;
  bool creating = false;
  std::vector<platform::Ref<Squade_Scripts>> CreatedSquades;
  std::array<int, 4> WarriorsNewSq{kNone, kNone, kNone, kNone};

  // Game time at which the squad in preparation is built; negative while none is scheduled.
  double build_due = -1;

  void update_skill_level();
  void update_group_state() override;
  void sorting_all_points();
  void find_all_my_squades();
  void check_squades() override;
  void call_new_squade();
  void instance_new_squade();
  void check_squade_to_go();
  void squade_turn(Squade_Scripts& squad, bool only_agressive);
  void squade_finish_capture(int target_id) override;
  void call_help_to_point(platform::GameObject& local) override;
  void squade_dead(int target_id) override;

  // The player's base is spared while their population is small.
  bool mercy_on() const;
  // The commanded squads that still have a living warrior.
  int living_squads() const;

  void Awake() override;
  // The commander takes charge: difficulty, posts, stock-taking and the first strength check.
  void Start() override;

 private:
  // Sends `squad` to the ground position of `local` give or take 0.2 on x and z.
  void send_to(Squade_Scripts& squad, const platform::GameObject& local);
};

// The commander of a computer group holding a base, with its character.
void add_commander(platform::GameObject& group, int character_id);
// The runner's "commanders" dump section.
void register_commander_ai(platform::Engine& engine);

}  // namespace karvell
