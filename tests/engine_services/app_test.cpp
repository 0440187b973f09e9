/*
 * Checks the application services: the quit flag, the version, the frame rate choice and the
 * opening of web addresses. Addresses are first tried against is_safe_web_url alone, then through
 * OpenURL with a small script as the opener. The script leaves a file behind, so the tests can
 * tell what was passed or that nothing was started.
 */
#include "platform/app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine_services/support.h"
#include "harness/harness.h"

namespace fs = std::filesystem;
using karvell::testing::Harness;
using karvell::testing::LogCapture;
using platform::App;

namespace {

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stand-in for the browser opener: writes how many arguments it got, then the first one.
fs::path make_recorder(const fs::path& dir) {
  auto script = dir / "opener.sh";
  // The stream is a temporary, closed at the end of this statement. Linux refuses to execute a
  // file that is still open for writing, so the script must be closed before it is started.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << (dir / "opened").string() << "'\n";
  chmod(script.c_str(), 0755);
  return script;
}

}  // namespace

TEST(App, QuitVersionAndFrameRate) {
  Harness h;
  auto& app = h.engine().app();
  EXPECT_FALSE(app.quit_requested());
  app.Quit();
  EXPECT_TRUE(app.quit_requested());

  EXPECT_EQ(App::version(), KARVELL_VERSION);
  EXPECT_FALSE(App::version().empty());

  EXPECT_EQ(app.target_frame_rate(), 60);
  EXPECT_TRUE(app.set_target_frame_rate(30));
  EXPECT_EQ(app.target_frame_rate(), 30);
  // Tried while the rate is 30 and not the initial 60, so a refusal that fell back to the default
  // would show in the next check.
  for (int refused : {0, -60, 45, 120}) EXPECT_FALSE(app.set_target_frame_rate(refused)) << refused;
  EXPECT_EQ(app.target_frame_rate(), 30);
  EXPECT_TRUE(app.set_target_frame_rate(60));
  EXPECT_EQ(app.target_frame_rate(), 60);
}

TEST(App, OnlyPlainWebAddressesAreAccepted) {
  const char* accepted[] = {
      "https://example.org/privacy",
      "http://example.org",
      "HTTPS://Example.org/Policy.html",
      "https://example.org:8443/a/b?x=1&y=2#top",
      "https://[2001:db8::1]/p",
      "https://example.org/q?a=$(id);b='c'",
      "https://example.org/%D0%BF",
  };
  const char* refused[] = {
      "",
      "example.org",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.org",
      "mailto:x@example.org",
      "https://",
      "http:///etc/passwd",
      "https://?q",
      "https:example.org",
      " https://example.org",
      "https://exa mple.org",
      "https://example.org/\nrm -rf ~",
      "https://example.org/\"quoted\"",
      "https://example.org/`id`",
      "https://example.org/<x>",
      "https://example.org/a\\b",
      "https://пример.рф",
      "-https://example.org",
  };
  for (const char* url : accepted) EXPECT_TRUE(App::is_safe_web_url(url)) << url;
  for (const char* url : refused) EXPECT_FALSE(App::is_safe_web_url(url)) << url;
  // The length is given because a plain literal would end at the zero byte: 14 characters of
  // address, the zero and the x make 16.
  EXPECT_FALSE(App::is_safe_web_url(std::string_view("https://a.org/\0x", 16)));
}

TEST(App, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
  Harness h;
  auto& app = h.engine().app();
  app.set_url_opener(make_recorder(h.data_dir()).string());
  // A shell would expand or split on $(id), the semicolon, the ampersand and the star, so an
  // unchanged copy in the file shows that none took part.
  const std::string url = "https://example.org/q?a=$(id);b='c'&d=*";
  ASSERT_TRUE(app.OpenURL(url));
  // The opener is a separate process; its file can be read only after it has finished.
  EXPECT_EQ(app.wait_for_openers(), 1);
  EXPECT_EQ(slurp(h.data_dir() / "opened"), "1\n" + url);
}

TEST(App, RefusedOrUnstartableOpenersAreReported) {
  LogCapture log;
  Harness h;
  auto& app = h.engine().app();
  app.set_url_opener(make_recorder(h.data_dir()).string());
  EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(app.OpenURL("https://example.org/;$(id)\n"));
  EXPECT_EQ(app.wait_for_openers(), 0);
  EXPECT_FALSE(fs::exists(h.data_dir() / "opened")) << "nothing was started";
  EXPECT_EQ(log.count_containing("refused to open"), 2u);

  // The address itself is acceptable here, so the failure comes from starting the program and has
  // its own message.
  app.set_url_opener((h.data_dir() / "no-such-opener").string());
  EXPECT_FALSE(app.OpenURL("https://example.org"));
  EXPECT_EQ(log.count_containing("cannot open 'https://example.org'"), 1u);
}
