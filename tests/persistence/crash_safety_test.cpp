// A save killed at a random moment (kill -9) while it is being written leaves the previous save
// or the new one, never a damaged file, and no temporary file in the save list.
//
// A child process saves a changing campaign in turn to three names; the parent watches a flag
// the child raises around each savegame call and kills it after a random part of a save's usual
// length. Then every save must load to the record last saved under its name or to the one being
// written, and the folder, once listed, holds no temporary files.
#include <signal.h>
#include <sys/mman.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "persistence/save_format.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "harness/harness.h"
#include "world/groups.h"

using namespace karvell;
namespace fs = std::filesystem;

namespace {

constexpr int kSlots = 3;
constexpr int kKills = 300;
// The child saves on past the save the parent means to strike (so a late kill still falls in a
// save) but never more than this many ahead; a child whose parent is gone stops by itself.
constexpr int kSavesAhead = 20;
constexpr auto kOrphanAfter = std::chrono::seconds(10);

std::string slot_name(int slot) { return "quicksave " + std::to_string(slot + 1); }

// Save number k of the campaign: the clock moves on, squads come and go, names change, so
// records of neighbouring saves differ in content and in length.
saveclass record_for(int k) {
  saveclass r;
  r.isNewgame = 0;
  r.play_group_id = k % 10;
  r.lastsectorplay = k % kSectorCount;
  r.hh = k % 24;
  r.mm = (7 * k) % 60;
  r.GlobalInfluence = 1000 * (k % 16);
  r.current_warriors_count = k % 40;
  for (int s = 0; s <= k % kSectorCount; ++s) {
    SectorSvcls& sector = r.ArraySector[static_cast<size_t>(s)];
    sector.isArrived = 1;
    sector.IdSector = s;
    sector.Sector_Influence = (k * 37 + s) % 3000;
    sector.ArrayLocals = std::vector<Local_SectorSvcls>(static_cast<size_t>(8 + s % 5));
    for (size_t i = 0; i < sector.ArrayLocals.size(); ++i)
      sector.ArrayLocals[i] = {static_cast<int>(i), 0, (k + static_cast<int>(i)) % 3 == 0 ? 999 : (k + s) % 10, 1, 0};
    sector.ArraySquade.clear();
    for (int q = 0; q < (k + s) % 6; ++q) {
      Squade_SectorSvcls squad;
      squad.GroupId = (q + k) % 10;
      squad.NameSquade = "Отряд " + std::to_string(k) + "-" + std::to_string(q);
      squad.Inventory = std::vector<InventItem_Class>{{"Equip", q, 1 + k % 5}};
      squad.Warriors = std::vector<Warrior_SquadeSectorSvcls>(static_cast<size_t>(1 + (k + q) % 4));
      for (size_t w = 0; w < squad.Warriors->size(); ++w) {
        (*squad.Warriors)[w].IdWarrior = static_cast<int>(w);
        (*squad.Warriors)[w].NameWarrior = "Warrior " + std::to_string(k * 10 + static_cast<int>(w));
        (*squad.Warriors)[w].xpos = static_cast<float>((k * 13 + q) % 900 - 450);
      }
      squad.ArtArray = std::vector<int>{999, 999, 999};
      sector.ArraySquade.push_back(std::move(squad));
    }
  }
  r.ArrayGroups = std::vector<Groups_Svcls>(kGroupCount);
  return r;
}

// Shared between the parent and its child.
struct Shared {
  std::atomic<int> allowed{-1};       // the child may begin saves up to this number
  std::atomic<int> saving{-1};        // the save number being written, -1 between saves
  std::atomic<int> last_done{-1};     // the last save number written whole
  std::atomic<int64_t> save_ns{0};    // how long the last whole save took
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);

[[noreturn]] void child(Shared& shared, const fs::path& data, int first) {
  platform::EngineOptions options;
  options.data_dir = data;
  platform::Engine engine(options);
  SavefileController_scr& store = ensure_savefile_controller(engine.scene());
  for (int k = first;; ++k) {
    store.savedata = record_for(k);
    const auto waiting = std::chrono::steady_clock::now();
    while (shared.allowed.load() < k)
      if (sched_yield(), std::chrono::steady_clock::now() - waiting > kOrphanAfter) _exit(4);
    const auto start = std::chrono::steady_clock::now();
    shared.saving.store(k);
    const bool saved = static_cast<bool>(store.savegame(slot_name(k % kSlots)));
    if (!saved) _exit(3);
    shared.save_ns.store(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    // Done before the flag drops: a kill between the two must not leave a whole save uncounted.
    shared.last_done.store(k);
    shared.saving.store(-1);
  }
}

}  // namespace

TEST(CrashSafety, ASaveKilledMidWriteLeavesTheOldOrTheNewRecord) {
  // Every listing removes the temporary file the last kill left, and says so: 300 lines of it.
  platform::log::set_sink([](std::string_view) {});
  struct Restore {
    ~Restore() { platform::log::set_sink(nullptr); }
  } restore;
  karvell::testing::Harness h;
  SavefileController_scr& store = ensure_savefile_controller(h.scene());
  auto* shared = static_cast<Shared*>(mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  new (shared) Shared;

  std::mt19937 rnd(20261224);
  // The save number each name last held whole; -1 while it has none.
  std::array<int, kSlots> held{-1, -1, -1};
  int next = 0, kills_in_save = 0, new_records = 0;
  int64_t usual_ns = 2'000'000;

  for (int round = 0; round < kKills; ++round) {
    // Let it finish 0..2 saves, then strike a random moment of the next one.
    const int target = next + static_cast<int>(rnd() % 3);
    shared->saving.store(-1);
    shared->last_done.store(next - 1);
    shared->allowed.store(target + kSavesAhead);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child(*shared, h.data_dir(), next);

    while (shared->saving.load() != target && shared->last_done.load() < target) std::this_thread::yield();
    std::uniform_int_distribution<int64_t> delay(0, usual_ns * 3 / 2);
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(delay(rnd));
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;

    const int done = shared->last_done.load();
    // The save under way when the kill came (-1 between saves); it may also be done already.
    const int cut = shared->saving.load() > done ? shared->saving.load() : -1;
    kills_in_save += cut >= 0;
    if (shared->save_ns.load() > 0) usual_ns = (usual_ns * 3 + shared->save_ns.load()) / 4;
    for (int k = next; k <= done; ++k) held[static_cast<size_t>(k % kSlots)] = k;

    // Every save is whole: the record last written under its name, or the one cut short.
    const auto paths = store.GetAllSavefilesPaths();
    for (const auto& p : paths) EXPECT_EQ(fs::path(p).extension(), ".kvf") << p;
    for (const auto& e : fs::directory_iterator(h.data_dir() / "savefileskv"))
      EXPECT_EQ(e.path().extension(), ".kvf") << "left behind: " << e.path();
    for (int slot = 0; slot < kSlots; ++slot) {
      const std::string path = store.path_for_name(slot_name(slot));
      const bool cut_here = cut >= 0 && cut % kSlots == slot;
      if (!fs::exists(path)) {
        EXPECT_EQ(held[static_cast<size_t>(slot)], -1) << slot_name(slot) << " vanished";
        continue;
      }
      auto loaded = store.dataDeserialize(path);
      ASSERT_TRUE(loaded) << "kill " << round << ": " << loaded.error;
      const int was = held[static_cast<size_t>(slot)];
      if (was >= 0 && *loaded == record_for(was)) continue;
      ASSERT_TRUE(cut_here && *loaded == record_for(cut))
          << "kill " << round << ": " << slot_name(slot) << " holds neither save " << was << " nor the one cut short";
      held[static_cast<size_t>(slot)] = cut;  // the rename was done before the kill
      ++new_records;
    }
    next = std::max(done, cut) + 1;
  }
  munmap(shared, sizeof(Shared));
  // Most kills must really have fallen inside a save, and some after its rename.
  EXPECT_GE(kills_in_save, kKills / 2);
  std::printf("%d kills, %d of them during a save (%d left the new record), %d saves begun\n", kKills, kills_in_save,
              new_records, next);
}
