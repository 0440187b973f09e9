/*
 * Checks how asset names become file paths and how the asset, content and font locations are
 * chosen. AssetsTest points the asset folder at a temporary directory with a few tiny files, and
 * the tests compare the returned paths and the captured log lines. The AssetFolders tests set the
 * environment themselves, since they are about where the folders come from.
 */
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine_services/support.h"
#include "harness/harness.h"

namespace fs = std::filesystem;
using karvell::testing::Harness;
using karvell::testing::LogCapture;
using karvell::testing::ScopedEnv;
using karvell::testing::TempDir;
using platform::Assets;

namespace {

// Only the existence and name of the file matter here; the content is no real image, sound or
// font.
void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

class AssetsTest : public ::testing::Test {
 protected:
  AssetsTest() : env_("KARVELL_ASSET_DIR", dir_.path().c_str()) {
    // The engine already exists when these files are written, so the tests rely on names being
    // looked up when asked for.
    touch(dir_.path() / "ui" / "button.png");
    touch(dir_.path() / "ui" / "button.jpg");
    touch(dir_.path() / "maps" / "swamp.jpg");
    touch(dir_.path() / "sfx" / "click.ogg");
    touch(dir_.path() / "sfx" / "click.wav");
    touch(dir_.path() / "sfx" / "beep.wav");
  }
  const fs::path& dir() const { return dir_.path(); }

  // The order of these members matters: log capture starts first, the folder exists before the
  // variable names it, and the variable is set before the engine is built.
  LogCapture log_;
  TempDir dir_;
  ScopedEnv env_;
  Harness h_;
};

}  // namespace

TEST_F(AssetsTest, NamesResolveToFilesWithTheirExtension) {
  auto& assets = h_.engine().assets();
  EXPECT_EQ(assets.asset_dir(), dir());
  EXPECT_EQ(assets.image_path("ui/button"), dir() / "ui" / "button.png") << "png before jpg";
  EXPECT_EQ(assets.image_path("maps/swamp"), dir() / "maps" / "swamp.jpg");
  EXPECT_EQ(assets.sound_path("sfx/click"), dir() / "sfx" / "click.ogg") << "ogg before wav";
  EXPECT_EQ(assets.sound_path("sfx/beep"), dir() / "sfx" / "beep.wav");
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(AssetsTest, MissingFilesAreEmptyAndReportedOncePerName) {
  auto& assets = h_.engine().assets();
  EXPECT_TRUE(assets.image_path("ui/absent").empty());
  EXPECT_TRUE(assets.image_path("ui/absent").empty());
  EXPECT_TRUE(assets.sound_path("sfx/absent").empty());
  EXPECT_TRUE(assets.image_path("sfx/beep").empty()) << "a sound is not a picture";
  // Four lookups but three distinct names: the repeated ui/absent adds no second message.
  EXPECT_EQ(log_.count_containing("asset missing"), 3u);
  EXPECT_EQ(log_.count_containing("ui/absent"), 1u);
}

TEST_F(AssetsTest, NamesLeavingTheAssetFolderAreRefused) {
  // This file really exists next to the asset folder, so the empty path for "../...-outside" comes
  // from refusing the name and not from a missing file.
  touch(dir().parent_path() / (dir().filename().string() + "-outside.png"));
  auto& assets = h_.engine().assets();
  const std::string outside = "../" + dir().filename().string() + "-outside";
  for (std::string name : {outside, std::string("ui/../../x"), std::string(".."), std::string("/etc/passwd"),
                           std::string(""), std::string("ui/\0x", 5)}) {
    EXPECT_FALSE(Assets::is_valid_name(name)) << name;
    EXPECT_TRUE(assets.image_path(name).empty()) << name;
  }
  EXPECT_EQ(log_.count_containing("asset name refused"), 6u);
  // Two dots are refused only as a whole path component; inside a longer component they are
  // ordinary characters.
  for (const char* fine : {"ui/button", "a..b/c", "ui/x..", "..x"}) EXPECT_TRUE(Assets::is_valid_name(fine)) << fine;
}

TEST_F(AssetsTest, FontIsTheGamesOwnElseTheSystemsDejaVu) {
  auto& assets = h_.engine().assets();
  const fs::path system_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (fs::exists(system_font)) EXPECT_EQ(assets.font_path(), system_font);
  else EXPECT_TRUE(assets.font_path().empty());
  // Added after the first query, so the second call must look again and not return a remembered
  // answer.
  touch(dir() / "fonts" / "main.ttf");
  EXPECT_EQ(assets.font_path(), dir() / "fonts" / "main.ttf");
}

TEST(AssetFolders, FallBackToTheExecutablesNeighbours) {
  // Both variables are cleared before the engine is built, so settings of the surrounding shell
  // cannot decide the result.
  ScopedEnv assets_env("KARVELL_ASSET_DIR", nullptr);
  ScopedEnv content_env("KARVELL_CONTENT_DIR", nullptr);
  LogCapture log;
  Harness h;
  auto& assets = h.engine().assets();
  auto exe_dir = fs::read_symlink("/proc/self/exe").parent_path();
  // Test binaries live in <build>/bin, so the executable's neighbour is the build tree's folder.
  EXPECT_EQ(fs::weakly_canonical(assets.asset_dir()), fs::weakly_canonical(exe_dir / ".." / "assets"));
  EXPECT_EQ(assets.content_dir(), fs::path(KARVELL_SOURCE_DIR) / "content");
}

TEST(AssetFolders, EnvironmentChoosesTheContentFolder) {
  TempDir content;
  ScopedEnv content_env("KARVELL_CONTENT_DIR", content.path().c_str());
  Harness h;
  EXPECT_EQ(h.engine().assets().content_dir(), content.path());
}
