// What goes wrong with the machine or a save file is told on screen, in the player's language:
// failed saves and loads as a message box in a sector (the previous save untouched), a missing
// sound device and settings that cannot be kept as a line.
#include <cerrno>
#include <fstream>

#include "game/notice_line.h"
#include "persistence/pref_keys.h"
#include "persistence/save_format.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/text.h"
#include "startup_fixture.h"
#include "world/text_tables.h"

namespace fs = std::filesystem;

namespace karvell::testing {
namespace {

// The line `n` of a text file of the content, as the player sees it (upper case).
std::string shown_line(const char* lang, const char* file, int n) {
  const auto lines = split_lines(read_text_file(default_content_dir(), lang, file));
  return platform::upper(line_at(lines, static_cast<size_t>(n)), lang);
}

// Whether an active text on screen holds `line`.
bool on_screen(platform::Engine& e, const std::string& line) {
  for (const platform::GameObject* o : e.scene().objects())
    if (o->activeInHierarchy())
      if (const auto* t = o->GetComponent<platform::Text>(); t && t->text.find(line) != std::string::npos) return true;
  return false;
}

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class NoBackend final : public platform::AudioBackend {
 public:
  bool open() override { return false; }
  std::string open_error() const override { return "no device"; }
  std::string_view name() const override { return "test"; }
  platform::ClipId load(const std::filesystem::path&) override { return platform::kNoClip; }
  double length(platform::ClipId) const override { return 0; }
  platform::VoiceId play(platform::ClipId, float, bool) override { return 0; }
  bool is_playing(platform::VoiceId) const override { return false; }
  void stop(platform::VoiceId) override {}
  void set_volume(platform::VoiceId, float) override {}
  void stop_all() override {}
};

struct Lang {
  int id;
  const char* code;
};
constexpr Lang kLangs[] = {{0, "ru"}, {1, "en"}};

}  // namespace

TEST(Notices, AFailedSaveInASectorIsShownAndThePreviousSaveKept) {
  for (const Lang lang : kLangs) {
    StartedSector s;
    s.engine().prefs().SetInt(pref::lang_id, lang.id);
    s.new_campaign();
    const std::string path = s.store().path_for_name("quicksave 1");
    ASSERT_TRUE(s.store().savegame("quicksave 1"));
    const std::string before = bytes_of(path);
    s.h.step_frames(1);
    EXPECT_FALSE(on_screen(s.engine(), shown_line(lang.code, "events.txt", 501))) << "a save that works says nothing";

    s.msc().hh = 20;  // the new save would differ
    s.engine().files().set_fault_hook([](platform::FileCall c, const fs::path&) { return c == platform::FileCall::Sync ? ENOSPC : 0; });
    EXPECT_FALSE(s.store().savegame("quicksave 1"));
    s.h.step_frames(1);
    EXPECT_TRUE(on_screen(s.engine(), shown_line(lang.code, "events.txt", 500))) << lang.code;
    EXPECT_TRUE(on_screen(s.engine(), shown_line(lang.code, "events.txt", 501))) << lang.code;
    EXPECT_EQ(bytes_of(path), before) << "the previous save is untouched";
  }
}

TEST(Notices, TheFirstSaveOfANewCampaignAndTheSectorCompleteSaveAreShownWhenTheyFail) {
  StartedSector s;
  s.engine().prefs().SetInt(pref::lang_id, 1);
  // Where the save folder should be there is a file: every save fails.
  fs::create_directories(s.h.data_dir());
  std::ofstream(s.h.data_dir() / "savefileskv") << "in the way";
  s.new_campaign();
  s.h.step_frames(1);
  EXPECT_TRUE(on_screen(s.engine(), shown_line("en", "events.txt", 501))) << "the new campaign's save";

  for (platform::GameObject* o : s.engine().scene().objects())
    if (o->name.find("PanelMessage") != std::string::npos) s.engine().scene().Destroy(o);
  s.h.step_frames(1);
  ASSERT_FALSE(on_screen(s.engine(), shown_line("en", "events.txt", 501)));
  s.msc().AddInf(3000);  // the sector is complete: its panel saves
  s.h.step_frames(2);
  EXPECT_TRUE(on_screen(s.engine(), shown_line("en", "events.txt", 501))) << "the sector-complete save";
}

TEST(Notices, AFailedLoadInASectorIsShown) {
  StartedSector s;
  s.new_campaign();
  ASSERT_TRUE(s.store().savegame("broken"));
  const fs::path path = s.store().path_for_name("broken");
  fs::resize_file(path, fs::file_size(path) / 2);
  EXPECT_FALSE(prepare_saved_campaign(s.engine(), "broken").ok());
  s.h.step_frames(1);
  EXPECT_TRUE(on_screen(s.engine(), shown_line("ru", "events.txt", 502)));
  EXPECT_TRUE(on_screen(s.engine(), shown_line("ru", "events.txt", 503)));
}

TEST(Notices, NoSoundDeviceIsOneLineOnScreenInTheSectorAndElsewhere) {
  for (const Lang lang : kLangs) {
    StartedSector s;
    s.engine().prefs().SetInt(pref::lang_id, lang.id);
    s.new_campaign();
    EXPECT_FALSE(s.engine().audio().set_backend(std::make_unique<NoBackend>()));
    EXPECT_FALSE(s.engine().audio().set_backend(std::make_unique<NoBackend>())) << "a second try is not told again";
    s.h.step_frames(1);
    const std::string line = line_at(split_lines(read_text_file(default_content_dir(), lang.code, "events.txt")), 504);
    size_t shown = 0;
    for (const platform::GameObject* o : s.engine().scene().objects())
      if (const auto* t = o->GetComponent<platform::Text>(); t && o->activeInHierarchy())
        shown += t->text.find(platform::upper(line, lang.code)) != std::string::npos || t->text.find(line) != std::string::npos;
    EXPECT_EQ(shown, 1u) << lang.code;
  }
  // Before any sector (the language screen): the line at the top of the screen.
  Harness h(1, /*with_game_scenes=*/true);
  ASSERT_TRUE(h.load_scene(0));
  h.engine().audio().set_backend(std::make_unique<NoBackend>());
  h.step_frames(1);
  EXPECT_TRUE(on_screen(h.engine(), shown_line("ru", "events.txt", 504)));
  EXPECT_TRUE(h.find("NoticeCanvas/NoticeLine"));
  h.step_seconds(9);
  EXPECT_FALSE(h.find("NoticeCanvas")) << "the line goes after a few seconds";
}

TEST(Notices, SettingsThatCannotBeReadAreShown) {
  Harness h(1, /*with_game_scenes=*/true);
  const fs::path prefs = h.data_dir() / platform::Prefs::kFileName;
  { std::ofstream(prefs) << "{\"format\": 1, \"values\": {\"lang_id\": {\"int\": 1}}}"; }
  fs::resize_file(prefs, platform::Prefs::kMaxFileBytes + 1);  // too large to be read
  ASSERT_TRUE(h.load_scene(0));
  h.step_seconds(1);  // the screen asks whether a language was chosen
  EXPECT_TRUE(on_screen(h.engine(), shown_line("ru", "menu.txt", 170))) << "the file could not say it was English";
}

}  // namespace karvell::testing
