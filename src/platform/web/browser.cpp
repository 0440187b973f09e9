#include "platform/web/browser.h"

#include <emscripten.h>

namespace platform::web {
namespace {

// With "noopener" the browser answers null even when the tab opened, so only a refusal that
// throws counts as one.
EM_JS(int, karvell_open_url_js, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

bool open_url(const std::string& url) { return karvell_open_url_js(url.c_str()) != 0; }

}  // namespace platform::web
