/*
 * Prefixes each message and sends it through one replaceable function pointer, which starts as the
 * stderr writer; a process-wide set of seen keys silences repeated warnings.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace platform::log {
namespace {
void default_sink(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }
void (*g_sink)(std::string_view) = default_sink;
// Built on first use, so a warning raised during static initialisation still finds a live set.
std::set<std::string, std::less<>>& once_keys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}
}  // namespace

void info(std::string_view message) { g_sink(std::string("karvell: ") + std::string(message)); }
void warn(std::string_view message) { g_sink(std::string("karvell: warning: ") + std::string(message)); }

void warn_once(std::string_view key, std::string_view message) {
  auto& keys = once_keys();
  if (keys.find(key) != keys.end()) return;
  keys.emplace(key);
  warn(message);
}

// Null restores the stderr writer, so g_sink can always be called.
void set_sink(void (*sink)(std::string_view)) { g_sink = sink ? sink : default_sink; }
void reset_once_keys() { once_keys().clear(); }

}  // namespace platform::log
