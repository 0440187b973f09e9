/*
 * Runs the save controller against a real folder under the harness's data directory: saving,
 * listing, loading, previewing, deleting and formatting file times. The tests share a pattern:
 * they set ctl.savedata, call the controller, then compare savedata, last_error and the files on
 * disk. Saves are addressed by their index in a list sorted by file time, oldest first, so an
 * index holds only until the next save or delete. The instance tests build their own Harness
 * instead of using the fixture, because they control when scenes and engines begin and end.
 */
#include "persistence/savefile_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <set>

#include "harness/harness.h"
#include "persistence/pref_keys.h"
#include "persistence/records.h"
#include "persistence/save_format.h"
#include "platform/format.h"
#include "platform/prefs.h"

using namespace karvell;
namespace fs = std::filesystem;
using karvell::testing::Harness;

namespace {

class SavefileControllerTest : public ::testing::Test {
 protected:
  Harness h;
  // Initialized from h, so it must stay declared below h; members are set up in declaration order.
  SavefileController_scr& ctl = ensure_savefile_controller(h.scene());
  fs::path folder() const { return h.data_dir() / "savefileskv"; }

  // Keeps the controller's order, so a position here is also the index that loadgame, load_preview
  // and deletesavefile take. Calling it has the side effects of a listing, such as creating the
  // folder.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& p : ctl.GetAllSavefilesPaths()) out.push_back(SavefileController_scr::GetNameFileFromPath(p));
    return out;
  }
  // Puts a file's time in the past, so that a later write is newer without waiting for the clock.
  void age(const std::string& file_name, int minutes) {
    auto p = folder() / file_name;
    // Counts back from the file's present time, so the file must exist and repeated calls add up.
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::minutes(minutes));
  }
  void put(const std::string& file_name, std::string_view bytes) {
    fs::create_directories(folder());
    // Goes around the controller to place arbitrary bytes, replacing what the file held. The
    // temporary stream closes at the end of the statement, so the content is on disk before the
    // next call.
    std::ofstream(folder() / file_name, std::ios::binary) << bytes;
  }
};

// Lists everything on disk, including temporary files that the controller's own list leaves out. A
// set is used because directory iteration has no fixed order.
std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
  return out;
}

}  // namespace

TEST_F(SavefileControllerTest, MissingFolderGivesAnEmptyListAndNoLastSave) {
  ctl.savedata.hh = 7;
  EXPECT_TRUE(ctl.GetAllSavefilesPaths().empty());
  EXPECT_TRUE(fs::is_directory(folder())) << "listing creates the folder";
  EXPECT_FALSE(ctl.try_load_last_savefile());
  // Differs from a load that finds a file and fails, which resets the record to its defaults.
  EXPECT_EQ(ctl.savedata.hh, 7) << "nothing to load leaves the record alone";
  EXPECT_FALSE(ctl.loadgame(0));
  EXPECT_FALSE(ctl.load_preview(0));
  EXPECT_FALSE(ctl.deletesavefile(0));
}

TEST_F(SavefileControllerTest, SaveLoadAndPreview) {
  ctl.savedata = fixtures::playable_record();
  ASSERT_TRUE(ctl.savegame("new game Drifters"));
  EXPECT_TRUE(fs::is_regular_file(folder() / "new game Drifters.kvf"));
  ASSERT_EQ(names(), std::vector<std::string>{"new game Drifters"});

  // Makes the record in memory differ from the saved one, so that a preview writing into savedata,
  // or a load doing nothing, would show.
  ctl.savedata = saveclass{};
  ctl.savedata.mm = 42;
  auto preview = ctl.load_preview(0);
  ASSERT_TRUE(preview) << preview.error;
  EXPECT_TRUE(*preview == fixtures::playable_record());
  EXPECT_EQ(ctl.savedata.mm, 42) << "a preview leaves savedata alone";
  EXPECT_FALSE(ctl.load_preview(1));
  EXPECT_FALSE(ctl.load_preview(-1));

  ASSERT_TRUE(ctl.loadgame(0));
  EXPECT_TRUE(ctl.savedata == fixtures::playable_record());
  ctl.savedata = saveclass{};
  ASSERT_TRUE(ctl.try_load_last_savefile());
  EXPECT_TRUE(ctl.savedata == fixtures::playable_record());
}

