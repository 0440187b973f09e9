// What the page asks of the browser around it.
#pragma once

#include <string>

namespace platform::web {

// Opens `url` in a new tab, detached from the game's page; false when the browser refused.
bool open_url(const std::string& url);

}  // namespace platform::web
