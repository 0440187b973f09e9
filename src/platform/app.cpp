/*
 * Opens web addresses in an outside program and holds the application's frame rate choice. OpenURL
 * checks the address, starts the opener and puts its process id in children_; reap_finished and
 * wait_for_openers later collect those processes, which would otherwise stay behind as zombies.
 * The browser build hands the address to the page and starts no process.
 */
#include "platform/app.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace platform {

App& Engine::app() { return service<App>(); }

namespace {

bool url_char(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // RFC 3986 unreserved, reserved and the percent of escapes.
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// Only text is lowered, so prefix must already be in lower case.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

App::App(Engine&) {}

App::~App() { reap_finished(); }

std::string_view App::version() { return KARVELL_VERSION; }

bool App::set_target_frame_rate(int fps) {
  if (fps != 60 && fps != 30) return false;
  target_frame_rate_ = fps;
  return true;
}

bool App::is_safe_web_url(std::string_view url) {
  // Index of the first character after the scheme, where the host has to begin; '[' is accepted
  // there because it opens an IPv6 host.
  size_t rest;
  if (starts_with_nocase(url, "https://")) rest = 8;
  else if (starts_with_nocase(url, "http://")) rest = 7;
  else return false;
  if (!std::all_of(url.begin(), url.end(), url_char)) return false;
  // A host must follow the scheme: "http://", "http:///x" and "http://?q" go nowhere.
  if (rest >= url.size()) return false;
  char first = url[rest];
  return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9') ||
         first == '[';
}

bool App::OpenURL(std::string_view url) {
  reap_finished();
  std::string address(url);
  if (!is_safe_web_url(url)) {
    log::warn("refused to open '" + address + "': only plain http and https addresses are opened");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In the browser the page opens it in a tab of its own.
  return web::open_url(address);
#else
  std::string program = opener_;
  // The array points into the two local strings, so both must stay alive and unchanged until the
  // spawn call returns.
  char* argv[] = {program.data(), address.data(), nullptr};

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  // A child inherits the caller's signal mask. The empty set keeps signals blocked in this thread
  // from staying blocked in the opener.
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  // Searches PATH for the program, and returns the error number itself, so the message below uses
  // err and not errno.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    log::warn("cannot open '" + address + "': " + program + ": " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
#endif
}

void App::reap_finished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // A result of 0 means still running and keeps the entry. A collected child or a lasting error
    // such as ECHILD drops it, while an interrupted call is tried again on the next pass.
    return r == pid || (r < 0 && errno != EINTR);
  });
}

int App::wait_for_openers() {
  int succeeded = 0;
  for (pid_t pid : children_) {
    int status = 0;
    pid_t r;
    // A signal can interrupt the blocking wait, so it is repeated until the child ends or a real
    // error comes back.
    do r = waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  children_.clear();
  return succeeded;
}

}  // namespace platform
