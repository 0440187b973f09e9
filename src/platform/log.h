// Diagnostics. The game itself writes almost nothing; engine problems that the player cannot fix
// (a missing asset, an unreadable file) are reported once each, not every frame.
#pragma once

#include <string>
#include <string_view>

namespace platform::log {

void info(std::string_view message);
void warn(std::string_view message);
// Reports `message` the first time `key` is seen; later calls with the same key are silent.
void warn_once(std::string_view key, std::string_view message);
// Tests capture what was reported.
void set_sink(void (*sink)(std::string_view line));
void reset_once_keys();

}  // namespace platform::log
