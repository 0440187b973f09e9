// The application as a whole: quitting, opening a web page, the version text, the target
// frame rate. The window loop reads quit_requested() and target_frame_rate(); headless runs
// read neither.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/engine.h"

namespace platform {

class App : public Service {
 public:
  explicit App(Engine& engine);
  ~App() override;

  void Quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Opens an http or https address in the user's browser without waiting for it. The address
  // must be a plain URL (printable ASCII, no spaces or quotes, a host after the scheme); it is
  // passed to the opener as one argument, never through a shell. Returns false, and reports
  // why, when the address is refused or the opener cannot be started.
  bool OpenURL(std::string_view url);
  static bool is_safe_web_url(std::string_view url);
  // The program OpenURL runs ("xdg-open"); tests put a recorder in its place.
  void set_url_opener(std::string program) { opener_ = std::move(program); }
  // Waits for every opener started so far to finish; returns how many exited with status 0.
  int wait_for_openers();

  static std::string_view version();

  // 60 or 30 frames per second; any other value is refused and the rate stays.
  int target_frame_rate() const { return target_frame_rate_; }
  bool set_target_frame_rate(int fps);

 private:
  void reap_finished();

  bool quit_requested_ = false;
  int target_frame_rate_ = 60;
  std::string opener_ = "xdg-open";
  std::vector<pid_t> children_;
};

}  // namespace platform