TEST_F(SavefileControllerTest, OverwritingALongerFileReadsBackTheNewRecord) {
  ctl.savedata = fixtures::filled_record();
  for (auto& sector : ctl.savedata.ArraySector) sector.ArrayLocals.resize(300);
  ASSERT_TRUE(ctl.savegame("slot"));
  auto long_size = fs::file_size(folder() / "slot.kvf");

  ctl.savedata = saveclass{};
  ctl.savedata.hh = 5;
  ASSERT_TRUE(ctl.savegame("slot"));
  // The size has to be checked as well as the load: the decoder ignores bytes after the checksum,
  // so a leftover tail of the longer file would not make loadgame fail.
  EXPECT_LT(fs::file_size(folder() / "slot.kvf"), long_size);
  ASSERT_TRUE(ctl.loadgame(0));
  EXPECT_EQ(ctl.savedata.hh, 5);
  EXPECT_EQ(ctl.savedata.ArraySector[0].ArrayLocals.size(), 20u);
}

TEST_F(SavefileControllerTest, SavingAgainUnderOneNameKeepsOneFileListedLast) {
  ASSERT_TRUE(ctl.savegame("a"));
  ASSERT_TRUE(ctl.savegame("b"));
  // Two saves in a row can carry the same time. Moving them 20 and 10 minutes back gives a
  // definite order and leaves both older than the next write.
  age("a.kvf", 20);
  age("b.kvf", 10);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"})) << "oldest first";

  ctl.savedata.mm = 33;
  ASSERT_TRUE(ctl.savegame("a"));
  // The rewrite gives a the current time, so it moves behind b, which is still ten minutes old.
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(tree(folder()).size(), 2u) << "no temporary file left behind";
  ASSERT_TRUE(ctl.try_load_last_savefile());
  EXPECT_EQ(ctl.savedata.mm, 33);
}

TEST_F(SavefileControllerTest, FilesOfOtherKindsAreListedAndFailToLoad) {
  put("notes.txt", "hello");
  put("fake.kvf", "not a save at all");
  put("no_extension", "");
  age("notes.txt", 30);
  age("fake.kvf", 20);
  age("no_extension", 10);
  // The list does not filter by extension. The name drops an extension if there is one, and
  // no_extension comes through whole.
  EXPECT_EQ(names(), (std::vector<std::string>{"notes", "fake", "no_extension"}));

  for (int i = 0; i < 3; ++i) {
    // Set again on every turn, because the previous failed load has already left the default
    // record and the comparison below would then pass without proving anything.
    ctl.savedata.hh = 9;
    EXPECT_FALSE(ctl.loadgame(i)) << i;
    EXPECT_TRUE(ctl.savedata == saveclass{}) << "a failed load leaves the default record, file " << i;
    EXPECT_FALSE(ctl.load_preview(i));
  }
  ctl.savedata.hh = 9;
  // The newest file is no_extension, aged by only ten minutes and empty. An unreadable newest file
  // fails the call; the controller does not fall back to an older one.
  EXPECT_FALSE(ctl.try_load_last_savefile());
  EXPECT_TRUE(ctl.savedata == saveclass{});
  EXPECT_FALSE(ctl.last_error().empty());
}

TEST_F(SavefileControllerTest, DamagedSaveFailsCleanly) {
  ctl.savedata = fixtures::filled_record();
  ASSERT_TRUE(ctl.savegame("damaged"));
  auto path = folder() / "damaged.kvf";
  auto size = fs::file_size(path);
  {
    // Opening for both reading and writing keeps the content, where writing alone would empty the
    // file. The enclosing block closes the stream, so the changed byte is on disk before the load.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    f.put('\x5A');
  }
  EXPECT_FALSE(ctl.loadgame(0));
  EXPECT_NE(ctl.last_error().find("checksum"), std::string::npos) << ctl.last_error();
  // Removes three of the four checksum bytes, so this load meets an incomplete file instead of a
  // wrong checksum.
  fs::resize_file(path, size - 3);
  EXPECT_FALSE(ctl.loadgame(0));
  EXPECT_TRUE(ctl.savedata == saveclass{});
}

TEST_F(SavefileControllerTest, DeleteRemovesTheFileOnce) {
  ASSERT_TRUE(ctl.savegame("x"));
  // With one save the only valid index is 0.
  EXPECT_FALSE(ctl.deletesavefile(1));
  EXPECT_TRUE(ctl.deletesavefile(0));
  EXPECT_FALSE(fs::exists(folder() / "x.kvf"));
  EXPECT_FALSE(ctl.deletesavefile(0));
}

TEST_F(SavefileControllerTest, PlayerNamesStayInsideTheSaveFolder) {
  // The NUL name needs an explicit length, since a plain literal would end before it. The 400
  // letters exceed the 255 bytes that common Linux file systems allow for a file name.
  const std::string cases[] = {"../../x", "a/b", std::string("\0", 1), "..", ".", "", "/etc/passwd",
                               "a\\b", "..\\..\\y", "line\nbreak", std::string(400, 'n'), "Сектор захвачен"};
  for (const auto& name : cases) {
    auto path = fs::path(ctl.path_for_name(name));
    EXPECT_EQ(path.parent_path(), folder()) << name;
    EXPECT_EQ(path.extension(), ".kvf") << name;
    ASSERT_TRUE(ctl.savegame(name)) << name << ": " << ctl.last_error();
    EXPECT_TRUE(fs::is_regular_file(path)) << name;
  }
  for (const auto& entry : tree(h.data_dir()))
    EXPECT_TRUE(entry == "savefileskv" || entry.starts_with("savefileskv/")) << entry;
  for (const auto& entry : tree(folder())) EXPECT_EQ(entry.find('/'), std::string::npos) << entry;
  // Traced from ../../x: the two leading dots and both slashes become underscores, while the inner
  // dots stay, as they are harmless in the middle of a name.
  EXPECT_TRUE(fs::is_regular_file(folder() / "___.._x.kvf"));
  EXPECT_TRUE(fs::is_regular_file(folder() / "a_b.kvf"));
  EXPECT_EQ(SavefileController_scr::GetNameFileFromPath(ctl.path_for_name("Сектор захвачен")), "Сектор захвачен");
  EXPECT_EQ(SavefileController_scr::GetNameFileFromPath(ctl.path_for_name("quicksave 3")), "quicksave 3");
}

TEST_F(SavefileControllerTest, SnapshotRunsFirstAndCanRefuse) {
  platform::GameObject* loader = h.scene().Create("Loader");
  auto* owner = loader->AddComponent<platform::Component>();
  int runs = 0;
  // The callback changes savedata before it is encoded. The later load replaces savedata from the
  // file, so reading 21 there shows that the change was written and not merely left in memory.
  ctl.set_snapshot(owner, [&] {
    ++runs;
    ctl.savedata.hh = 21;
    return true;
  });
  ASSERT_TRUE(ctl.savegame("snap"));
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(ctl.loadgame(0));
  EXPECT_EQ(ctl.savedata.hh, 21);

  // Setting a snapshot again replaces the earlier one. A false result cancels the save before a
  // file with that name appears.
  ctl.set_snapshot(owner, [] { return false; });
  EXPECT_FALSE(ctl.savegame("refused"));
  EXPECT_FALSE(fs::exists(folder() / "refused.kvf"));

  // The loader's scene ends: saves go on with the record as it is.
  h.scene().Destroy(loader);
  // The snapshot is tied to its owner component, so destroying the owner's object drops it, and
  // with it a callback that could refer to things that are gone.
  EXPECT_FALSE(ctl.has_snapshot());
  ctl.savedata.hh = 2;
  ASSERT_TRUE(ctl.savegame("after"));
  ASSERT_TRUE(ctl.try_load_last_savefile());
  EXPECT_EQ(ctl.savedata.hh, 2);
}

TEST_F(SavefileControllerTest, WriteFailureIsReported) {
  fs::create_directories(h.data_dir());
  // A regular file under the folder's name keeps the directory from being created, which makes the
  // save fail without changing permissions.
  std::ofstream(h.data_dir() / "savefileskv") << "a file where the folder should be";
  EXPECT_FALSE(ctl.savegame("x"));
  EXPECT_FALSE(ctl.last_error().empty());
  EXPECT_TRUE(ctl.GetAllSavefilesPaths().empty());
}

TEST_F(SavefileControllerTest, FileTimeFollowsTheLanguage) {
  ASSERT_TRUE(ctl.savegame("t"));
  auto path = ctl.GetAllSavefilesPaths().at(0);
  auto when = h.engine().files().last_write_time(path);
  ASSERT_TRUE(when);
  EXPECT_EQ(ctl.GetFileDataTime(path), platform::date_time(*when, "ru", platform::TimeLength::Long));
  // The same controller answers in the new language at once, so the preference must be read on
  // each call and not remembered.
  h.engine().prefs().SetInt(pref::lang_id, pref::kLangEnglish);
  EXPECT_EQ(ctl.GetFileDataTime(path), platform::date_time(*when, "en", platform::TimeLength::Long));
  EXPECT_EQ(ctl.GetFileDataTime((folder() / "gone.kvf").string()), "");
}

TEST(SavefileControllerInstance, FirstIsKeptAcrossLoadsLaterOnesRemoveThemselves) {
  Harness h;
  h.engine().register_scene(0, "Menu", [](platform::Engine&) {});
  h.engine().register_scene(1, "Sector", [](platform::Engine&) {});
  ASSERT_TRUE(h.engine().LoadSceneNow(0));

  auto* first_object = h.scene().Create("Store");
  auto* first = first_object->AddComponent<SavefileController_scr>();
  EXPECT_EQ(SavefileController_scr::Instance.get(), first);
  first->savedata.hh = 13;

  auto* second_object = h.scene().Create("Store again");
  // The reference is taken before the component is added, because adding it removes the object and
  // the raw pointer must not be used afterwards.
  platform::Ref<platform::GameObject> second(second_object);
  second_object->AddComponent<SavefileController_scr>();
  EXPECT_FALSE(second) << "the later controller removes its object at once";
  EXPECT_EQ(SavefileController_scr::Instance.get(), first);

  // A second controller added beside the first one removes only itself.
  platform::Ref<SavefileController_scr> extra(first_object->AddComponent<SavefileController_scr>());
  EXPECT_FALSE(extra);
  EXPECT_EQ(SavefileController_scr::Instance.get(), first);

  // Changing scenes is the real test of persistence: the first controller and its record must
  // still be there in scene 1.
  ASSERT_TRUE(h.engine().LoadSceneNow(1));
  h.step_frames(1);
  ASSERT_TRUE(SavefileController_scr::Instance);
  EXPECT_EQ(SavefileController_scr::Instance.get(), first);
  EXPECT_EQ(SavefileController_scr::Instance->savedata.hh, 13);
  EXPECT_EQ(&ensure_savefile_controller(h.scene()), first);
}

TEST(SavefileControllerInstance, EndsWithItsEngine) {
  {
    Harness h;
    ensure_savefile_controller(h.scene());
    EXPECT_TRUE(SavefileController_scr::Instance);
  }
  // The static Instance outlives the harness, so it must read as empty once the engine is gone;
  // otherwise ensure_savefile_controller could hand a dead controller to the next engine.
  EXPECT_FALSE(SavefileController_scr::Instance);
  Harness h;
  auto& fresh = ensure_savefile_controller(h.scene());
  EXPECT_EQ(SavefileController_scr::Instance.get(), &fresh);
}

TEST_F(SavefileControllerTest, OpeningTheFolderRemovesWhatInterruptedSavesLeft) {
  ASSERT_TRUE(ctl.savegame("kept"));
  // Saves of a killed run (pid above Linux's largest) and of a running one (pid 1).
  put(".~kept.kvf.4194305-0.tmp", "half a save");
  put(".~quicksave 1.kvf.4194305-12.tmp", "");
  put(".~other.kvf.1-0.tmp", "in progress elsewhere");
  // Listing is what triggers the cleanup, so it must come before the look at the disk. The running
  // process's temporary file stays there but is not listed.
  EXPECT_EQ(names(), std::vector<std::string>{"kept"});
  EXPECT_EQ(tree(folder()), (std::set<std::string>{"kept.kvf", ".~other.kvf.1-0.tmp"}));
}

TEST_F(SavefileControllerTest, AFileOverTheSizeCapIsRefusedUnread) {
  ASSERT_TRUE(ctl.savegame("huge"));
  // The shift is done in 64 bits because 100 GiB does not fit an int. The file still begins with a
  // valid save and the decoder ignores what follows it, so the size limit alone can refuse it.
  fs::resize_file(folder() / "huge.kvf", uint64_t{100} << 30);  // sparse
  EXPECT_FALSE(ctl.loadgame(0));
  EXPECT_NE(ctl.last_error().find("larger than"), std::string::npos) << ctl.last_error();
  EXPECT_TRUE(ctl.savedata == saveclass{});
}

TEST_F(SavefileControllerTest, EditedValuesBehindAGoodChecksumAreRepairedOrRefused) {
  // Uses the real encoder, so the bytes carry a correct checksum and only the check of the values
  // themselves can object.
  auto put_record = [&](const saveclass& r) {
    const auto bytes = save_format::encode(r);
    put("edited.kvf", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
  saveclass edited = fixtures::playable_record();
  edited.mm = INT_MAX;
  put_record(edited);
  ASSERT_TRUE(ctl.loadgame(0)) << ctl.last_error();
  // An out-of-range minute is pulled back to the nearest allowed value, INT_MAX to 59, and the
  // load succeeds.
  EXPECT_EQ(ctl.savedata.mm, 59);
  ASSERT_TRUE(ctl.load_preview(0));
  EXPECT_EQ(ctl.load_preview(0)->mm, 59) << "a preview shows the repaired record too";

  edited.play_group_id = 11;
  put_record(edited);
  // Not every bad value is repaired: this one refuses the whole record, and the error names the
  // field.
  EXPECT_FALSE(ctl.loadgame(0));
  EXPECT_NE(ctl.last_error().find("damaged save file: play_group_id"), std::string::npos) << ctl.last_error();
  EXPECT_TRUE(ctl.savedata == saveclass{});
}
